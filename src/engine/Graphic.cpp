#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

float Graphic::visibleAlpha() const { return color_.a * CanvasGroup::AlphaAt(gameObject()); }

} // namespace engine
