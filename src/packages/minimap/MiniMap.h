#pragma once
// The corner map: a north-up view of the square of viewSize metres around its target (the
// bike), drawn as marker widgets under its own object: the roads and tracks (from the road
// files, read once) as fine lines of dots, the current route (vehicle::Route) as a line of
// bigger dots, the finish (the object tagged finishTag), the traffic (traffic agents, by
// their tag) and the target itself on top, at the centre. Where a point lands on the map is
// the game's formula, handed in once with SetPositionConversion; markers that land outside
// the map's mapWidth x mapHeight rectangle are not drawn. A short nose of two dots in front of
// the target, under its dot, shows which way it faces.
//
// The markers are child objects with a UiRect (anchored at the map's centre, so a marker's
// anchoredPosition is its map position) and an Image (sprite "ui/dot", tinted by kind). They
// are laid out in LateUpdate, after everything has moved; without a target none is drawn.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <string>
#include <vector>

namespace th::minimap {

// (normalised view point, map width, map height) -> position on the map from its centre.
using PositionConversion = std::function<Vector3(Vector3 viewPoint, float width, float height)>;

enum class MarkerKind { Road, Route, Finish, Vehicle, Human, Target, Heading };

struct Marker {
    MarkerKind kind;
    Vector3 world;
    Vector3 map; // from the map's centre, canvas units
};

class MiniMap : public Behaviour {
public:
    // Top-down view size in world metres around the target.
    float viewSize = 120;
    float mapWidth = 300;
    float mapHeight = 300;
    float routeSpacing = 4; // metres between the route's dots
    float markerSize = 18;  // canvas units; route dots are half, the finish half again bigger
    float roadSpacing = 3;  // metres between the roads' dots
    // Files in the road network's shape (<content>/resources/<name>.json) whose roads are drawn.
    std::vector<std::string> roadFiles;
    std::string finishTag = "Finish_Point";
    std::string humanTag = "Human";
    Color roadColor{0.85f, 0.85f, 0.8f, 0.55f};
    Color routeColor{1, 0.84f, 0.2f, 0.9f};
    Color finishColor{0.25f, 1, 0.35f, 1};
    Color vehicleColor{0.95f, 0.3f, 0.25f, 1};
    Color humanColor{0.35f, 0.75f, 1, 1};
    Color targetColor{1, 1, 1, 1};

    void SetTarget(GameObject* target) { target_ = target; }
    GameObject* target() const { return target_.Get(); }

    static void SetPositionConversion(PositionConversion conversion);
    // Where a world point shows on the map, from the map's centre; the target sits at 0.
    Vector3 MapPosition(Vector3 world) const;
    // The markers drawn this frame, bottom first.
    const std::vector<Marker>& markers() const { return markers_; }

    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    struct Widget {
        Ref<UiRect> rect;
        Ref<Image> image;
    };
    void LoadRoads();
    void Collect();
    void Add(MarkerKind kind, Vector3 world);
    void Lay();
    Color ColorOf(MarkerKind kind) const;

    Ref<GameObject> target_;
    Ref<GameObject> finish_;
    bool roadsLoaded_ = false;
    std::vector<Vector3> roadPoints_; // the roads' dots in world metres: the roads do not move
    std::vector<Marker> markers_;
    std::vector<Widget> widgets_; // children this map made, reused frame to frame
};

} // namespace th::minimap
