/*
 * Opens the path once and judges the resulting descriptor with fstat, so the type and size checks
 * apply to the very file that is then read. The bytes go straight into the caller's string, which
 * grows on demand to at most one byte past the limit. Every failure leaves that string empty.
 */
#include "engine/io/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace th {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Picks the largest unit that divides the size exactly, so the message never rounds: 262144 gives
// "256 KiB", but 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes % (std::size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes % (std::size_t(1) << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// strerror is not safe on every thread; scenes are read on a worker too.
std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// Closes the descriptor on every return after a successful open; a copy would close it twice.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    auto result = [&path](FileRead::Status status, std::string reason) {
        return FileRead{status, path, std::move(reason)};
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT || e == ENOTDIR) return result(FileRead::Status::Missing, "not found");
        return result(FileRead::Status::Unreadable, "cannot be opened: " + ErrorText(e));
    }
    Descriptor guard{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return result(FileRead::Status::Unreadable, "cannot be read: " + ErrorText(errno));
    if (!S_ISREG(info.st_mode))
        return result(FileRead::Status::NotRegular,
                      std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
    std::string tooLarge = "is larger than " + SizeText(maxBytes);
    if (std::size_t(info.st_size) > maxBytes) return result(FileRead::Status::TooLarge, tooLarge);

    // The size is only a hint: the file may grow while it is read, so the limit is kept here too.
    text.resize(std::size_t(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        // The spare byte lets a file of unchanged size finish without growing: 10 bytes get a
        // buffer of 11, and the next read returns 0.
        if (used == text.size()) {
            if (used > maxBytes) {
                text.clear();
                return result(FileRead::Status::TooLarge, tooLarge);
            }
            // From a reported size of 0 the buffer goes 1, 4098, 12292 and so on. The cap still
            // exceeds `used`, so read never gets a zero length, which would look like end of file.
            text.resize(std::min(maxBytes + 1, used * 2 + 4096));
        }
        ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            text.clear();
            return result(FileRead::Status::Unreadable, "cannot be read: " + ErrorText(e));
        }
        if (n == 0) break;
        used += std::size_t(n);
    }
    if (used > maxBytes) {
        text.clear();
        return result(FileRead::Status::TooLarge, tooLarge);
    }
    // Drops the zero-filled tail that no read reached.
    text.resize(used);
    return {FileRead::Status::Ok, path, {}};
}

} // namespace th
