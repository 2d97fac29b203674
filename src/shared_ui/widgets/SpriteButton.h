#pragma once
// A button made of a sprite with a collider: a click released on the collider invokes pointerClick
// while the button is active. The wheels switch their spin button off while they turn; an inactive
// button shows its disabled picture (and keeps its picture when it has none).

#include "engine/object/Component.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PersistentEvent.h"

namespace Tarvo::Lib {

class SpriteButton : public engine::Component, public engine::IMouseHandler {
public:
    SpriteButton() = default;

    engine::Sprite enabledSprite, disabledSprite;
    engine::PersistentEvent<> pointerClick; // bound in the scene
    bool _isActive = true;
    engine::Ref<engine::SpriteRenderer> sprRenderer; // the renderer on the same object

    [[nodiscard]] bool IsActive() const { return _isActive; }
    // Stores the value and shows the matching picture, when the object has a sprite renderer and the
    // picture is set.
    void SetIsActive(bool value);

    void OnMouseUpAsButton() override;

protected:
    void Awake() override;
};

} // namespace Tarvo::Lib
