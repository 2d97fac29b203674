#pragma once
// Bought boost runs and the boost-point level choice of both engines' hubs. A run's steps and coin targets
// choose between the lower and the richer boost-level bag, and the richer levels get extra wilds while the
// run lags behind its target. In the level-first form the player's boost points pick a phase (first-purchase
// points, points, none), and each mark the points fall to keeps or draws the level row from that phase's
// bag. The bags live in the player record and in each room class's stage record, so a room class catches
// up with the draws the player made elsewhere.
//
// Each engine's names type says what its hub keeps under names of its own and the few rules that differ.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/user/User.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/Urn.h"
#include "stage_kernel/info/StageInfoSection.h"

namespace Tarvo::StageKernel {

template <class Names>
class StageBoost {
public:
    using Hub = typename Names::Hub;

    // 0 while first-purchase points remain, 1 while points remain, else 2.
    [[nodiscard]] static int BoostPointMode(const Hub& h) {
        const Lib::User& usr = h.gData->usr;
        if (usr.uLoc.boPointFirst >= 1) return 0;
        if (usr.uInfo.boPoint >= 1) return 1;
        return 2;
    }

    // The boost step of a running boost at stage entry, from the shop item the run came from.
    static void SetupBoost(Hub& h) {
        Lib::User& usr = h.gData->usr;
        if (usr.uExt.boCnt < 1) {
            h.boGenSelRef = h.boSelCntRef;
        } else {
            if (const Lib::BuyItemInfo* entry = PurchaseEntry(*h.gData)) ApplySetupStep(h, *entry);
            else engine::Log::Warning("boost purchase entry not found, item " + std::to_string(usr.uLoc.boItem));
            const int n = usr.uLoc.boSpinMax, s = usr.uLoc.boStep;
            const int perStep = SpinsPerStep(n, s);
            h.boStep = Lib::UtilMath::Divide(n - usr.uExt.boCnt, perStep, 0);
            const std::int64_t target = usr.uLoc.boMaxCoin * usr.uInfo.lev;
            h.maxBoStepCoin = Lib::UtilMath::Divide(target, s, std::int64_t{0}) * (h.boStep + 1);
            Names::SetBoostStartCount(h, n - perStep * h.boStep);
            h.boGenSelRef = usr.uLoc.bgc - usr.uLoc.boc < h.maxBoStepCoin ? h.nBoSelCntRef : h.boSelCntRef;
            SetBoostCnt(h);
        }
        h.SetBoGenSel();
    }

    // The run's step and bag: the richer bag with its extra wilds while the run's winnings lag behind the
    // sub-step's target, else the lower bag with the parsed weights back.
    static void SetBoostCnt(Hub& h) {
        Lib::User& usr = h.gData->usr;
        const int oldStep = h.boStep;
        const int oldBoost = h.isboost;
        bool wildOn = false;
        if (usr.uExt.boCnt > Entry(h.minBoCnt, h.betLevel)) {
            const int n = usr.uLoc.boSpinMax, s = usr.uLoc.boStep;
            const int perStep = SpinsPerStep(n, s);
            h.boStep = Lib::UtilMath::Divide(n - usr.uExt.boCnt, perStep, 0);
            const std::int64_t perStepCoins = Lib::UtilMath::Divide(usr.uLoc.boMaxCoin * usr.uInfo.lev, s,
                                                                    std::int64_t{0});
            h.maxBoStepCoin = perStepCoins * (h.boStep + 1);
            const int d = h.gData->boSubStep;
            const int sub = Lib::UtilMath::Divide(n - usr.uExt.boCnt, Lib::UtilMath::Divide(perStep, d, 0), 0);
            const std::int64_t subCoins = Lib::UtilMath::Divide(perStepCoins, d, std::int64_t{0});
            wildOn = usr.uLoc.bgc - usr.uLoc.boc < subCoins * (sub + 1);
        }

        if (wildOn) {
            h.boGenSelRef = h.nBoSelCntRef;
            h.isboost = 1;
            const int points = Lib::UtilMath::Divide(usr.uLoc.boStepSpinPoint, Entry(h.boSpPoint, h.betLevel), 0);
            ForWildTables(
                h, [&](std::size_t t, std::size_t r, const IntRow& refWeights, int refTotal, const IntRow& refBag) {
                    const int ri = static_cast<int>(r);
                    const int extra = std::min(h.boWild[r] * Lib::UtilMath::Divide(points, Entry(h.boWildDiv, ri), 0),
                                               Entry(h.boWildMax, ri));
                    IntRow& weights = (*h.genTable[t])[r];
                    if (weights.size() < 2) weights.resize(2, 0);
                    weights[1] = (refWeights.size() > 1 ? refWeights[1] : 0) + extra;
                    (*h.arrDivFirstbyBLev[t])[r] = refTotal + extra;
                    IntRow bag = refBag;
                    bag.insert(bag.end(), static_cast<std::size_t>(std::max(extra, 0)), 1);
                    (*h.arrSymbolListFirstbyBLev[t])[r] = std::move(bag);
                });
        } else {
            h.boGenSelRef = h.boSelCntRef;
            h.isboost = 0;
            usr.uLoc.boStepSpinPoint = 0;
            ForWildTables(
                h, [&](std::size_t t, std::size_t r, const IntRow& refWeights, int refTotal, const IntRow& refBag) {
                    IntRow& weights = (*h.genTable[t])[r];
                    for (int w : h.jsonRule_Symbol.wildId) {
                        if (w < 0) continue;
                        const auto wi = static_cast<std::size_t>(w);
                        if (wi < weights.size()) weights[wi] = wi < refWeights.size() ? refWeights[wi] : 0;
                    }
                    (*h.arrDivFirstbyBLev[t])[r] = refTotal;
                    (*h.arrSymbolListFirstbyBLev[t])[r] = refBag;
                });
        }

        if (h.isboost != oldBoost) {
            engine::Log::Warning("boost changed to " + std::to_string(h.isboost));
            h.SetBoGenSel();
        }
        if (h.boStep > oldStep) Names::SendBoostDetail(h);
    }

