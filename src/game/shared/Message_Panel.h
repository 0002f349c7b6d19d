#pragma once
// The message box of the menu and of each gameplay scene: shows a text with a close button.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

#include <string>

namespace th {

class Message_Panel : public Behaviour {
public:
    Ref<Animation> anim;
    Ref<Text> msgText;
    bool isOpen = false;

    void Start() override;
    // A second message replaces the first; nothing queues.
    void ShowPanel(const std::string& msg);
    void OffPanel();
    void CloseClick();

    void Reflect(Fields& f) override;
};

} // namespace th
