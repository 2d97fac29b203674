#include "engine/ui/Graphic.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

float Graphic::visibleAlpha() const { return color_.a * CanvasGroup::AlphaAt(gameObject()); }

void RegisterGraphic(ComponentRegistry& registry) {
    registry.Register<Graphic>("Graphic", [](ComponentBuilder<Graphic>& b) {
        b.Property("color", &Graphic::color, &Graphic::SetColor);
        b.Field("raycastTarget", &Graphic::raycastTarget).Field("material", &Graphic::material);
    });
}

} // namespace engine
