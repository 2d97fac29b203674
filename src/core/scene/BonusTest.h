#pragma once
// A scene button's way to start the stage's pick bonus for testing: raises Ev_StartBonus next frame.

#include "engine/object/Component.h"

namespace Tarvo::Lib {

class BonusTest : public engine::Component {
public:
    void PlayBonus();
};

} // namespace Tarvo::Lib
