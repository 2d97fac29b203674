/*
 * Decides whether a control may be used now and registers the properties that the controls built
 * on it share.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiComponents.h"

namespace engine {

bool Selectable::IsInteractable() const {
    // The control's own switches come first; the canvas groups are asked only when both are on.
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void RegisterSelectable(ComponentRegistry& registry) {
    registry.Register<Selectable>("Selectable", [](ComponentBuilder<Selectable>& b) {
        b.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
        b.Field("targetGraphic", &Selectable::targetGraphic);
    });
}

} // namespace engine
