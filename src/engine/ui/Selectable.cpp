#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

} // namespace engine
