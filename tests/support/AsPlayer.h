#pragma once
// Root may write any file whatever its mode, and CI runs the tests as root. Tests of read-only
// saves therefore act as the player would: while an AsPlayer lives, the process's effective
// user and group are an unprivileged account's (65534, "nobody") if it runs as root, so file
// and folder modes apply to it; run by anyone else it changes nothing. Files the test made as
// root before must be handed over with GiveToPlayer, as a player owns their own save.

#include <gtest/gtest.h>

#include <filesystem>
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace th::test {

inline constexpr uid_t kPlayerId = 65534;

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// Gives `root` and everything under it to the player's account (only when running as root).
inline void GiveToPlayer(const std::filesystem::path& root) {
    if (!RunningAsRoot()) return;
    EXPECT_EQ(::lchown(root.c_str(), kPlayerId, kPlayerId), 0) << root;
    if (!std::filesystem::is_directory(root)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        EXPECT_EQ(::lchown(entry.path().c_str(), kPlayerId, kPlayerId), 0) << entry.path();
}

// For a forked child before exec: become the player for good.
inline bool BecomePlayer() {
    if (!RunningAsRoot()) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kPlayerId, kPlayerId, kPlayerId) == 0 &&
           ::setresuid(kPlayerId, kPlayerId, kPlayerId) == 0;
}

class AsPlayer {
public:
    AsPlayer() : switched_(RunningAsRoot()) {
        if (!switched_) return;
        EXPECT_EQ(::setegid(kPlayerId), 0);
        EXPECT_EQ(::seteuid(kPlayerId), 0);
    }
    ~AsPlayer() {
        if (!switched_) return;
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
    AsPlayer(const AsPlayer&) = delete;
    AsPlayer& operator=(const AsPlayer&) = delete;

private:
    bool switched_;
};

} // namespace th::test
