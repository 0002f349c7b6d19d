/*
 * Fills numbered placeholders in one left-to-right pass, and escapes text for JSON. Inserted
 * arguments are not scanned again, so braces inside them stay as they are.
 */
#include "engine/core/Format.h"

#include <cstdio>

namespace th {

std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" rather than an
        // argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                size_t index = 0;
                bool numeric = true;
                for (char d : digits) {
                    if (d < '0' || d > '9') numeric = false;
                    else index = index * 10 + size_t(d - '0');
                }
                // With two arguments "{1}" takes the second, while "{2}" and "{x}" fall through
                // and are copied character by character.
                if (numeric && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string QuoteJson(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace th
