#pragma once
// Opening a file the user named for output (--log, --soak-log). Only a regular file (created
// 0644 when missing) or a character device (/dev/null, /dev/full, a terminal) is taken: opening
// a FIFO would block until a reader appears, and a socket or a folder cannot hold a log.

#include <string>

namespace th {

// Opens `path` for appending and returns the descriptor (blocking, close-on-exec), or -1 with
// the reason in `error`, for a message that names the path: "it is a FIFO, not a file",
// "Permission denied"... The type is checked on the opened
// descriptor, so a FIFO swapped in after a check cannot get through.
int OpenOutputFile(const std::string& path, std::string& error);

} // namespace th