    // The set-up after a purchase or at stage entry: the bags in force, the phase, the first row.
    static void SetBoUnit(Hub& h) {
        Lib::User& usr = h.gData->usr;
        Lib::UserLocal& loc = usr.uLoc;

        if (loc.boItem == -1) {
            loc.lastBoMulti = h.gData->boost.newBoMulti;
        } else if (h.gData->sPackBuy.pay) {
            const Lib::BuyItemSetting* pack = PackOf(*h.gData->sPackBuy.pay, loc.boItem);
            const auto* list = pack ? (loc.boIsFirst == 1 ? &pack->first : &pack->buy) : nullptr;
            if (list && loc.boIdx >= 0 && static_cast<std::size_t>(loc.boIdx) < list->size())
                loc.lastBoMulti = (*list)[static_cast<std::size_t>(loc.boIdx)].boMulti;
        }

        h.selFirstRef.assign(h.selFirstOrg.size(), 0);
        for (std::size_t i = 0; i < h.selFirstOrg.size(); ++i) h.selFirstRef[i] = h.selFirstOrg[i] * loc.lastBoMulti;
        h.selUpRef.assign(h.selUpOrg.size(), 0);
        for (std::size_t i = 0; i < h.selUpOrg.size(); ++i) h.selUpRef[i] = h.selUpOrg[i] * loc.lastBoMulti;
        h.selDownRef = h.selDownOrg;

        const int m = BoostPointMode(h);
        h.firstUpDown = m;
        ModeTuning(h, m);

        Lib::StageInfo& s = ClassInfo(h);
        if (m == 2 && loc.nextBoPoint < 0) loc.nextBoPoint = h.downSpCnt;

        if (s.boStamp == loc.boStamp && loc.boStamp != 0) {
            // This room class's bags belong to the player's current purchase.
            if constexpr (Names::kClearsUseMarksOnStamp) s.useBagFirst = s.useBagUp = s.useBagDown = 0;
            h.nextBoPoint = loc.nextBoPoint;
            h.boostIdx = *SlotsFor(m, loc, s).selLev;
        } else {
            if (loc.boStamp == 0) loc.boStamp = PurchaseStamp();
            s.boStamp = loc.boStamp;
            s.selCntFirst = h.selFirstRef;
            s.selCntUp = h.selUpRef;
            s.selCntDown = h.selDownRef;
            s.useBagFirst = s.useBagUp = s.useBagDown = 0;
            s.tUseBagFirst = s.tUseBagUp = s.tUseBagDown = 0;

            switch (m) {
            case 2:
                if (loc.tUseBagDown != 0) {
                    h.nextBoPoint = loc.nextBoPoint;
                    h.boostIdx = loc.selLevDown;
                    h.SetBoostLevNew();
                } else {
                    h.nextBoPoint = h.downSpCnt * Lib::UtilMath::Divide(Names::DownMarkCount(h), h.downSpCnt, 0) -
                                    h.downSpCnt;
                    h.SetBoostLevNew();
                    loc.selLevDown = h.boostIdx;
                }
                break;
            case 1:
                if (loc.tUseBagUp != 0) {
                    h.nextBoPoint = loc.nextBoPoint;
                    h.boostIdx = loc.selLevUp;
                    h.SetBoostLevNew();
                } else {
                    h.nextBoPoint = Threshold(usr.uInfo.boPoint, Lib::UtilNumber::GetSum(h.selUpRef), 1);
                    h.SetBoostLevNew();
                    loc.selLevUp = h.boostIdx;
                }
                break;
            default:
                if (loc.tUseBagFirst != 0) {
                    h.nextBoPoint = h.gData->upgradeuser
                                        ? Threshold(loc.boPointFirst, Lib::UtilNumber::GetSum(h.selFirstRef), 0)
                                        : loc.nextBoPoint;
                    h.boostIdx = loc.selLevFirst;
                    h.SetBoostLevNew();
                } else {
                    h.nextBoPoint = Threshold(loc.boPointFirst, Lib::UtilNumber::GetSum(h.selFirstRef), 0);
                    h.SetBoostLevNew();
                    loc.selLevFirst = h.boostIdx;
                }
                break;
            }
            loc.nextBoPoint = h.nextBoPoint;
        }

        if (!h.userStage) return;
        Lib::StageInfoComm& comm = h.userStage->comm.sInfo;
        if (comm.umb == -1 && !h.forceUmbRef.empty())
            comm.umb = Lib::UtilNumber::SelCntPick(comm.forceUmb, h.forceUmbRef, nullptr,
                                                   Lib::UtilNumber::Refill::ReplaceWhenLengthDiffers);
        const std::vector<int>& rate = h.gData->bigWin.rate;
        if (comm.umb >= 0 && static_cast<std::size_t>(comm.umb) < rate.size())
            h.bmuCoin = h.lineCount * h.gData->currentBetRate *
                        rate[rate.size() - 1 - static_cast<std::size_t>(comm.umb)];
    }

