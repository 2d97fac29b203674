#include "game_server/lobby_acts/GiftActs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/reward/DownGiftData.h"
#include "core/records/reward/DownGiftItem.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuySetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

// The entry of the cycle at `cnt` into genGift, then the cycle moves on; past its last entry it starts
// again at 0. An empty table gives nothing and keeps the position.
void GenCycle(GlobalData& gd, const std::vector<DownGiftItem>& table, int& cnt) {
    if (table.empty()) return;
    const auto entry = std::find_if(table.begin(), table.end(), [&](const DownGiftItem& d) { return d.cnt == cnt; });
    if (entry != table.end()) {
        for (const RewardData& r : entry->reward) gd.genGift.push_back(GiftInfo{std::nullopt, r.ty, r.amount});
    }
    ++cnt;
    if (cnt > table.back().cnt) cnt = 0;
}

void F_25500(LocalHandler& h) {
    const std::vector<GiftInfo>& gen = h.gData().genGift;
    std::vector<Gift>& box = h.usr.uLoc.gift;
    if (!gen.empty()) {
        std::int64_t g = 0;
        for (const Gift& gift : box) g = std::max(g, gift.gid);
        for (std::size_t i = 0; i < gen.size(); ++i) {
            box.push_back(Gift{g + static_cast<std::int64_t>(i) + 1, gen[i]});
        }
    }
    h.msg.data = F25600{box};
    h.msg.result = true;
}

void R25500(LocalHandler& h) {
    GlobalData& gd = h.gData();
    gd.addGiftCnt = static_cast<int>(gd.genGift.size());
    gd.genGift.clear();
    if (gd.addGiftCnt > 0) gd.giftCount += gd.addGiftCnt;
    if (const F25600* reply = h.msg.Get<F25600>()) AddGiftChange(gd, reply->gift);
}

void F_25600(LocalHandler& h) {
    h.msg.data = F25600{h.usr.uLoc.gift};
    h.msg.result = true;
}

void R25600(LocalHandler& h) {
    GlobalData& gd = h.gData();
    if (const F25600* reply = h.msg.Get<F25600>()) AddGiftChange(gd, reply->gift);
    EventBag::Trigger(EnumEvent::EvPop_Gift);
}

// Every number is checked before any gift is paid: a collect with one unknown (or repeated) number pays
// nothing and leaves the box as it was, so the copy and the live record cannot drift apart.
void F_25700(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const std::vector<std::int64_t> idx = gd.giftIndex;
    std::vector<Gift>& box = h.usr.uLoc.gift;
    std::set<std::int64_t> seen;
    for (const std::int64_t gid : idx) {
        const bool held = std::any_of(box.begin(), box.end(), [&](const Gift& g) { return g.gid == gid; });
        if (!held || !seen.insert(gid).second) {
            h.Fail(TextFormat::Format("gift receive failed. gid {0} is not in the gift box", gid));
        }
    }
    const int factor = h.LevelFactor();
    UserInfo& info = h.usr.uInfo;
    UserExt& ext = h.usr.uExt;
    for (const std::int64_t gid : idx) {
        const auto it = std::find_if(box.begin(), box.end(), [&](const Gift& g) { return g.gid == gid; });
        const GiftInfo& gift = it->json;
        switch (gift.type) {
        case 0: info.coin += static_cast<std::int64_t>(gift.amount) * factor; break;
        case 1: info.exp += gift.amount; break; // the level-up is act 11200's
        case 3: ext.chip += gift.amount; break;
        case 4: ext.boCnt += gift.amount; break;
        default: break;
        }
        box.erase(it);
    }
    h.msg.data = F25700{info.coin, ext.chip, ext.boCnt, info.exp};
    h.msg.result = true;
}

void R25700(LocalHandler& h) {
    const F25700* found = h.msg.Get<F25700>();
    if (!found) return;
    const F25700 reply = *found;
    GlobalData& gd = h.gData();
    User& live = gd.usr;
    bool changed = false;
    const std::int64_t coins = reply.coin - live.uInfo.coin;
    if (coins >= 1) {
        gd.evTop_CoinChange = static_cast<float>(coins);
        gd.coinAniMoney = coins; // the count-up credits the record
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        changed = true;
    }
    if (reply.exp > live.uInfo.exp) {
        const std::int64_t add = reply.exp - live.uInfo.exp;
        live.uInfo.exp += add;
        gd.evTop_ExpChange = add;
        if (live.uInfo.exp < live.uInfo.nExp) {
            EventBag::Invoke(EnumEvent::EvTop_ExpChange);
            changed = true;
        } else {
            // The level-up settles and uploads the record.
            Lib::SendAct(gd, kActLevelUp, {.raise = Lib::ActRaise::NextFrame});
        }
    }
    if (reply.chip > live.uExt.chip) {
        const int add = reply.chip - live.uExt.chip;
        live.uExt.chip += add;
        gd.evTop_ChipChange = add;
        EventBag::Trigger(EnumEvent::EvTop_ChipChange);
        changed = true;
    }
    if (reply.boCnt > live.uExt.boCnt) {
        const int add = reply.boCnt - live.uExt.boCnt;
        live.uExt.boCnt += add;
        if (live.uLoc.boSpinMax < live.uExt.boCnt) live.uLoc.boSpinMax = live.uExt.boCnt;
        gd.evTop_BoostChange = static_cast<float>(add);
        if (live.uLoc.boStep == 0 && gd.sPackBuy.pay && gd.sPackBuy.pay->boCnt &&
            !gd.sPackBuy.pay->boCnt->buy.empty()) {
            const std::vector<BuyItemInfo>& boost = gd.sPackBuy.pay->boCnt->buy;
            live.uLoc.boItem = 0;
            live.uLoc.boIdx = static_cast<int>(boost.size()) - 1;
            live.uLoc.boMaxCoin = boost.back().gCoin;
        }
        EventBag::Trigger(EnumEvent::EvTop_BoostChange);
        changed = true;
    }
    if (changed) EventBag::Trigger(EnumEvent::EvNet_Usr);
    EventBag::Trigger(EnumEvent::EvNet_GiftReceive);
}

} // namespace

void GenGiftDay(GlobalData& gd) {
    UserLocal& loc = gd.usr.uLoc;
    const std::int64_t today = UtilTime::DayLocal(0);
    if (loc.dGiftDay >= today) return;
    loc.dGiftDay = today;
    if (gd.dGift) GenCycle(gd, gd.dGift->daily, loc.dGiftDayCnt);
}

void GenGiftConn(GlobalData& gd) {
    if (gd.dGift) GenCycle(gd, gd.dGift->conn, gd.usr.uLoc.dGiftConnCnt);
}

void AddGiftChange(GlobalData& gd, const std::vector<Gift>& gengift) {
    std::vector<Gift>& box = gd.usr.uLoc.gift;
    for (const Gift& g : gengift) {
        const bool held = std::any_of(box.begin(), box.end(), [&](const Gift& o) { return o.gid == g.gid; });
        if (!held) box.push_back(g);
    }
}

void SetGiftActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActGiftFile, {&F_25500, &R25500});
    handler.SetLobbyAct(kActGiftList, {&F_25600, &R25600});
    handler.SetLobbyAct(kActGiftCollect, {&F_25700, &R25700});
}

} // namespace Tarvo::Lib
