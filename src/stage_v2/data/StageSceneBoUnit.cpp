// Boost-point modes and level bags: on stages whose level rows come from bags, the player's boost points
// pick the mode, and each threshold the points fall to keeps or draws the level row from that mode's bag.
// The bags live in the player record and in each room class's stage record, so a room class catches up
// with the draws the player made elsewhere.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::UtilMath;
using Lib::UtilNumber;

namespace {

// The per-mode parts of the player record and the room class's record.
struct ModeSlots {
    int* tUseUser;
    int* useUser;
    int* selLev;
    int* tUseClass;
    int* useClass;
    std::optional<std::vector<int>>* bag;
};

ModeSlots SlotsFor(int mode, Lib::UserLocal& loc, Lib::StageInfo& s) {
    switch (mode) {
    case 0:
        return {&loc.tUseBagFirst, &loc.useBagFirst, &loc.selLevFirst, &s.tUseBagFirst, &s.useBagFirst, &s.selCntFirst};
    case 1: return {&loc.tUseBagUp, &loc.useBagUp, &loc.selLevUp, &s.tUseBagUp, &s.useBagUp, &s.selCntUp};
    default: return {&loc.tUseBagDown, &loc.useBagDown, &loc.selLevDown, &s.tUseBagDown, &s.useBagDown, &s.selCntDown};
    }
}

int Entry(const std::vector<int>& row, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : 0;
}

int SumOf(const std::vector<int>& bag) {
    return static_cast<int>(std::clamp<std::int64_t>(UtilNumber::GetSum(bag), 0, INT32_MAX));
}

// month, day, hour and minute of UTC time packed as MMddHHmm.
int PurchaseStamp() {
    const engine::DateTime now = engine::Clock::UtcNow();
    return now.month * 1000000 + now.day * 10000 + now.hour * 100 + now.minute;
}

const Lib::BuyItemSetting* PackOf(const Lib::PaySetting& pay, int item) {
    auto take = [](const std::optional<Lib::BuyItemSetting>& s) { return s ? &*s : nullptr; };
    switch (item) {
    case 0: return take(pay.boCnt);
    case 1: return take(pay.buyNow);
    case 2: return take(pay.timeOffer);
    case 3: return take(pay.goldLotto);
    case 4: return take(pay.goldWheel);
    case 5: return take(pay.luckyBox);
    case 99: return take(pay.coin);
    default: return nullptr;
    }
}

} // namespace

int StageSceneData::BoostPointMode() const {
    const Lib::User& usr = Usr();
    if (usr.uLoc.boPointFirst >= 1) return 0;
    if (usr.uInfo.boPoint >= 1) return 1;
    return 2;
}

void StageSceneData::ModeTuning(int mode) {
    const auto m = static_cast<std::size_t>(mode);
    if (mode != 0 && (sdataVer & 1) != 0) {
        htbm = Entry(htbmtable, mode);
        gen_cancel = Entry(gen_canceltable, mode) == 1;
        const auto& pairs = gen_cancel ? tbmhtmRate_cancel : tbmhtmRate_base;
        if (m < pairs.size() && pairs[m].size() >= 2) {
            tbmRate = pairs[m][0];
            hbmRate = pairs[m][1];
        }
    } else {
        htbm = 0;
    }
    if (!hitperFUD.empty() && m < hitperFUD.size()) hitPer = hitperFUD[m];
}

int StageSceneData::StepOf(int points, std::int64_t bagSum, int mode) const {
    const int fallback = mode == 0 ? 450 : 700;
    return UtilMath::Divide(points, static_cast<int>(std::min<std::int64_t>(bagSum, INT32_MAX)), fallback);
}

int StageSceneData::Threshold(int points, std::int64_t bagSum, int mode) const {
    const int step = StepOf(points, bagSum, mode);
    // Fewer points than the bag holds give no step; the threshold is then where the points are.
    if (step == 0) return points;
    const float p = static_cast<float>(points), st = static_cast<float>(step);
    return UtilNumber::TruncToInt(std::ceil(p / st * st));
}

