#include "game/promo/PromotionExport.h"

namespace th {

namespace {
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == ',') pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

std::string Trimmed(const std::string& text) {
    constexpr const char* kWhite = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kWhite);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}
} // namespace

PromotionExport ReadPromotionExport(const std::string& body) {
    PromotionExport exported;
    // Commas only: the three values sit in one cell, comma-separated. Put in three cells, they
    // come out tab-separated and make a single piece.
    exported.pieces = SplitAtCommas(body);
    if (!exported.complete()) return exported;
    exported.texturelinkURL = Trimmed(exported.pieces[0]);
    exported.applinkURL = Trimmed(exported.pieces[1]);
    exported.marketingAppName = Trimmed(exported.pieces[2]);
    return exported;
}

} // namespace th
