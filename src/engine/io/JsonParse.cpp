#include "engine/io/JsonParse.h"

namespace th {
namespace {

// Whether objects and lists nest deeper than `maxDepth`, counting brackets outside strings. That
// is exact for valid JSON, the only text the parser accepts. A scan of its own, because the
// parser's callback form (which reports depth) takes time growing with the square of a list's
// length.
bool NestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth, std::string& error) {
    if (NestsDeeperThan(text, maxDepth)) {
        error = "nested too deeply: more than " + std::to_string(maxDepth) + " levels of objects and lists";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

} // namespace th
