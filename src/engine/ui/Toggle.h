#pragma once
// An on/off switch: a click flips isOn while interactable; every change reaches onValueChanged with
// the new value. Its check graphic is shown only while on.

#include "engine/object/Input.h"
#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Tells the listeners only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    PersistentEvent<bool> onValueChanged;
    // The check mark.
    Ref<Graphic> graphic;

    void OnPointerClick(const PointerEventData& data) override;

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

protected:
    void Awake() override { ShowState(); }

private:
    void ShowState();
    bool isOn_ = true;
};

} // namespace engine
