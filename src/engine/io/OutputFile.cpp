#include "engine/io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace th {
namespace {

// What a path of this type is, for the message; null for the types that are taken.
const char* RefusedKind(mode_t mode) {
    if (S_ISREG(mode) || S_ISCHR(mode)) return nullptr;
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISBLK(mode)) return "a block device";
    return "of an unknown type";
}

} // namespace

int OpenOutputFile(const std::string& path, std::string& error) {
    // Without O_NONBLOCK a FIFO with no reader would hang here; with it, it fails with ENXIO
    // (and so does a socket), and one that has a reader opens and is refused below.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat st {};
    if (fd < 0) {
        int openErrno = errno;
        const char* kind = nullptr;
        if ((openErrno == ENXIO || openErrno == EISDIR) && ::stat(path.c_str(), &st) == 0)
            kind = RefusedKind(st.st_mode);
        error = kind ? std::string("it is ") + kind + ", not a file" : std::strerror(openErrno);
        return -1;
    }
    bool known = ::fstat(fd, &st) == 0;
    int statErrno = errno;
    if (const char* kind = known ? RefusedKind(st.st_mode) : nullptr; !known || kind) {
        error = kind ? std::string("it is ") + kind + ", not a file" : std::strerror(statErrno);
        ::close(fd);
        return -1;
    }
    // A terminal that is busy should make a write wait rather than fail.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace th
