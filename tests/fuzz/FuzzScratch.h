#pragma once
// A private folder in shared memory for fuzz targets that must hand their input over as a
// file. Each run starts it empty, so nothing one input leaves behind reaches the next.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace th::fuzz {

class Scratch {
public:
    explicit Scratch(const std::string& name)
        : root_(std::filesystem::path("/dev/shm") /
                ("trailhaul-fuzz-" + name + "-" + std::to_string(::getpid()))) {}
    ~Scratch() { std::filesystem::remove_all(root_); }

    // Empties the folder and returns it.
    const std::filesystem::path& Fresh() {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        return root_;
    }

    static void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

private:
    std::filesystem::path root_;
};

} // namespace th::fuzz
