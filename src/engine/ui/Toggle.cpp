#include "engine/ui/Toggle.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void RegisterToggle(ComponentRegistry& registry) {
    registry.Register<Toggle>(
        "Toggle",
        [](ComponentBuilder<Toggle>& b) {
            b.Property<bool>(
                "isOn", [](const Toggle& t) { return t.isOn(); },
                [](Toggle& t, const bool& v) { t.SetIsOnWithoutNotify(v); });
            b.Field("onValueChanged", &Toggle::onValueChanged).Field("graphic", &Toggle::graphic);
        },
        "Selectable");
}

bool Toggle::DumpState(nlohmann::ordered_json& part) const {
    part["toggle"] = isOn();
    return true;
}

std::string Toggle::DumpText(const nlohmann::ordered_json& part) const {
    return part.value("toggle", false) ? " toggle=on" : " toggle=off";
}

} // namespace engine
