#pragma once
// The start-up screen's notice that there is no internet connection. No buttons: the
// connection check opens and closes it.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace th {

class NoInternet_Panel : public Behaviour {
public:
    Ref<Animation> anim;
    bool isOpen = false;

    void Start() override;
    void ShowPanel();
    void OffPanel();
};

} // namespace th
