/*
 * Keeps a shared list of enabled lights: each adds itself in OnEnable and erases itself in
 * OnDisable, so the raw pointers in it depend on that pairing.
 */
#include "engine/render/Light.h"

#include "engine/core/Fields.h"

#include <algorithm>

namespace th {
namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

const std::vector<Light*>& Light::All() {
    return Lights();
}
void Light::OnEnable() {
    Lights().push_back(this);
}
void Light::OnDisable() {
    std::erase(Lights(), this);
}

void Light::Reflect(Fields& f) {
    f("lightType", kind);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
    f("lamp", lamp);
    f("bulbSize", bulbSize);
}

} // namespace th
