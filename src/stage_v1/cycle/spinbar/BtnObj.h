#pragma once
// A button that remembers whether it could be pressed: Off takes it and remembers, On gives back what was
// remembered. The earlier test bars hold their buttons this way.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::SpinBar {

class BtnObj : public engine::Component {
public:
    engine::Ref<engine::Button> btn; // the button of this object when not set
    bool interactable = true;        // the remembered state

    void On();
    void Off();
    void SetActive(bool on);
    [[nodiscard]] bool Interactable() const;
    void Interactable(bool on);
    [[nodiscard]] bool ActiveSelf() const;

protected:
    void Awake() override;
};

void RegisterBtnObj(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::SpinBar
