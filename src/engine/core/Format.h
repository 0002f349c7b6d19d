#pragma once
// Indexed text formatting: Format("[{0}] {1}", a, b). Arguments are turned into text with
// ToText; "{{" and "}}" stand for literal braces. A placeholder without an argument is kept as is.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace th {

template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);

// The text as a JSON string literal, quotes included.
std::string QuoteJson(std::string_view text);

template <class... A> std::string Format(std::string_view pattern, const A&... args) {
    return FormatIndexed(pattern, {ToText(args)...});
}

} // namespace th
