#include "packages/weather/RainEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/StreakRenderer.h"
#include "packages/weather/WeatherPanel.h"

#include <cmath>

namespace th::weather {
namespace {

// Keeps `v` within half a span of `centre` by whole spans: a drop that drifts out of one side
// of the moving box comes back in at the other.
float Wrap(float v, float centre, float span) {
    float d = v - centre;
    return centre + d - span * std::round(d / span);
}

} // namespace

void RainEffect::Awake() {
    random_ = Random::Stream(uint32_t(seed));
    streaks_ = gameObject().GetComponent<StreakRenderer>();
    if (!streaks_) streaks_ = gameObject().AddComponent<StreakRenderer>();
}

Vector3 RainEffect::NewDrop(bool anywhereInHeight) {
    float x = centre_.x + random_.Range(-0.5f, 0.5f) * areaSize;
    float z = centre_.z + random_.Range(-0.5f, 0.5f) * areaSize;
    float y = centre_.y + (anywhereInHeight ? random_.Range(-0.5f, 0.5f) : 0.5f) * areaHeight;
    return {x, y, z};
}

void RainEffect::Update() {
    // The drops are only ever drawn: with no renderer (a headless run) they are not moved.
    if (!StreakRenderer::drawn()) return;
    const WeatherPanel* panel = WeatherPanel::current.Get();
    bool raining = panel && panel->state().rain;
    size_t wanted =
        raining ? size_t(std::lround(float(maxDrops) * Clamp01(panel->state().rainIntensity))) : 0;

    centre_ = transform().position();
    for (Camera* camera : Camera::All()) {
        centre_ = camera->transform().position();
        break;
    }
    // New drops start anywhere in the box, so a shower starts as rain, not as a falling sheet.
    if (drops_.size() > wanted) drops_.resize(wanted);
    while (drops_.size() < wanted)
        drops_.push_back(NewDrop(true));

    Vector3 velocity = wind + Vector3{0, -fallSpeed, 0};
    Vector3 tail = velocity.Normalized() * streakLength;
    float dt = Engine::Current().deltaTime();
    float bottom = centre_.y - areaHeight / 2;
    streaks_->streaks.resize(drops_.size());
    for (size_t i = 0; i < drops_.size(); ++i) {
        Vector3& d = drops_[i];
        d += velocity * dt;
        if (d.y < bottom) d = NewDrop(false);
        d.x = Wrap(d.x, centre_.x, areaSize);
        d.z = Wrap(d.z, centre_.z, areaSize);
        streaks_->streaks[i] = {d, d - tail};
    }
}

void RainEffect::Reflect(Fields& f) {
    f("maxDrops", maxDrops);
    f("areaSize", areaSize);
    f("areaHeight", areaHeight);
    f("fallSpeed", fallSpeed);
    f("wind", wind);
    f("streakLength", streakLength);
    f("seed", seed);
}

} // namespace th::weather
