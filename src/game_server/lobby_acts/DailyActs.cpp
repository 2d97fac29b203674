#include "game_server/lobby_acts/DailyActs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/lobby_acts/GiftActs.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {

namespace {

struct DailyResult {
    bool daily = false;
    int dwPick = -1;
    int vExp = 0;
    int giftCnt = 0;
};

// The local wall clock read as if it were UTC: seconds since 1970-01-01 00:00 local.
std::int64_t LocalWallSeconds() { return engine::Clock::ToUnixMs(engine::Clock::LocalNow(), 0) / 1000; }

DailyResult SettleLoginDay(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    DailyResult r;
    const std::int64_t today = UtilTime::DayLocal(0);
    if (ext.dwDay < today) {
        // The draw comes first: a bag that gives nothing fails the act before the day is taken.
        int pick = 0;
        if (const int* owned = ext.ownItem.Find("dw")) {
            pick = *owned; // drawn earlier and not yet played
        } else {
            std::optional<std::vector<int>>& bag = h.SelCnt(LocalHandler::SelBag::dw);
            if (!bag) bag.emplace();
            if (UtilNumber::GetSum(*bag) == 0 && UtilNumber::GetSum(gd.dailyWheel.selCnt) == 0) {
                h.Fail("daily wheel draw failed. selCnt is empty");
            }
            pick = UtilNumber::SelCntPick(*bag, gd.dailyWheel.selCnt, &gd.rnd,
                                          UtilNumber::Refill::ReplaceWhenLengthDiffers);
            ext.ownItem["dw"] = pick;
        }
        ext.dwDay = today;
        r.daily = true;
        r.dwPick = pick;
        if (ext.vLev <= static_cast<int>(gd.vip.exp.size())) ext.vExp += gd.vip.dailyPoint;
    }
    r.vExp = ext.vExp;
    r.giftCnt = static_cast<int>(h.usr.uLoc.gift.size());
    return r;
}

void F_20000(LocalHandler& h) {
    const DailyResult r = SettleLoginDay(h);
    h.msg.data = F20000{r.daily, r.dwPick, r.vExp, r.giftCnt};
    h.msg.result = true;
}

void F_20100(LocalHandler& h) {
    const DailyResult r = SettleLoginDay(h);
    h.msg.data = F20100{r.daily, r.dwPick, r.vExp, r.giftCnt, h.gData().timeOffer};
    h.msg.result = true;
}

void ApplyLoginDay(LocalHandler& h, bool daily, int dwPick, int vExp, int giftCnt) {
    GlobalData& gd = h.gData();
    UserExt& ext = gd.usr.uExt;
    gd.attend = daily;
    if (daily) ext.ownItem["dw"] = dwPick;
    if (vExp > ext.vExp) {
        gd.evTop_vExpChange = vExp - ext.vExp;
        ext.vExp = vExp;
        EventBag::Trigger(EnumEvent::EvTop_VipChange);
    }
    gd.giftCount = giftCnt;
}

void R20000(LocalHandler& h) {
    const F20000* found = h.msg.Get<F20000>();
    if (!found) return;
    const F20000 reply = *found;
    ApplyLoginDay(h, reply.daily, reply.dwPick, reply.vExp, reply.giftCnt);
    GlobalData& gd = h.gData();
    if (gd.isTutorial) return;
    GenGiftDay(gd);
    GenGiftConn(gd);
    if (!gd.genGift.empty()) {
        Lib::SendAct(gd, kActGiftFile); // filed inside this application
    }
}

bool IsOfferDay(const TimeOfferSetting& offer) {
    const int dow = engine::Clock::LocalNow().weekday;
    return std::find(offer.stDow.begin(), offer.stDow.end(), dow) != offer.stDow.end();
}

void R20100(LocalHandler& h) {
    const F20100* found = h.msg.Get<F20100>();
    if (!found) return;
    const F20100 reply = *found;
    ApplyLoginDay(h, reply.daily, reply.dwPick, reply.vExp, reply.giftCnt);
    GlobalData& gd = h.gData();
    gd.timeOffer = reply.timeOffer;
    if (IsOfferDay(gd.timeOffer)) {
        const std::int64_t oldtime = gd.usr.uLoc.timeOfferTime;
        if (gd.timeOfferUse) {
            if (oldtime + static_cast<std::int64_t>(gd.timeOffer.keepHour) * 3600 < LocalWallSeconds()) {
                gd.timeOfferUse = false;
            }
        } else {
            WaitIAP(h, oldtime);
        }
    }
    GenGiftDay(gd);
    if (!gd.genGift.empty()) {
        Lib::SendAct(gd, kActGiftFile, {.raise = Lib::ActRaise::NextFrame});
    }
}

} // namespace

// All its work is done in the first step, which runs inside the start: a plain call serves.
void WaitIAP(LocalHandler& handler, std::int64_t oldtime) {
    GlobalData& gd = handler.gData();
    if (!platform::PurchaseService::Current().IsInitialized()) return;
    const engine::DateTime now = engine::Clock::LocalNow();
    const engine::DateTime old = engine::Clock::ToDateTime(oldtime * 1000, 0);
    if (old.YyyyMmDd() >= now.YyyyMmDd()) return; // opened today already
    if (now.hour < gd.timeOffer.stHour || now.hour >= gd.timeOffer.enHour) return;
    gd.timeOfferUse = true;
    gd.timeOfferStart = true;
    gd.usr.uLoc.timeOfferTime = LocalWallSeconds();
}

void SetDailyActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActLogin, {&F_20000, &R20000});
    handler.SetLobbyAct(kActLobbyEntry, {&F_20100, &R20100});
}

} // namespace Tarvo::Lib
