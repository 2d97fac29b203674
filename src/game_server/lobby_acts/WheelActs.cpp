#include "game_server/lobby_acts/WheelActs.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "game_server/dispatcher/LocalActFailure.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

// An item is added once; a second start of the same game fails while the first is not settled.
void AddItem(RecordMap<std::string, int>& items, const std::string& key, int value) {
    if (items.Contains(key)) throw std::invalid_argument("item " + key + " is already owned");
    items[key] = value;
}

void F_20400(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int ty = gd.ty;
    int pick = -1;
    try {
        UserExt& ext = h.usr.uExt;
        if (ty == 2) {
            if (ext.ownItem.Contains("bw")) throw std::invalid_argument("item bw is already owned");
            std::optional<std::vector<int>>& bag = h.SelCnt(LocalHandler::SelBag::bw);
            if (!bag) bag = gd.boostWheel.selCnt;
            if (UtilNumber::GetSum(*bag) == 0 && UtilNumber::GetSum(gd.boostWheel.selCnt) == 0) {
                throw std::runtime_error("boost wheel selCnt is empty");
            }
            pick = UtilNumber::SelCntPick(*bag, gd.boostWheel.selCnt, &gd.rnd,
                                          UtilNumber::Refill::ReplaceWhenLengthDiffers);
            AddItem(ext.ownItem, "bw", pick);
        } else if (ty == 0) {
            ext.collectCnt = 0; // a new collect cycle begins
            if (!ext.ownItem.Contains("lo")) ext.ownItem["lo"] = 1;
            pick = 1;
        }
    } catch (const std::exception& e) {
        h.Fail(TextFormat::Format("error 20400. ty {0}, msg {1}", ty, e.what()));
    }
    h.msg.data = PickResult{pick};
    h.msg.result = true;
}

void R20400(LocalHandler& h) {
    const PickResult* reply = h.msg.Get<PickResult>();
    if (!reply) return;
    GlobalData& gd = h.gData();
    RecordMap<std::string, int>& items = gd.usr.uExt.ownItem;
    if (gd.ty == 2) {
        if (!items.Contains("bw")) items["bw"] = reply->pick; // one the record owns already stays
    } else if (gd.ty == 0) {
        if (!items.Contains("lo")) items["lo"] = 1;
    }
}

void F_20500(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    std::int64_t& coin = h.usr.uInfo.coin;
    const std::int64_t factor = h.LevelFactor();
    switch (gd.ty) {
    case 0: {
        if (!ext.ownItem.Contains("lo")) h.Fail("lotto game is not started.");
        if (gd.stepA == 1) coin += gd.lotto.seven * factor;
        if (gd.stepB == 1) coin += gd.lotto.gem * factor;
        if (gd.lotto.bonus) h.GetReward(*gd.lotto.bonus, true, false);
        ext.ownItem.Erase("lo");
        break;
    }
    case 1: {
        const int* owned = ext.ownItem.Find("dw");
        if (!owned) h.Fail("daily wheel is not started.");
        const int v = *owned;
        const std::vector<int>& pos = gd.dailyWheel.coinSlotPos;
        std::size_t i = 0;
        while (i < pos.size() && pos[i] != v) ++i;
        // A value no segment shows, or a VIP level outside the rewards, fails on the missing entry.
        const std::int64_t c = gd.dailyWheel.coinSlot.at(static_cast<std::size_t>(pos.at(i)));
        const float multi = gd.vip.reward.at(static_cast<std::size_t>(ext.vLev - 1)).dailyWheel;
        coin += UtilNumber::TruncToLong(multi * static_cast<float>(c * factor));
        ext.ownItem.Erase("dw");
        break;
    }
    case 2: {
        const int* owned = ext.ownItem.Find("bw");
        if (!owned) h.Fail("boost wheel is not started.");
        coin += gd.boostWheel.coinSlot.at(static_cast<std::size_t>(*owned)) * factor;
        ext.ownItem.Erase("bw");
        break;
    }
    default: break;
    }
    h.msg.data = NetReward{coin, ext.chip};
    h.msg.result = true;
}

void R20500(LocalHandler& h) {
    const NetReward* found = h.msg.Get<NetReward>();
    if (!found) return;
    const NetReward reply = *found;
    GlobalData& gd = h.gData();
    RecordMap<std::string, int>& items = gd.usr.uExt.ownItem;
    switch (gd.ty) {
    case 0:
    case 1:
        items.Erase(gd.ty == 0 ? "lo" : "dw");
        h.GetCoin(reply.coin, false);
        h.GetChip(reply.chip, false);
        break;
    case 2:
        items.Erase("bw"); // the wheel credited its coins through the count-up
        h.GetChip(reply.chip, false);
        break;
    default: h.GetChip(reply.chip, false); break;
    }
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

void SetWheelActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActMiniGameStart, {&F_20400, &R20400});
    handler.SetLobbyAct(kActMiniGameEnd, {&F_20500, &R20500});
}

} // namespace Tarvo::Lib
