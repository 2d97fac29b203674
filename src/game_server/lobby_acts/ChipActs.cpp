#include "game_server/lobby_acts/ChipActs.h"

#include <cstdint>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

// A later local day starts the day's count again; the count must be below the maximum before a chip is
// given, so a day never pays more than dailyMax chips.
void F_19000(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    const std::int64_t today = UtilTime::DayLocal(0);
    if (ext.chipDay < today || ext.chipDayCnt < 0) {
        ext.chipDay = today;
        ext.chipDayCnt = 0;
    }
    if (ext.chipDayCnt >= gd.chip.dailyMax)
        h.Fail(TextFormat::Format("get chip failed. today {0}/{1}", ext.chipDayCnt, gd.chip.dailyMax));
    ++ext.chipDayCnt;
    ++ext.chip;
    h.msg.data = NetChipReward{ext.chip, ext.chipDay, ext.chipDayCnt};
    h.msg.result = true;
}

// The live record takes the settled chips and the settled day count.
void R19000(LocalHandler& h) {
    const NetChipReward* reply = h.msg.Get<NetChipReward>();
    if (!reply) return;
    GlobalData& gd = h.gData();
    UserExt& ext = gd.usr.uExt;
    ext.chip = reply->chip;
    ext.chipDay = reply->chipDay;
    ext.chipDayCnt = reply->chipDayCnt;
    gd.evTop_ChipChange = 1;
    EventBag::Trigger(EnumEvent::EvTop_ChipChange);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

void SetChipActs(LocalHandler& handler) { handler.SetLobbyAct(19000, {&F_19000, &R19000}); }

} // namespace Tarvo::Lib
