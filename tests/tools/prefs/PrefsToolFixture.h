#pragma once
// The prefs tool's tests run the built tool on a save store in a private folder.

#include "AsPlayer.h"
#include "PrefsFixture.h"

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace th {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Gives a save store's fixture the tool, run as a player or tester runs it; asPlayer runs it as
// test::AsPlayer's account.
template <class Fixture> class WithPrefsTool : public Fixture {
protected:
    ToolRun Run(std::vector<std::string> args, bool asPlayer = false) {
        const std::string outPath = this->Path("tool.out");
        const std::string errPath = this->Path("tool.err");
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        args.insert(args.begin(), TRAILHAUL_PREFS_TOOL);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ToolRun run;
        pid_t pid = out < 0 || err < 0 ? -1 : ::fork();
        if (pid == 0) {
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
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadBytes(outPath).value_or("");
        run.err = ReadBytes(errPath).value_or("");
        fs::remove(outPath);
        fs::remove(errPath);
        return run;
    }
};

using PrefsToolTest = WithPrefsTool<PrefsFolderTest>;

} // namespace th
