// Whole-file reads of outside files: only regular files, never past the limit, never waiting.

#include "Fifo.h"

#include "engine/io/FileRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace th::test {
namespace {

using Status = FileRead::Status;

class FileReadTest : public ::testing::Test {
protected:
    FileReadTest() {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("trailhaul-fileread-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~FileReadTest() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps the bytes as given, and an existing file of that
        // name is replaced.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(FileReadTest, ARegularFileIsReadWholeUpToTheLimit) {
    struct Case {
        std::string text;
        std::size_t limit;
    };
    // A size equal to the limit is accepted, even 0 bytes with limit 0. The last text is built
    // with its length, because a plain C string would end at the NUL and leave "a".
    for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{std::string(100000, 'x'), 100000},
                          Case{std::string("a\0b", 3), 1024}}) {
        // Old content shows whether the read replaces the output or appends to it.
        std::string text = "left over";
        FileRead read = ReadWholeFile(Write("f", c.text), c.limit, text);
        EXPECT_TRUE(read) << read.Error();
        EXPECT_EQ(text, c.text);
    }
    // Files of the proc file system say they are empty; the read goes by what it gets.
    std::string status;
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", 1 << 20, status));
    EXPECT_NE(status.find("VmRSS"), std::string::npos);
}

TEST_F(FileReadTest, WhatIsNotARegularFileWithinTheLimitIsRefusedNamingThePath) {
    struct Case {
        std::string path;
        std::size_t limit;
        Status status;
        std::string reason;
    };
    std::string fifo = MakeFifo(dir / "fifo");
    // The oversized files are one byte over: 2049 against 2048, and 1 MiB + 1 against 1 MiB. The
    // message gives the limit in the unit that suits it. A path that leads through a regular file,
    // "f/f", counts as missing.
    for (const Case& c : {
             Case{(dir / "missing").string(), 10, Status::Missing, "not found"},
             Case{(dir / "missing/f").string(), 10, Status::Missing, "not found"},
             Case{Write("f", "x") + "/f", 10, Status::Missing, "not found"},
             Case{dir.string(), 10, Status::NotRegular, "is a folder, not a regular file"},
             Case{fifo, 10, Status::NotRegular, "is a FIFO, not a regular file"},
             Case{"/dev/zero", 1 << 20, Status::NotRegular, "is a character device, not a regular file"},
             Case{"/dev/null", 1 << 20, Status::NotRegular, "is a character device, not a regular file"},
             Case{Write("big1", std::string(2049, ' ')), 2048, Status::TooLarge, "is larger than 2 KiB"},
             Case{Write("big2", std::string((1 << 20) + 1, ' ')), 1 << 20, Status::TooLarge,
                  "is larger than 1 MiB"},
             // Says it is empty and is not: the limit holds while reading too.
             Case{"/proc/self/maps", 100, Status::TooLarge, "is larger than 100 bytes"},
         }) {
        std::string text = "left over";
        FileRead read;
        // A blocking open of a FIFO for reading waits until something opens it for writing, so a
        // reader that did not refuse it could stall here.
        RunWithoutHanging(fifo, [&] { read = ReadWholeFile(c.path, c.limit, text); });
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.Error(), c.path + " " + c.reason);
        // A refused read leaves the output empty, also when the limit was met partway through
        // reading.
        EXPECT_EQ(text, "");
    }
}

} // namespace
} // namespace th::test