void StageSceneData::SetBoUnit() {
    Lib::User& usr = Usr();
    Lib::UserLocal& loc = usr.uLoc;

    if (loc.boItem == -1) {
        loc.lastBoMulti = gData->boost.newBoMulti;
    } else if (gData->sPackBuy.pay) {
        const Lib::BuyItemSetting* pack = PackOf(*gData->sPackBuy.pay, loc.boItem);
        const auto* list = pack ? (loc.boIsFirst == 1 ? &pack->first : &pack->buy) : nullptr;
        if (list && loc.boIdx >= 0 && static_cast<std::size_t>(loc.boIdx) < list->size())
            loc.lastBoMulti = (*list)[static_cast<std::size_t>(loc.boIdx)].boMulti;
    }

    selFirstRef.assign(selFirstOrg.size(), 0);
    for (std::size_t i = 0; i < selFirstOrg.size(); ++i) selFirstRef[i] = selFirstOrg[i] * loc.lastBoMulti;
    selUpRef.assign(selUpOrg.size(), 0);
    for (std::size_t i = 0; i < selUpOrg.size(); ++i) selUpRef[i] = selUpOrg[i] * loc.lastBoMulti;
    selDownRef = selDownOrg;

    const int m = BoostPointMode();
    firstUpDown = m;
    ModeTuning(m);

    Lib::StageInfo& s = ClassInfo();
    if (m == 2 && loc.nextBoPoint < 0) loc.nextBoPoint = downSpCnt;

    if (s.boStamp == loc.boStamp && loc.boStamp != 0) {
        // This room class's bags belong to the player's current purchase.
        nextBoPoint = loc.nextBoPoint;
        boostIdx = *SlotsFor(m, loc, s).selLev;
    } else {
        if (loc.boStamp == 0) loc.boStamp = PurchaseStamp();
        s.boStamp = loc.boStamp;
        s.selCntFirst = selFirstRef;
        s.selCntUp = selUpRef;
        s.selCntDown = selDownRef;
        s.useBagFirst = s.useBagUp = s.useBagDown = 0;
        s.tUseBagFirst = s.tUseBagUp = s.tUseBagDown = 0;

        switch (m) {
        case 2:
            if (loc.tUseBagDown != 0) {
                nextBoPoint = loc.nextBoPoint;
                boostIdx = loc.selLevDown;
                SetBoostLevNew();
            } else {
                nextBoPoint = downSpCnt * UtilMath::Divide(loc.downBoCnt, downSpCnt, 0) - downSpCnt;
                SetBoostLevNew();
                loc.selLevDown = boostIdx;
            }
            break;
        case 1:
            if (loc.tUseBagUp != 0) {
                nextBoPoint = loc.nextBoPoint;
                boostIdx = loc.selLevUp;
                SetBoostLevNew();
            } else {
                nextBoPoint = Threshold(usr.uInfo.boPoint, UtilNumber::GetSum(selUpRef), 1);
                SetBoostLevNew();
                loc.selLevUp = boostIdx;
            }
            break;
        default:
            if (loc.tUseBagFirst != 0) {
                nextBoPoint = gData->upgradeuser ? Threshold(loc.boPointFirst, UtilNumber::GetSum(selFirstRef), 0)
                                                 : loc.nextBoPoint;
                boostIdx = loc.selLevFirst;
                SetBoostLevNew();
            } else {
                nextBoPoint = Threshold(loc.boPointFirst, UtilNumber::GetSum(selFirstRef), 0);
                SetBoostLevNew();
                loc.selLevFirst = boostIdx;
            }
            break;
        }
        loc.nextBoPoint = nextBoPoint;
    }

    if (!userStage) return;
    Lib::StageInfoComm& comm = userStage->comm.sInfo;
    if (comm.umb == -1 && !forceUmbRef.empty())
        comm.umb = UtilNumber::SelCntPick(comm.forceUmb, forceUmbRef, nullptr,
                                          UtilNumber::Refill::ReplaceWhenLengthDiffers);
    const std::vector<int>& rate = gData->bigWin.rate;
    if (comm.umb >= 0 && static_cast<std::size_t>(comm.umb) < rate.size())
        bmuCoin = lineCount * gData->currentBetRate * rate[rate.size() - 1 - static_cast<std::size_t>(comm.umb)];
}

