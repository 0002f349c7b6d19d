/*
 * SetUp makes the folder, tests name files in it with Path and open stores with OpenClean, and
 * TearDown drops the current store before deleting the folder. ReadBytes, WriteBytes and Sql work
 * on the files without going through Prefs, so a test can prepare or inspect them independently of
 * the store. Run starts the tool in a child process and collects its output through two files in
 * the same folder.
 */
#pragma once
// What the save store's tests share: a private folder per test, raw file and SQL access to what
// is on disk, and the prefs tool run as a player or tester runs it.

#include "AsPlayer.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace th {

namespace fs = std::filesystem;

// SQLite keeps part of a database's state in these files beside it, so checks of what is on disk
// must include them.
inline const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

inline std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, which callers can tell from an empty file's "".
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline void Sql(const std::string& path, const std::string& sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally moves the write-ahead log into the main file. This
    // setting prevents that, so the commits stay pending in the -wal file.
    if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class PrefsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/PrefsTest.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        // The current store is static and outlives the test object; dropping it first keeps it
        // from staying open on a deleted file or reaching the next test.
        Prefs::Use(nullptr);
        fs::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // A failed check is recorded but does not stop the test, and the returned pointer may then be
    // null.
    std::unique_ptr<Prefs> OpenClean(const std::string& path) {
        LogCapture log;
        PrefsOpenResult opened = Prefs::Open(path);
        EXPECT_EQ(opened.status, PrefsOpenStatus::Opened) << opened.message;
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        return std::move(opened.prefs);
    }

    std::string folder_;
};

// The tool, run as a player or tester runs it; asPlayer runs it as test::AsPlayer's account.

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class PrefsToolTest : public PrefsFolderTest {
protected:
    ToolRun Run(std::vector<std::string> args, bool asPlayer = false) {
        const std::string outPath = Path("tool.out");
        const std::string errPath = Path("tool.err");
        // Files take any amount of output while the parent waits, where a full pipe would block
        // the tool. O_CLOEXEC closes these descriptors at exec; the dup2 copies on 1 and 2 stay
        // open.
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        args.insert(args.begin(), TRAILHAUL_PREFS_TOOL);
        // Holds pointers into the strings of args, so args must not change from here until exec.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ToolRun run;
        pid_t pid = out < 0 || err < 0 ? -1 : ::fork();
        if (pid == 0) {
            // The account changes in the child alone. Exit code 126 means the setup failed and 127
            // that exec did; _exit leaves the test process's buffers and exit handlers alone.
            if (::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || (asPlayer && !test::BecomePlayer())) ::_exit(126);
            ::execve(TRAILHAUL_PREFS_TOOL, argv.data(), environ);
            ::_exit(127);
        }
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
        if (pid < 0) {
            ADD_FAILURE() << "cannot run " << TRAILHAUL_PREFS_TOOL;
            return run;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A tool ended by a signal reports -1, as does one that could not be started.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadBytes(outPath).value_or("");
        run.err = ReadBytes(errPath).value_or("");
        fs::remove(outPath);
        fs::remove(errPath);
        return run;
    }
};

} // namespace th
