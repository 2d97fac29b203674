#include "game_server/lobby_acts/RewardActs.h"

#include <cstdint>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

// The larger of the live record's level and the game's base level.
int LevelFactor(const GlobalData& gd) { return UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel); }

// Fails without an exception: only the failed reply's report carries the message.
void F_20210(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const auto gCoin = static_cast<std::int64_t>(gd.lastWin);
    h.msg.data = std::string();
    if (gd.ty != 0) return;
    const int factor = LevelFactor(gd);
    const std::int64_t reward = static_cast<std::int64_t>(gd.evaluation.reward) * factor;
    if (gCoin > reward) {
        h.msg.data = TextFormat::Format("rate us reward mismatch. gCoin {0}, reward {1} x {2}", gCoin,
                                        gd.evaluation.reward, factor);
        return;
    }
    h.usr.uInfo.coin += gCoin;
    h.msg.data = NetCoinReward{h.usr.uInfo.coin};
    h.msg.result = true;
}

void R20210(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const std::int64_t amount = static_cast<std::int64_t>(gd.evaluation.reward) * LevelFactor(gd);
    if (amount < 1) return;
    gd.evTop_CoinChange = static_cast<float>(amount);
    gd.coinAniMoney = amount;
    EventBag::Invoke(EnumEvent::EvTop_CoinAni); // the top bar's count-up credits the record
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

void SetRewardActs(LocalHandler& handler) { handler.SetLobbyAct(20210, {&F_20210, &R20210}); }

} // namespace Tarvo::Lib
