#include "stage_kernel/parts/FSResultPopup.h"

#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

void FSResultPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}

void FSResultPopup::DisablePopup() {
    if (engine::Animator* a = popupani.get()) a->gameObject()->SetActive(false);
}

} // namespace Tarvo::StageKernel