    // The row draw of the level-first form, when the points have reached the mark.
    static void SetBoostLevNew(Hub& h) {
        h.SetBoost();
        if (h.enumGen != decltype(h.enumGen)::Es_NS) return;
        Lib::User& usr = h.gData->usr;
        Lib::UserLocal& loc = usr.uLoc;

        bool reached = false;
        switch (h.firstUpDown) {
        case 2: reached = loc.downBoCnt >= h.nextBoPoint || usr.uInfo.boPoint > 0 || loc.boPointFirst >= 1; break;
        case 1: reached = usr.uInfo.boPoint <= h.nextBoPoint; break;
        case 0: reached = loc.boPointFirst <= h.nextBoPoint; break;
        default: break;
        }
        if (!reached) return;

        Lib::StageInfo& s = ClassInfo(h);
        h.gcoinDic["gl" + std::to_string(h.boostIdx)] += loc.currentgcoin;
        loc.currentgcoin = 0;

        const int m = BoostPointMode(h);
        const bool changed = m != h.firstUpDown;
        if (changed) {
            h.firstUpDown = m;
            s.boStamp = loc.boStamp;
            ModeTuning(h, m);
        }

        ModeSlots slot = SlotsFor(m, loc, s);
        const std::vector<int>& inUse = m == 0 ? h.selFirstRef : m == 1 ? h.selUpRef : h.selDownRef;
        const std::vector<int> empty;
        const std::vector<int>& levels = m == 0   ? (h.levFirst ? *h.levFirst : empty)
                                         : m == 1 ? (h.levUp ? *h.levUp : empty)
                                                  : (h.levDown ? *h.levDown : empty);
        const std::vector<int>& same = m == 0 ? h.sameLevFirst : m == 1 ? h.sameLevUp : h.sameLevDown;
        const int points = m == 0 ? loc.boPointFirst : usr.uInfo.boPoint;

        int uses = 0;
        if (changed) {
            *slot.tUseUser = 0;
            *slot.tUseClass = 0;
            *slot.useClass = 0;
            slot.bag->emplace();
            if (m == 2) {
                loc.downBoCnt = 0;
                h.nextBoPoint = 0;
            }
        } else {
            uses = *slot.useClass;
        }
        if (!*slot.bag || (*slot.bag)->empty()) *slot.bag = inUse;
        std::vector<int>& bag = **slot.bag;

        auto draw = [&]() {
            return Lib::UtilNumber::SelCntPick(bag, inUse, nullptr, Lib::UtilNumber::Refill::ReplaceWhenLengthDiffers);
        };

        // Catch up with the draws the player made in other room classes and stages.
        const int behind = *slot.tUseUser - *slot.tUseClass;
        if (behind > 0) {
            for (int k = 0; k < behind; ++k) (void)draw();
            *slot.tUseClass = *slot.tUseUser;
        }

        const auto found = std::find(levels.begin(), levels.end(), h.boostIdx);
        const int index = found == levels.end() ? -1 : static_cast<int>(found - levels.begin());

        if (m == 2) {
            h.nextBoPoint += h.downSpCnt;
        } else {
            std::int64_t b = Lib::UtilNumber::GetSum(bag);
            if (b == 0) b = Lib::UtilNumber::GetSum(inUse);
            const int mark = Threshold(points, b, m);
            h.nextBoPoint = mark >= points ? mark - StepOf(points, b, m) : mark;
        }
        loc.nextBoPoint = h.nextBoPoint;

        if (index != -1 && uses < h.bagSize && !changed && static_cast<std::size_t>(index) < bag.size() &&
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
                h.noLevCnt = 1;
                break;
            }
            if (h.noLevCnt < Entry(same, index)) {
                h.noLevCnt += 1;
                break;
            }
            retries += 1;
            if (retries >= Entry(h.noLevSelStop, m)) break;
            bag[static_cast<std::size_t>(index)] += 1; // put the repeat back and draw again
        }
        if (a < 0 || static_cast<std::size_t>(a) >= levels.size()) {
            engine::Log::Warning("level bag of mode " + std::to_string(m) + " gave no level");
            return;
        }
        if (SumOf(bag) > sumBefore) Names::LevelBagRefilled(h);

