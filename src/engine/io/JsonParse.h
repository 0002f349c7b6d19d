#pragma once
// Parsing JSON from outside the program with a bound on nesting. The parser itself does not
// recurse, but everything that walks the result does (the object builder, the settings
// reader), so a file of a few hundred kilobytes of brackets would overflow the stack there.
// Nesting past the limit is refused before parsing, so nothing that deep is ever built.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace th {

// Levels of objects and lists a file may nest: `{"a": [1]}` is two. Scenes and prefabs nest
// two levels per generation of children (the object and its "children" list), and the deepest
// shipped file nests 16 levels; the shipped settings nest 2.
inline constexpr int kContentJsonDepth = 512;
inline constexpr int kSettingsJsonDepth = 64;

// The parsed document, or nothing with `error` set to "not valid JSON: <where and why>" or
// "nested too deeply: more than <maxDepth> levels of objects and lists".
std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth, std::string& error);

} // namespace th
