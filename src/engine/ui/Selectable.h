#pragma once
// A UI control the player can use: interactable on its own and as every canvas group above it allows.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {

class Graphic;

class Selectable : public Component {
public:
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable, enabled, active, and no canvas group above says otherwise.
    [[nodiscard]] bool IsInteractable() const;

    // The graphic that shows the control's state (its background image).
    Ref<Graphic> targetGraphic;

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
};

} // namespace engine
