/*
 * Rebuilds the list of map markers from the world once per LateUpdate, then fits a pool of child
 * widgets to that list. Collect appends markers through Add, which converts each world point with
 * MapPosition and drops those that land off the map. The order of the appends is the stacking
 * order, bottom first. Road dots are sampled on the first frame that has a target and kept in
 * world metres, so each frame only has to filter and convert them.
 */
#include "packages/minimap/MiniMap.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficAgent.h"
#include "packages/vehicle/Route.h"

#include <cmath>

namespace th::minimap {
namespace {

// One conversion shared by all maps, built on first use. The default turns a 0..1 view point into
// an offset from the centre: 0 gives -150 and 1 gives 150 on a 300 wide map.
PositionConversion& Conversion() {
    static PositionConversion conversion = [](Vector3 p, float w, float h) {
        return Vector3{p.x * w - w * 0.5f, p.y * h - h * 0.5f, 0};
    };
    return conversion;
}

} // namespace

// Takes effect for every map at its next MapPosition call. Road points are stored unconverted, so
// they need no reloading.
void MiniMap::SetPositionConversion(PositionConversion conversion) {
    Conversion() = std::move(conversion);
}

// With viewSize 120 and the target at x 100, a point at x 130 has view x 30 / 120 + 0.5 = 0.75,
// which the default conversion puts at 75 on a 300 wide map. Without a target the world origin is
// the centre.
Vector3 MiniMap::MapPosition(Vector3 world) const {
    Vector3 centre = target_ ? target_->transform().position() : Vector3{};
    // The map's view point: 0..1 across the square of viewSize metres centred on the target.
    Vector3 view{(world.x - centre.x) / viewSize + 0.5f, (world.z - centre.z) / viewSize + 0.5f, 0};
    return Conversion()(view, mapWidth, mapHeight);
}

void MiniMap::Add(MarkerKind kind, Vector3 world) {
    Vector3 map = MapPosition(world);
    // Only the marker's centre is tested, so a dot near the edge may stick out by up to half its
    // size.
    if (std::fabs(map.x) > mapWidth / 2 || std::fabs(map.y) > mapHeight / 2) return;
    markers_.push_back({kind, world, map});
}

void MiniMap::LoadRoads() {
    // Set before reading, so a file that fails is not tried again every frame. Names put in
    // roadFiles later are not read either.
    roadsLoaded_ = true;
    for (const std::string& name : roadFiles) {
        std::string error;
        auto network = traffic::RoadNetwork::Load(
            Engine::Current().contentDir() + "/resources/" + name + ".json", error);
        if (!network) {
            Log::Warning("MiniMap: " + error + "; the map is drawn without these roads");
            continue;
        }
        // The floor of 0.5 m keeps the loop moving when roadSpacing is zero or negative. A 10 m
        // road at spacing 3 gives dots at 0, 3, 6 and 9.
        for (const traffic::TrafficPath& road : network->roads)
            for (float d = 0; d < road.length(); d += std::max(0.5f, roadSpacing))
                roadPoints_.push_back(road.Sample(d).position);
    }
}

void MiniMap::Collect() {
    // Cleared before the target test, so losing the target leaves an empty list and Lay hides the
    // widgets.
    markers_.clear();
    if (!target_) return;
    if (!roadsLoaded_) LoadRoads();
    Vector3 centre = target_->transform().position();
    // Most of the roads are far off: a cheap test in metres before the conversion.
    float reach = viewSize * 0.75f;
    // With viewSize 120, reach is 90 m while the view square ends at 60 m. Points in between still
    // go to Add, which makes the final decision.
    for (Vector3 p : roadPoints_)
        if (std::fabs(p.x - centre.x) < reach && std::fabs(p.z - centre.z) < reach) Add(MarkerKind::Road, p);
    if (const vehicle::Route* route = vehicle::Route::Current(); route && route->points().size() > 1) {
        float length = route->length();
        for (float d = 0; d < length; d += std::max(0.5f, routeSpacing))
            Add(MarkerKind::Route, route->PointAt(d));
        // The loop stops short of the full length, so the route's end gets its own dot.
        Add(MarkerKind::Route, route->points().back());
    }
    // Searched each frame until one is found. Only root objects are looked at, and the last one
    // with the tag wins.
    if (!finish_)
        for (GameObject* root : Engine::Current().activeScene().RootObjects())
            if (root->CompareTag(finishTag)) finish_ = root;
    if (finish_) Add(MarkerKind::Finish, finish_->transform().position());
    for (const traffic::TrafficAgent* agent : traffic::TrafficAgent::All())
        Add(agent->gameObject().CompareTag(humanTag) ? MarkerKind::Human : MarkerKind::Vehicle,
            agent->transform().position());
    // The nose: flat on the ground, so it turns with the bike's heading and not its pitch.
    Vector3 forward = target_->transform().forward();
    forward.y = 0;
    // A target facing straight up or down has no heading on the ground, so the nose is left out
    // rather than divided by almost zero.
    if (float length = forward.Length(); length > 1e-3f) {
        forward = forward * (1 / length);
        // With the defaults, 18 / (300 / 120) = 7.2 m, so the nose dots sit 6.48 m and 10.8 m
        // ahead.
        float metres = markerSize / (mapWidth / viewSize); // a marker's size, in world metres
        Add(MarkerKind::Heading, centre + forward * (metres * 0.9f));
        Add(MarkerKind::Heading, centre + forward * (metres * 1.5f));
    }
    Add(MarkerKind::Target, centre);
}

Color MiniMap::ColorOf(MarkerKind kind) const {
    switch (kind) {
    case MarkerKind::Road:
        return roadColor;
    case MarkerKind::Route:
        return routeColor;
    case MarkerKind::Finish:
        return finishColor;
    case MarkerKind::Vehicle:
        return vehicleColor;
    case MarkerKind::Human:
        return humanColor;
    case MarkerKind::Target:
    case MarkerKind::Heading:
        break;
    }
    return targetColor;
}

void MiniMap::Lay() {
    // Markers destroyed from outside (a scene tool, say) are made afresh.
    std::erase_if(widgets_, [](const Widget& w) { return !w.rect || !w.image; });
    // The pool only grows here, up to the largest number of markers a frame has needed.
    while (widgets_.size() < markers_.size()) {
        GameObject* child =
            Engine::Current().CreateObject("Marker " + std::to_string(widgets_.size()), &transform());
        auto* rect = child->AddComponent<UiRect>();
        auto* image = child->AddComponent<Image>();
        image->sprite = "ui/dot";
        image->raycastTarget = false;
        widgets_.push_back({rect, image});
    }
    for (size_t i = 0; i < widgets_.size(); ++i) {
        Widget& w = widgets_[i];
        if (i >= markers_.size()) {
            w.image->color.a = 0; // left out of drawing, kept for a later frame
            continue;
        }
        const Marker& m = markers_[i];
        // For a markerSize of 18 this gives roads 6.3, route and nose 9, the finish 27 and the
        // others 18.
        float size = m.kind == MarkerKind::Road      ? markerSize * 0.35f
                     : m.kind == MarkerKind::Route   ? markerSize * 0.5f
                     : m.kind == MarkerKind::Heading ? markerSize * 0.5f
                     : m.kind == MarkerKind::Finish  ? markerSize * 1.5f
                                                     : markerSize;
        w.rect->anchoredPosition = {m.map.x, m.map.y};
        w.rect->sizeDelta = {size, size};
        // Writes the whole colour, which also brings back the alpha of a widget hidden in an
        // earlier frame.
        w.image->color = ColorOf(m.kind);
    }
}

void MiniMap::LateUpdate() {
    // Collect must come first, since Lay reads the markers it leaves.
    Collect();
    Lay();
}

// The target is not among these fields; it has to be given through SetTarget.
void MiniMap::Reflect(Fields& f) {
    f("viewSize", viewSize);
    f("mapWidth", mapWidth);
    f("mapHeight", mapHeight);
    f("routeSpacing", routeSpacing);
    f("roadSpacing", roadSpacing);
    f("roadFiles", roadFiles);
    f("markerSize", markerSize);
    f("finishTag", finishTag);
    f("humanTag", humanTag);
    f("roadColor", roadColor);
    f("routeColor", routeColor);
    f("finishColor", finishColor);
    f("vehicleColor", vehicleColor);
    f("humanColor", humanColor);
    f("targetColor", targetColor);
}

} // namespace th::minimap
