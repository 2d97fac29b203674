#pragma once
// The free-spin result popup on the popup stack: its animator and its close button, set with the scene.

#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageKernel {

class FSResultPopup : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::Animator> popupani;
    engine::Ref<engine::Button> closeButton;
    // Presses the close button.
    void ClosePopup() override;
    void DisablePopup() override;
};

// Registers the popup ("FSResultPopup", one type for both engines' scenes).
void RegisterFSResultPopup(engine::ComponentRegistry& r);

} // namespace Tarvo::StageKernel
