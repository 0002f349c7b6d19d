#pragma once
// What the three loading screens share: at start, time scale 1, the animated label, a wait of
// timeToLoadScene game seconds, then a background load of the next scene while the label
// keeps moving. Each screen says which scene comes next and what it does first.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace th {

class LoadingScreen : public Behaviour {
public:
    float timeToLoadScene = 3;
    Ref<Text> loadingText;

    void Start() override;
    void Reflect(Fields& f) override;

protected:
    virtual void BeforeLoading() {}
    virtual std::string NextScene() const = 0;

private:
    Routine LoadRoutine();
};

} // namespace th
