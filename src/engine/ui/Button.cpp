#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ++clicks_;
    onClick.Invoke();
}

} // namespace engine
