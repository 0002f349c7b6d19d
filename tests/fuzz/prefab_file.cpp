// A prefab file of any shape (content/resources/<path>.json), loadable under the path "Fuzz".

#include "ContentFileFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    th::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return th::fuzz::BuildContentFile(th::fuzz::ContentFile::Prefab, data, size);
}
