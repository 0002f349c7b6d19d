#include "engine/io/JsonParse.h"

namespace th {
namespace {

struct TooDeep {};

} // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth, std::string& error) {
    using nlohmann::json;
    // The callback's depth counts the containers already open around the event.
    auto limit = [maxDepth](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return json::parse(text, limit);
    } catch (const TooDeep&) {
        error = "nested too deeply: more than " + std::to_string(maxDepth) + " levels of objects and lists";
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

} // namespace th
