#include "game_server/lobby_acts/ShopActs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/BuyFirstInfo.h"
#include "core/settings/BuySetting.h"
#include "core/settings/ChipExchangeItem.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/ShopSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

// A later local day starts the day's count again (so does a player who never earned a chip); the count
// must be below the maximum before a chip is given, so a day never pays more than dailyMax chips.
void F_19000(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    const std::int64_t today = UtilTime::DayLocal(0);
    if (ext.chipDay < today || ext.chipDayCnt < 0) {
        ext.chipDay = today;
        ext.chipDayCnt = 0;
    }
    if (ext.chipDayCnt >= gd.chip.dailyMax) {
        h.Fail(TextFormat::Format("get chip failed. today {0}/{1}", ext.chipDayCnt, gd.chip.dailyMax));
    }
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

// A first-purchase flag of a renewing product clears once more than its ResetDay UTC days have passed
// since the purchase. The flag is read and cleared with its family's one width.
void RenewFamily(LocalHandler& h, int k, const std::vector<BuyFirstInfo>& resets) {
    GlobalData& gd = h.gData();
    const int width = FlagWidth(gd, k);
    int& flags = h.usr.uRef.firBuy.at(static_cast<std::size_t>(k));
    std::vector<std::optional<std::vector<std::int64_t>>>& days = h.FirBuyDay();
    const std::vector<std::int64_t>* row = static_cast<std::size_t>(k) < days.size() &&
                                                   days[static_cast<std::size_t>(k)]
                                               ? &*days[static_cast<std::size_t>(k)]
                                               : nullptr;
    const std::int64_t todayUtc = UtilTime::DayUtc(0);
    const int count = std::min(width, static_cast<int>(resets.size()));
    for (int i = 0; i < count; ++i) {
        const BuyFirstInfo& reset = resets[static_cast<std::size_t>(i)];
        if (UtilNumber::GetDigit(flags, width, i) != 1 || reset.IsReset != 1) continue;
        const std::int64_t old = row && static_cast<std::size_t>(i) < row->size() ? (*row)[static_cast<std::size_t>(i)]
                                                                                  : 0;
        if (old > 0 && UtilTime::DayDiff(todayUtc, old) > reset.ResetDay) UtilNumber::ResetDigit(flags, width, i, 0);
    }
}

void F_23000(LocalHandler& h) {
    const ShopSetting& shop = h.gData().shopSetting;
    RenewFamily(h, 0, shop.coinFirst);
    RenewFamily(h, 1, shop.boFirst);
    h.msg.data = F23000{&h.usr.uRef.firBuy};
    h.msg.result = true;
}

void R23000(LocalHandler& h) {
    const F23000* reply = h.msg.Get<F23000>();
    if (!reply || !reply->firBuy) return;
    std::vector<int>& live = h.gData().usr.uRef.firBuy;
    const std::size_t n = std::min(live.size(), reply->firBuy->size());
    for (std::size_t i = 0; i < n; ++i) live[i] = (*reply->firBuy)[i];
    EventBag::Trigger(EnumEvent::EvPop_Buy);
}

void F_23100(LocalHandler& h) {
    h.usr.uExt.boLevGap = h.gData().usr.uExt.boLevGap;
    h.msg.result = true;
}

void F_23200(LocalHandler& h) {
    RenewLuckyBoxDay(h.usr.uRef);
    h.msg.data = F23200{h.usr.uRef.lbCnt};
    h.msg.result = true;
}

void R23200(LocalHandler& h) {
    if (const F23200* reply = h.msg.Get<F23200>()) h.gData().usr.uRef.lbCnt = reply->lbCnt;
}

void F_23400(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int idx = gd.selectedIndex;
    try {
        const ChipExchangeItem& item = gd.shopSetting.chipChange.at(static_cast<std::size_t>(idx));
        UserExt& ext = h.usr.uExt;
        if (ext.chip < item.chip) throw std::runtime_error("not enough chips");
        ext.chip -= item.chip;
        h.usr.uInfo.coin += static_cast<std::int64_t>(item.coin) * h.LevelFactor();
    } catch (const std::exception&) {
        h.Fail(TextFormat::Format("23400 chip exchange error {0}", idx));
    }
    h.msg.data = NetReward{h.usr.uInfo.coin, h.usr.uExt.chip};
    h.msg.result = true;
}

void R23400(LocalHandler& h) {
    const NetReward* found = h.msg.Get<NetReward>();
    if (!found) return;
    const NetReward reply = *found;
    GlobalData& gd = h.gData();
    const std::int64_t coins = reply.coin - gd.usr.uInfo.coin; // the count-up credits them
    gd.evTop_CoinChange = static_cast<float>(coins);
    gd.coinAniMoney = coins;
    gd.evTop_ChipChange = reply.chip - gd.usr.uExt.chip;
    gd.usr.uExt.chip = reply.chip;
    EventBag::Trigger(EnumEvent::EvTop_ChipChange);
    EventBag::Invoke(EnumEvent::EvBuy_ChipChange);
    EventBag::Invoke(EnumEvent::Ev_SaveState);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

// The advert reward grows with the plain player level, not the level factor.
void F_23600(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int vcnt = gd.usr.uLoc.adCnt;
    try {
        const int reward = gd.shopSetting.adViewCnt.at(static_cast<std::size_t>(vcnt));
        h.usr.uInfo.coin += static_cast<std::int64_t>(reward) * h.usr.uInfo.lev;
    } catch (const std::exception&) {
        h.Fail("23600 ad coin reward failed");
    }
    h.msg.data = NetCoinReward{h.usr.uInfo.coin};
    h.msg.result = true;
}

void R23600(LocalHandler& h) {
    const NetCoinReward* found = h.msg.Get<NetCoinReward>();
    if (!found) return;
    GlobalData& gd = h.gData();
    UserLocal& loc = gd.usr.uLoc;
    const int last = static_cast<int>(gd.shopSetting.adViewCnt.size()) - 1; // the last reward repeats
    loc.adCnt = std::min(loc.adCnt + 1, last);
    const std::int64_t coins = found->coin - gd.usr.uInfo.coin;
    gd.evTop_CoinChange = static_cast<float>(coins);
    gd.coinAniMoney = coins;
    EventBag::Trigger(EnumEvent::EvBuy_AdReward);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

const BuyItemSetting* Family(const GlobalData& gd, int k) {
    if (!gd.sPackBuy.pay) return nullptr;
    const PaySetting& pay = *gd.sPackBuy.pay;
    const std::optional<BuyItemSetting>* f = nullptr;
    switch (k) {
    case 0: f = &pay.coin; break;
    case 1: f = &pay.boCnt; break;
    case 2: f = &pay.luckyBox; break;
    case 3: f = &pay.buyNow; break;
    case 4: f = &pay.timeOffer; break;
    case 5: f = &pay.goldWheel; break;
    case 6: f = &pay.goldLotto; break;
    default: return nullptr;
    }
    return *f ? &**f : nullptr;
}

int FlagWidth(const GlobalData& gd, int family) {
    if (family == 2) return 1; // the lucky box keeps a plain 0/1 flag
    const BuyItemSetting* f = Family(gd, family);
    return f && !f->buy.empty() ? static_cast<int>(f->buy.size()) : 1;
}

void RenewLuckyBoxDay(UserRef& ref) {
    const std::int64_t today = UtilTime::DayLocal(0);
    if (ref.lbDay >= today) return;
    ref.lbDay = today;
    ref.lbCnt = 0;
    ref.lbSelCnt = std::vector<int>{1, 1, 1};
}

void SetShopActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActGaugeChip, {&F_19000, &R19000});
    handler.SetLobbyAct(kActFirstBuyRenew, {&F_23000, &R23000});
    handler.SetLobbyAct(kActBoostLevelGap, {&F_23100, nullptr});
    handler.SetLobbyAct(kActLuckyBoxDay, {&F_23200, &R23200});
    handler.SetLobbyAct(kActChipExchange, {&F_23400, &R23400});
    handler.SetLobbyAct(kActAdReward, {&F_23600, &R23600});
}

} // namespace Tarvo::Lib
