#pragma once
// The promoted-game export body as text: poster address, store page and game name, in one cell,
// comma-separated. Pure text work, so it can be tested and fuzzed without a network.

#include <string>
#include <vector>

namespace th {

struct PromotionExport {
    std::vector<std::string> pieces; // the body split at every comma, untrimmed
    // Trimmed first three pieces; empty unless complete().
    std::string texturelinkURL;
    std::string applinkURL;
    std::string marketingAppName;

    bool complete() const { return pieces.size() >= 3; }
};

PromotionExport ReadPromotionExport(const std::string& body);

} // namespace th
