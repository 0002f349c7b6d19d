#pragma once
// The clips of a clip library resource (see Animation.h), read once per loaded resource and
// shared by every animation that names it. Empty, with an error, when the resource's top object
// has no Animation.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Prefab.h"

#include <memory>
#include <vector>

namespace th {

std::vector<std::shared_ptr<const AnimationClip>> LibraryClips(const Prefab& library);

} // namespace th
