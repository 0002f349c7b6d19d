#pragma once
// The roads cars drive and the footpaths pedestrians walk, read from a JSON file:
//   {"roads": [{"name": "Ring", "points": [[x, y, z], ...], "loop": true, "width": 6.0}, ...],
//    "footpaths": [{"name": "Village", "points": [[x, y, z], ...], "loop": false}, ...]}
// Points are world metres on the ground. A path with fewer than two points is skipped with a
// warning; a file that is not of this shape is an error and gives no network at all.

#include "packages/traffic/TrafficPath.h"

#include <optional>
#include <string>
#include <vector>

namespace th::traffic {

struct RoadNetwork {
    std::vector<TrafficPath> roads;
    std::vector<TrafficPath> footpaths;

    // Empty with the reason in `error` when the file is missing or malformed.
    static std::optional<RoadNetwork> Load(const std::string& file, std::string& error);
};

} // namespace th::traffic
