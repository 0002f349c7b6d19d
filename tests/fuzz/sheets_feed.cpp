// A feed page of any shape, read as a worksheets page and as a cells page: each read either
// gives the page or a SheetsError.

#include "engine/core/Log.h"
#include "packages/sheets/FeedParser.h"
#include "packages/sheets/SheetsError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    th::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        th::sheets::ParseWorksheetsPage(body, "worksheets feed at fuzz");
    } catch (const th::sheets::SheetsError&) {
    }
    try {
        th::sheets::ParseCellsPage(body, "cells feed at fuzz");
    } catch (const th::sheets::SheetsError&) {
    }
    return 0;
}
