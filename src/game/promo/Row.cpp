#include "game/promo/Row.h"

#include "game/promo/Sheet.h"

#include <charconv>
#include <limits>

namespace th {
namespace {

// The white space a number may carry at either end: tab, line feed, vertical tab, form feed,
// carriage return and space.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Numbers are read in one fixed format, never the device's: the sheet is written once for
// every player, so "1,5" must not be one and a half on a device set to a decimal comma and
// fifteen elsewhere, and the result must not change with whatever locale the process has.
// Hence no strtol or strtof here (they follow the C locale) but from_chars and our own digits.

int32_t ParseIntText(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    // One past the largest magnitude, so that -2147483648 still fits.
    const int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) return 0;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return 0;
    }
    if (!negative && magnitude == limit) return 0;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Invariant number format: '.' decimal point, ',' group separators in the integer part.
float ParseFloatText(std::string_view text) {
    text = Trim(text);
    std::string clean;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        if (text.front() == '-') clean.push_back('-');
        text.remove_prefix(1);
    }
    if (text.empty() || (!IsDigit(text.front()) && text.front() != '.')) return 0.0f;
    size_t i = 0;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] != ',') clean.push_back(text[i]);
    }
    clean.append(text.substr(i));
    float value = 0.0f;
    const char* end = clean.data() + clean.size();
    const auto [ptr, ec] = std::from_chars(clean.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end) return 0.0f;
    return value;
}

} // namespace

Row::Row(const Sheet& sheet, int32_t row) : sheet(&sheet), row(row) {}

std::string Row::ParseString(std::string_view column) const {
    return sheet->GetCell(row, column).value_or("");
}

int32_t Row::ParseInt(std::string_view column, int32_t defaultValue) const {
    const auto cell = sheet->GetCell(row, column);
    return cell ? ParseIntText(*cell) : defaultValue;
}

float Row::ParseFloat(std::string_view column, float defaultValue) const {
    const auto cell = sheet->GetCell(row, column);
    return cell ? ParseFloatText(*cell) : defaultValue;
}

bool Row::ParseBool(std::string_view column) const {
    const auto cell = sheet->GetCell(row, column);
    if (!cell) return false;
    std::string text(Trim(*cell));
    // ASCII case only, for the reason column names are (Sheet.cpp).
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text == "true" || text == "yes" || text == "y" || text == "1";
}

std::vector<std::string> Row::SplitSequence(std::string_view column, std::string_view separators) const {
    const auto cell = sheet->GetCell(row, column);
    if (!cell) return {};
    std::vector<std::string> pieces(1);
    for (char c : *cell) {
        if (c == ' ') continue;
        if (separators.find(c) != std::string_view::npos) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(c);
        }
    }
    return pieces;
}

} // namespace th
