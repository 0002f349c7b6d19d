#pragma once
// The animated "Loading" label of every loading screen and of the start-up screen: "Loading."
// then "Loading.." then "Loading..." for 0.5 s each, forever. Each cycle hands over to a
// fresh run that sets its first text in the same frame, so the bare word never shows.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace th {

Routine LoadingTextAnim(Behaviour* owner, Ref<Text> label);

} // namespace th
