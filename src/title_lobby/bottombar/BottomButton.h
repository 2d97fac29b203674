#pragma once
// A bottom bar button's pulse: while the pointer is on the button the bar's icon schedule holds and the
// button plays its "play" animation over and over.

#include "engine/object/Component.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
} // namespace engine

namespace Tarvo::LobbyScene {

class BottomButton : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Animator> buttonAni;
    engine::RoutineHandle playcor;

    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;

private:
    friend void RegisterBottomButton(engine::ComponentRegistry& registry);
    engine::Routine Pulse();
};

void RegisterBottomButton(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
