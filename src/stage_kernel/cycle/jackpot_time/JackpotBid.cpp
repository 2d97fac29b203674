#include "stage_kernel/cycle/jackpot_time/JackpotBid.h"

#include "engine/ui/Button.h"

namespace Tarvo::StageKernel {

void JackpotHelpPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}

void JackpotHelpPopup::DisablePopup() {
    if (engine::Animator* a = popupani.get()) a->gameObject()->SetActive(false);
}

} // namespace Tarvo::StageKernel
