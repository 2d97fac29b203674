#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

} // namespace engine
