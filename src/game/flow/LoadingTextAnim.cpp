/*
 * Runs one label cycle of three 0.5 s steps, then restarts itself on the owner, ending once the
 * label is gone.
 */
#include "game/flow/LoadingTextAnim.h"

namespace th {

Routine LoadingTextAnim(Behaviour* owner, Ref<Text> label) {
    if (!label) co_return;
    label->text = "Loading";
    int counter = 0;
    do {
        label->text += ".";
        co_await WaitForSeconds{0.5f};
        ++counter;
    } while (counter < 3 && label);
    if (!label) co_return;
    label->text = "";
    owner->StartRoutine(LoadingTextAnim(owner, label));
}

} // namespace th
