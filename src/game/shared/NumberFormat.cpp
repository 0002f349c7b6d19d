/*
 * Turns numbers into display text, grouped by threes or padded to two digits.
 */
#include "game/shared/NumberFormat.h"

#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>

namespace th {

std::string FormatGrouped(long long value, std::string_view separator) {
    if (value == 0) return "";
    // Unsigned, so the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: for 1234567, before index
        // 1 (6 left) and index 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string FormatGrouped(long long value) { return FormatGrouped(value, DeviceGroupSeparator()); }

std::string GroupSeparatorOf(const char* localeName) {
    locale_t locale = newlocale(LC_NUMERIC_MASK, localeName, locale_t(0));
    if (locale == locale_t(0)) return ",";
    // Copied into a string before freelocale, as the returned text may not outlive the locale.
    std::string separator = nl_langinfo_l(THOUSEP, locale);
    freelocale(locale);
    return separator.empty() ? "," : separator;
}

const std::string& DeviceGroupSeparator() {
    // Initialised on the first call, so a later change of the environment's locale has no effect.
    static const std::string separator = GroupSeparatorOf("");
    return separator;
}

std::string FormatTwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace th
