#pragma once
// A scene button's way to start the stage's pick bonus for testing: raises Ev_StartBonus next frame.

#include "engine/object/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class BonusTest : public engine::Component {
public:
    void PlayBonus();
};

// Registers BonusTest for scene descriptions (part of RegisterCoreComponents).
void RegisterBonusTest(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
