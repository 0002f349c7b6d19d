#pragma once
// A FIFO for tests of code that reads files from outside: such code must refuse it at once.
// Opening a FIFO to read waits for a writer, so a regression would hang the test; RunWithoutHanging
// turns that into a failure instead.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace th::test {

// Makes a FIFO at `path`; the test fails if it cannot.
inline std::string MakeFifo(const std::filesystem::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path.string();
}

// Runs `read`, which may open `fifo`. If it is still running after 10 s it is taken to wait in
// the open: the test fails, and a writer opens and closes the FIFO so the open returns (at the
// end of the data) and the test can finish.
template <class F> void RunWithoutHanging(const std::string& fifo, F&& read) {
    std::packaged_task<void()> task(std::forward<F>(read));
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "waited in opening the FIFO " << fifo;
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }
    reader.join();
    done.get();
}

} // namespace th::test
