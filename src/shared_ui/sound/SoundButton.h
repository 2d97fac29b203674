#pragma once
// The click relay that the sound manager puts on each button of its click groups: a click hands the
// button to the manager (SoundManager::button()) and raises EvSn_Button.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace Tarvo::Lib {

class SoundButton : public engine::Component {
public:
    SoundButton() = default;

    engine::Ref<engine::Button> button; // the button on the same object

    void PlaySound();

protected:
    void Awake() override;
};

} // namespace Tarvo::Lib