void StageSceneData::SetBoostLevNew() {
    SetBoost();
    if (enumGen != EnumGenState::Es_NS) return;
    Lib::User& usr = Usr();
    Lib::UserLocal& loc = usr.uLoc;

    bool reached = false;
    switch (firstUpDown) {
    case 2: reached = loc.downBoCnt >= nextBoPoint || usr.uInfo.boPoint > 0 || loc.boPointFirst >= 1; break;
    case 1: reached = usr.uInfo.boPoint <= nextBoPoint; break;
    case 0: reached = loc.boPointFirst <= nextBoPoint; break;
    default: break;
    }
    if (!reached) return;

    Lib::StageInfo& s = ClassInfo();
    gcoinDic["gl" + std::to_string(boostIdx)] += loc.currentgcoin;
    loc.currentgcoin = 0;

    const int m = BoostPointMode();
    const bool changed = m != firstUpDown;
    if (changed) {
        firstUpDown = m;
        s.boStamp = loc.boStamp;
        ModeTuning(m);
    }

    ModeSlots slot = SlotsFor(m, loc, s);
    const std::vector<int>& inUse = m == 0 ? selFirstRef : m == 1 ? selUpRef : selDownRef;
    const std::vector<int> empty;
    const std::vector<int>& levels = m == 0   ? (levFirst ? *levFirst : empty)
                                     : m == 1 ? (levUp ? *levUp : empty)
                                              : (levDown ? *levDown : empty);
    const std::vector<int>& same = m == 0 ? sameLevFirst : m == 1 ? sameLevUp : sameLevDown;
    const int points = m == 0 ? loc.boPointFirst : usr.uInfo.boPoint;

    int uses = 0;
    if (changed) {
        *slot.tUseUser = 0;
        *slot.tUseClass = 0;
        *slot.useClass = 0;
        slot.bag->emplace();
        if (m == 2) {
            loc.downBoCnt = 0;
            nextBoPoint = 0;
        }
    } else {
        uses = *slot.useClass;
    }
    if (!*slot.bag || (*slot.bag)->empty()) *slot.bag = inUse;
    std::vector<int>& bag = **slot.bag;

    auto draw = [&]() {
        return UtilNumber::SelCntPick(bag, inUse, nullptr, UtilNumber::Refill::ReplaceWhenLengthDiffers);
    };

    // Catch up with the draws the player made in other room classes and stages.
    const int behind = *slot.tUseUser - *slot.tUseClass;
    if (behind > 0) {
        for (int k = 0; k < behind; ++k) (void)draw();
        *slot.tUseClass = *slot.tUseUser;
    }

    const auto found = std::find(levels.begin(), levels.end(), boostIdx);
    const int index = found == levels.end() ? -1 : static_cast<int>(found - levels.begin());

    if (m == 2) {
        nextBoPoint += downSpCnt;
    } else {
        std::int64_t b = UtilNumber::GetSum(bag);
        if (b == 0) b = UtilNumber::GetSum(inUse);
        const int h = Threshold(points, b, m);
        nextBoPoint = h >= points ? h - StepOf(points, b, m) : h;
    }
    loc.nextBoPoint = nextBoPoint;

    if (index != -1 && uses < bagSize && !changed && static_cast<std::size_t>(index) < bag.size() &&
        bag[static_cast<std::size_t>(index)] > 0) {
        bag[static_cast<std::size_t>(index)] -= 1;
        *slot.tUseUser += 1;
        *slot.tUseClass += 1;
        *slot.useUser += 1;
        *slot.useClass += 1;
        return;
    }
    if (index == -1 || changed) bag = inUse;

    const int sumBefore = SumOf(bag);
    int retries = 0;
    int a = -1;
    // A bag whose positions all lie past the level list cannot give a level; the draws are bounded.
    for (int guard = 0; guard < 1000; ++guard) {
        a = draw();
        if (a < 0) break;
        if (static_cast<std::size_t>(a) >= levels.size()) continue;
        if (a != index) {
            noLevCnt = 1;
            break;
        }
        if (noLevCnt < Entry(same, index)) {
            noLevCnt += 1;
            break;
        }
        retries += 1;
        if (retries >= Entry(noLevSelStop, m)) break;
        bag[static_cast<std::size_t>(index)] += 1; // put the repeat back and draw again
    }
    if (a < 0 || static_cast<std::size_t>(a) >= levels.size()) {
        engine::Log::Warning("level bag of mode " + std::to_string(m) + " gave no level");
        return;
    }
    if (SumOf(bag) > sumBefore && reports.addLevelBagRefill) reports.addLevelBagRefill();

    boostIdx = levels[static_cast<std::size_t>(a)];
    *slot.selLev = boostIdx;
    *slot.useUser = 1;
    *slot.useClass = 1;
    *slot.tUseUser += 1;
    *slot.tUseClass += 1;
}

} // namespace Tarvo::StageScene_v2
