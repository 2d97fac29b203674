#include "engine/ui/Button.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ++clicks_;
    onClick.Invoke();
}

void RegisterButton(ComponentRegistry& registry) {
    registry.Register<Button>(
        "Button", [](ComponentBuilder<Button>& b) { b.Field("onClick", &Button::onClick); }, "Selectable");
}

bool Button::DumpState(nlohmann::ordered_json& part) const {
    part["button"] = IsInteractable();
    return true;
}

std::string Button::DumpText(const nlohmann::ordered_json& part) const {
    return part.value("button", false) ? " button" : " button(off)";
}

} // namespace engine
