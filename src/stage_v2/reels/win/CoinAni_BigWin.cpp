// The big, mega and ultra win screen.

#include "stage_v2/reels/win/CoinAni_Std.h"

#include "core/events/EventBag.h"

namespace Tarvo::StageScene_v2::Play {

void CoinAni_Std::BigWin() {
    SetState(EnumStageSceneState::Es_Bigwin, false);
    StartNormalWin(targetMoney);
}

void CoinAni_Std::CloseBigwin() {}
void CoinAni_Std::EvCa_Skip() {}
void CoinAni_Std::ShowShareToggleByPreference() {}

} // namespace Tarvo::StageScene_v2::Play