        h.boostIdx = levels[static_cast<std::size_t>(a)];
        *slot.selLev = h.boostIdx;
        *slot.useUser = 1;
        *slot.useClass = 1;
        *slot.tUseUser += 1;
        *slot.tUseClass += 1;
    }

    // The steering values of a phase.
    static void ModeTuning(Hub& h, int mode) {
        const auto m = static_cast<std::size_t>(mode);
        if (mode != 0 && (h.sdataVer & 1) != 0) {
            h.htbm = Entry(h.htbmtable, mode);
            bool& cancel = Names::CancelTableOn(h);
            cancel = Entry(h.gen_canceltable, mode) == 1;
            const auto& pairs = cancel ? h.tbmhtmRate_cancel : h.tbmhtmRate_base;
            if (m < pairs.size() && pairs[m].size() >= 2) {
                h.tbmRate = pairs[m][0];
                h.hbmRate = pairs[m][1];
            }
        } else {
            h.htbm = 0;
        }
        if (!h.hitperFUD.empty() && m < h.hitperFUD.size()) h.hitPer = h.hitperFUD[m];
    }

    // The points between two marks of a phase; the phase's default for an empty bag.
    [[nodiscard]] static int StepOf(int points, std::int64_t bagSum, int mode) {
        const int fallback = mode == 0 ? 450 : 700;
        return Lib::UtilMath::Divide(points, static_cast<int>(std::min<std::int64_t>(bagSum, INT32_MAX)), fallback);
    }

    // The mark at or above the points; fewer points than the bag holds give no step, and the mark is then
    // where the points are.
    [[nodiscard]] static int Threshold(int points, std::int64_t bagSum, int mode) {
        const int step = StepOf(points, bagSum, mode);
        if (step == 0) return points;
        return Names::MarkAbove(points, step);
    }

private:
    struct ModeSlots {
        int* tUseUser;
        int* useUser;
        int* selLev;
        int* tUseClass;
        int* useClass;
        std::optional<std::vector<int>>* bag;
    };

    static ModeSlots SlotsFor(int mode, Lib::UserLocal& loc, Lib::StageInfo& s) {
        switch (mode) {
        case 0:
            return {&loc.tUseBagFirst, &loc.useBagFirst, &loc.selLevFirst,
                    &s.tUseBagFirst,   &s.useBagFirst,   &s.selCntFirst};
        case 1: return {&loc.tUseBagUp, &loc.useBagUp, &loc.selLevUp, &s.tUseBagUp, &s.useBagUp, &s.selCntUp};
        default:
            return {&loc.tUseBagDown, &loc.useBagDown, &loc.selLevDown, &s.tUseBagDown, &s.useBagDown, &s.selCntDown};
        }
    }

    static int Entry(const std::vector<int>& row, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : 0;
    }

    static const std::vector<int>& RowOf(const std::vector<std::vector<int>>& rows, int i) {
        static const std::vector<int> empty;
        return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : empty;
    }

    static int SumOf(const std::vector<int>& bag) {
        return static_cast<int>(std::clamp<std::int64_t>(Lib::UtilNumber::GetSum(bag), 0, INT32_MAX));
    }

