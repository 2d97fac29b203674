#include "stage_v2/cycle/layout/CyclePeripheryComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/jackpot_time/JackpotBid.h"
#include "stage_v2/cycle/jackpot_time/JackpotTime.h"
#include "stage_v2/cycle/layout/Layout.h"
#include "stage_v2/cycle/paytable/PayInfo.h"
#include "stage_v2/cycle/room/Social.h"
#include "stage_v2/cycle/room/SocialItem.h"

namespace Tarvo::StageScene_v2 {

void RegisterCyclePeripheryComponents() {
    auto& r = engine::ComponentRegistry::Global();
    SpinBar::RegisterLayout(r);
    PayInfo::RegisterPayInfo(r);
    SpinBar::RegisterJackpotTime(r);
    Play::RegisterJackpotBid(r);
    Play::RegisterSocial(r);
    Play::RegisterSocialItem(r);
}

} // namespace Tarvo::StageScene_v2
