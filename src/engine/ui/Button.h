#pragma once
// A push button: a click on it (a tap released over it, or a tap on its path) calls the onClick
// listeners while it is interactable. Code may call onClick.Invoke() itself, interactable or not,
// as the game's back key and auto-close do.

#include "engine/object/Input.h"
#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    PersistentEvent<> onClick;
    // How many clicks reached the listeners (tests).
    [[nodiscard]] int clickCount() const { return clicks_; }

    void OnPointerClick(const PointerEventData& data) override;

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

private:
    int clicks_ = 0;
};

} // namespace engine
