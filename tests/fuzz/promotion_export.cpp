// Any bytes as the promoted-game export body: the body splits into one piece per comma plus one,
// and a complete export gives three values with no white space at either end, each found in its
// piece.

#include "game/promo/PromotionExport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool TrimmedPartOf(const std::string& value, const std::string& piece) {
    constexpr const char* kWhite = " \t\r\n\v\f";
    if (value.empty()) return piece.find_first_not_of(kWhite) == std::string::npos;
    return piece.find(value) != std::string::npos && value.find_first_of(kWhite) != 0 &&
           value.find_last_of(kWhite) != value.size() - 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const th::PromotionExport exported = th::ReadPromotionExport(body);
    if (exported.pieces.size() != size_t(std::count(body.begin(), body.end(), ',')) + 1) std::abort();
    if (!exported.complete()) {
        if (!exported.texturelinkURL.empty() || !exported.applinkURL.empty() || !exported.marketingAppName.empty())
            std::abort();
        return 0;
    }
    if (!TrimmedPartOf(exported.texturelinkURL, exported.pieces[0]) ||
        !TrimmedPartOf(exported.applinkURL, exported.pieces[1]) ||
        !TrimmedPartOf(exported.marketingAppName, exported.pieces[2]))
        std::abort();
    return 0;
}
