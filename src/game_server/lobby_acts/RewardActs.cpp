#include "game_server/lobby_acts/RewardActs.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/RateSetting.h"
#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/lobby_acts/MissionActs.h"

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

// The timed collect (ty 0), the daily VIP coin (ty 2) and the daily VIP chips (ty 3); any other ty
// changes nothing.
void F_20200(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    const std::int64_t today = UtilTime::DayLocal(0);
    switch (gd.ty) {
    case 0: {
        // The timer start is kept in units of 1000 s, so the due time counts from the truncated start.
        const std::int64_t now = engine::Clock::UnixSeconds();
        const double due = static_cast<double>(ext.collectStTi * 1000) + static_cast<double>(gd.collect.ti);
        if (static_cast<double>(now) < due) {
            h.Fail(TextFormat::Format("collect not due. collectStTi {0}, ti {1}, now {2}", ext.collectStTi,
                                      gd.collect.ti, now));
        }
        ext.collectStTi = now / 1000;
        if (gd.stepA >= gd.collect.totalCnt) {
            h.Fail(TextFormat::Format("collect step overflow. stepA {0}, totalCnt {1}", gd.stepA, gd.collect.totalCnt));
        }
        ++ext.collectCnt;
        h.usr.uInfo.coin += static_cast<std::int64_t>(gd.collect.coin) * LevelFactor(gd);
        break;
    }
    case 1: SettleMissionStep(h); break;
    case 2:
        if (ext.vCoinDay >= today) {
            h.Fail(TextFormat::Format("vCoinDay mismatch. vCoinDay {0}, today {1}", ext.vCoinDay, today));
        }
        // A VIP level outside the table fails on the missing entry, with no message of its own.
        h.usr.uInfo.coin += static_cast<std::int64_t>(
                                gd.vip.reward.at(static_cast<std::size_t>(ext.vLev - 1)).dailyCoin) *
                            LevelFactor(gd);
        ext.vCoinDay = today;
        break;
    case 3:
        if (ext.vChipDay >= today) {
            h.Fail(TextFormat::Format("vChipDay mismatch. vChipDay {0}, today {1}", ext.vChipDay, today));
        }
        ext.chip += gd.vip.reward.at(static_cast<std::size_t>(ext.vLev - 1)).dailyChip;
        ext.vChipDay = today;
        break;
    default: break;
    }
    h.msg.data = NetReward{h.usr.uInfo.coin, ext.chip};
    h.msg.result = true;
}

// Only the chips reach the record: the requester has credited the coins itself.
void R20200(LocalHandler& h) {
    const NetReward* reply = h.msg.Get<NetReward>();
    if (!reply) return;
    UserExt& ext = h.gData().usr.uExt;
    if (ext.chip != reply->chip) ext.chip = reply->chip;
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

void SetRewardActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActCollect, {&F_20200, &R20200});
    handler.SetLobbyAct(kActRateReward, {&F_20210, &R20210});
}

} // namespace Tarvo::Lib
