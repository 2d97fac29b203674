#include "stage_kernel/parts/FSResultPopup.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

void FSResultPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}

void FSResultPopup::DisablePopup() {
    if (engine::Animator* a = popupani.get()) a->gameObject()->SetActive(false);
}

void RegisterFSResultPopup(engine::ComponentRegistry& r) {
    r.Register<FSResultPopup>("FSResultPopup", [](engine::ComponentBuilder<FSResultPopup>& b) {
        b.Field("popupani", &FSResultPopup::popupani).Field("closeButton", &FSResultPopup::closeButton);
    });
}

} // namespace Tarvo::StageKernel
