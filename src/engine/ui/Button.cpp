#include "engine/ui/Button.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ++clicks_;
    onClick.Invoke();
}


void RegisterButton(ComponentRegistry& registry) {
    registry.Register<Button>("Button", [](ComponentBuilder<Button>& b) { b.Field("onClick", &Button::onClick); }, "Selectable");
}

} // namespace engine