    // Spins per step of a run of n spins in s steps: one more when s does not divide n.
    static int SpinsPerStep(int n, int s) {
        const int q = Lib::UtilMath::Divide(n, s, 0);
        return q * s < n ? q + 1 : q;
    }

    // month, day, hour and minute of UTC time packed as MMddHHmm.
    static int PurchaseStamp() {
        const engine::DateTime now = engine::Clock::UtcNow();
        return now.month * 1000000 + now.day * 10000 + now.hour * 100 + now.minute;
    }

    static Lib::StageInfo& ClassInfo(Hub& h) { return StageInfoRead::ClassPart(*h.userStage, h.stageClassLevel); }

    static const Lib::BuyItemSetting* PackOf(const Lib::PaySetting& pay, int item) {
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

    // The purchase entry a boost run came from; the last boost-count pack for an item of another kind.
    static const Lib::BuyItemInfo* PurchaseEntry(const Lib::GlobalData& gd) {
        const auto& loc = gd.usr.uLoc;
        if (!gd.sPackBuy.pay) return nullptr;
        const Lib::PaySetting& pay = *gd.sPackBuy.pay;
        auto chosen = [&](const std::optional<Lib::BuyItemSetting>& packs) -> const std::vector<Lib::BuyItemInfo>* {
            if (!packs) return nullptr;
            return loc.boIsFirst == 1 ? &packs->first : &packs->buy;
        };
        const std::vector<Lib::BuyItemInfo>* list = nullptr;
        switch (loc.boItem) {
        case 0: list = chosen(pay.boCnt); break;
        case 1: list = chosen(pay.buyNow); break;
        case 2: list = chosen(pay.timeOffer); break;
        case 3: list = chosen(pay.goldLotto); break;
        default: {
            const auto* last = chosen(pay.boCnt);
            return last && !last->empty() ? &last->back() : nullptr;
        }
        }
        if (!list || loc.boIdx < 0 || static_cast<std::size_t>(loc.boIdx) >= list->size()) return nullptr;
        return &(*list)[static_cast<std::size_t>(loc.boIdx)];
    }

    static void ApplySetupStep(Hub& h, const Lib::BuyItemInfo& entry) {
        auto& loc = h.gData->usr.uLoc;
        loc.boStep = Entry(entry.boStep, h.stageClassLevel);
        h.gData->boSubStep = Entry(entry.boSubStep, h.stageClassLevel);
        if (h.gData->bostepcoins.size() < static_cast<std::size_t>(std::max(loc.boStep, 0)))
            h.gData->bostepcoins.resize(static_cast<std::size_t>(loc.boStep), 0);
    }

    // Each reel of each richer level whose parsed copy is kept, with that copy.
    template <class Edit>
    static void ForWildTables(Hub& h, Edit&& edit) {
        const std::vector<int>& wildBag = RowOf(h.nBoSelCntRef, h.stageClassLevel);
        for (std::size_t t = 0; t < wildBag.size(); ++t) {
            if (wildBag[t] <= 0) continue;
            const int ti = static_cast<int>(t);
            const auto refTable = h.genTable_boRef.find(ti);
            const auto refDiv = h.arrDivFirstbyBLev_boRef.find(ti);
            const auto refBag = h.arrSymbolListFirstbyBLev_boRef.find(ti);
            if (refTable == h.genTable_boRef.end() || refDiv == h.arrDivFirstbyBLev_boRef.end() ||
                refBag == h.arrSymbolListFirstbyBLev_boRef.end() || t >= h.genTable.size() ||
                t >= h.arrDivFirstbyBLev.size() || t >= h.arrSymbolListFirstbyBLev.size())
                continue;
            for (std::size_t r = 0; r < h.boWild.size(); ++r) {
                if (h.boWild[r] <= 0) continue;
                if (r >= h.genTable[t]->size() || r >= refTable->second->size() || r >= refDiv->second->size() ||
                    r >= refBag->second->size() || r >= h.arrDivFirstbyBLev[t]->size() ||
                    r >= h.arrSymbolListFirstbyBLev[t]->size())
                    continue;
                edit(t, r, (*refTable->second)[r], (*refDiv->second)[r], (*refBag->second)[r]);
                // A started urn takes the new weights at once.
                if (t < h.genDivFirstByBLev.size() && r < h.genDivFirstByBLev[t]->size() &&
                    (*h.genDivFirstByBLev[t])[r] > 0) {
                    (void)Urn::Refill((*h.genDivFirstByBLev[t])[r], (*h.genSymbolListFirstByBLev[t])[r],
                                      (*h.genTable[t])[r]);
                }
            }
        }
    }
};

} // namespace Tarvo::StageKernel
