#pragma once
// The HUD's way-finding: the metres left along the mission's route to the finish, and a hint
// when the bike faces away from the route ("Wrong way") or has left it ("Back to the track").
// The bike is the minimap's target, the route vehicle::Route::Current(). A hint comes on past
// one threshold and goes off only within a tighter one, so it does not flicker at the edge.

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/gameplay/RouteFollower.h"
#include "packages/minimap/MiniMap.h"

#include <string>

namespace th {

class RouteGuide : public Behaviour {
public:
    enum class Hint { None, WrongWay, OffRoute };

    Ref<minimap::MiniMap> miniMap;
    Ref<Text> distanceText;
    Ref<Text> hintText;
    float offRouteAfter = 7; // metres from the route's line
    float backWithin = 4;
    float wrongWayAngle = 110; // degrees between the bike's heading and the route's
    float rightWayAngle = 70;

    // One reading: `offRoute` metres from the route's line, heading `angle` degrees off the
    // route's direction (0..180). Being off the route outranks facing the wrong way.
    Hint Judge(float offRoute, float angle);
    Hint hint() const { return hint_; }
    // Metres left along the route at the last reading; negative before the first.
    float left() const { return left_; }

    // "123 m", whole metres rounded up: the finish is not reached while a metre is left.
    static std::string FormatDistance(float metres);
    static std::string HintText(Hint hint);

    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    Hint hint_ = Hint::None;
    bool offRoute_ = false;
    bool wrongWay_ = false;
    float left_ = -1;
    RouteFollower follower_;
};

} // namespace th
