#include "shared_ui/widgets/SpriteButton.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void SpriteButton::Awake() { sprRenderer = GetComponent<engine::SpriteRenderer>(); }

void SpriteButton::SetIsActive(bool value) {
    _isActive = value;
    engine::SpriteRenderer* r = GetComponent<engine::SpriteRenderer>();
    if (!r) return;
    const engine::Sprite& shown = value ? enabledSprite : disabledSprite;
    if (shown.valid()) r->SetSprite(shown);
}

void SpriteButton::OnMouseUpAsButton() {
    if (_isActive) pointerClick.Invoke();
}

void RegisterSpriteButton(engine::ComponentRegistry& registry) {
    registry.Register<SpriteButton>("SpriteButton", [](engine::ComponentBuilder<SpriteButton>& b) {
        b.Field("enabledSprite", &SpriteButton::enabledSprite)
            .Field("disabledSprite", &SpriteButton::disabledSprite)
            .Field("pointerClick", &SpriteButton::pointerClick)
            .Field("_isActive", &SpriteButton::_isActive);
        b.Property<bool>(
            "IsActive", [](const SpriteButton& s) { return s.IsActive(); },
            [](SpriteButton& s, const bool& v) { s.SetIsActive(v); });
    });
}

} // namespace Tarvo::Lib
