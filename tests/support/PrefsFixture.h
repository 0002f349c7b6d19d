/*
 * Makes a fresh temporary folder before each test and deletes it with all its contents afterwards,
 * and gives ways to read, overwrite or query the files in it without going through Prefs. A
 * fixture that overrides SetUp or TearDown has to call the base version, first in SetUp and last
 * in TearDown, because Path needs the folder's name.
 */
#pragma once
// What the save store's tests and the prefs tool's share: a private folder per test, and raw
// file and SQL access to what is on disk.

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace th {

namespace fs = std::filesystem;

inline const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// A file that cannot be opened gives nullopt, so a missing file differs from an empty one.
inline std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline void Sql(const std::string& path, const std::string& sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection would copy the -wal into the database and delete it; this leaves
    // the commits in the log.
    if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class PrefsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/PrefsTest.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        Prefs::Use(nullptr);
        fs::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // The capture starts before the open, so errors logged by it are counted. Failures here don't
    // end the test: callers check the pointer.
    std::unique_ptr<Prefs> OpenClean(const std::string& path) {
        LogCapture log;
        PrefsOpenResult opened = Prefs::Open(path);
        EXPECT_EQ(opened.status, PrefsOpenStatus::Opened) << opened.message;
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        return std::move(opened.prefs);
    }

    std::string folder_;
};

} // namespace th
