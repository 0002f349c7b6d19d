// Opening a save file of any content, optionally with a write-ahead log beside it, in each
// open mode. Input: one byte for the mode, a 4-byte little-endian length N, N bytes of the
// file, then the log (none when nothing is left). Besides not crashing, three promises are
// checked: a file refused or moved aside keeps every byte, and a set on an opened store reads
// back.

#include "FuzzScratch.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Require(bool promise) {
    if (!promise) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    th::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static th::fuzz::Scratch scratch("save");
    if (size < 5) return 0;
    const th::PrefsOpenMode modes[] = {th::PrefsOpenMode::Recover, th::PrefsOpenMode::CreateIfMissing,
                                       th::PrefsOpenMode::ExistingOnly};
    th::PrefsOpenMode mode = modes[data[0] % 3];
    size_t length = size_t(data[1]) | size_t(data[2]) << 8 | size_t(data[3]) << 16 | size_t(data[4]) << 24;
    data += 5;
    size -= 5;
    if (length > size) length = size;

    const std::filesystem::path& folder = scratch.Fresh();
    std::filesystem::path file = folder / "prefs.db";
    th::fuzz::Scratch::Write(file, data, length);
    if (size > length) th::fuzz::Scratch::Write(folder / "prefs.db-wal", data + length, size - length);
    const std::string original(reinterpret_cast<const char*>(data), length);

    th::PrefsOpenResult opened = th::Prefs::Open(file.string(), mode, th::PrefsOptions{0});
    if (!opened.movedTo.empty())
        Require(ReadAll(opened.movedTo) == original);
    else if (opened.status == th::PrefsOpenStatus::NotAStore || opened.status == th::PrefsOpenStatus::Failed)
        Require(ReadAll(file) == original);
    if (!opened.prefs) return 0;
    for (const th::PrefsEntry& entry : opened.prefs->Entries())
        opened.prefs->Find(entry.key);
    if (opened.prefs->WriteInt("FuzzProbe", 12345)) Require(opened.prefs->ReadInt("FuzzProbe") == 12345);
    return 0;
}
