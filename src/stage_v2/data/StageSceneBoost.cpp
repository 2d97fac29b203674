// Bought boost runs: the run's steps and coin targets, the wild bonus on the tables of the wild bag while
// the run lags behind its target, and the bag of boost tables drawn without replacement.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::UtilMath;

namespace {

int Entry(const std::vector<int>& row, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : 0;
}

const std::vector<int>& RowOf(const std::vector<std::vector<int>>& rows, int i) {
    static const std::vector<int> empty;
    return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : empty;
}

// Spins per step of a run of n spins in s steps: one more when s does not divide n.
int SpinsPerStep(int n, int s) {
    const int q = UtilMath::Divide(n, s, 0);
    return q * s < n ? q + 1 : q;
}

const std::vector<Lib::BuyItemInfo>* ChosenList(const Lib::BuyItemSetting* packs, int boIsFirst) {
    if (!packs) return nullptr;
    return boIsFirst == 1 ? &packs->first : &packs->buy;
}

// The purchase entry a boost run came from; the last boost-count pack for an item of another kind.
const Lib::BuyItemInfo* PurchaseEntry(const Lib::GlobalData& gd) {
    const auto& loc = gd.usr.uLoc;
    if (!gd.sPackBuy.pay) return nullptr;
    const Lib::PaySetting& pay = *gd.sPackBuy.pay;
    const Lib::BuyItemSetting* kind = nullptr;
    switch (loc.boItem) {
    case 0: kind = pay.boCnt ? &*pay.boCnt : nullptr; break;
    case 1: kind = pay.buyNow ? &*pay.buyNow : nullptr; break;
    case 2: kind = pay.timeOffer ? &*pay.timeOffer : nullptr; break;
    case 3: kind = pay.goldLotto ? &*pay.goldLotto : nullptr; break;
    default: {
        const auto* list = ChosenList(pay.boCnt ? &*pay.boCnt : nullptr, loc.boIsFirst);
        return list && !list->empty() ? &list->back() : nullptr;
    }
    }
    const auto* list = ChosenList(kind, loc.boIsFirst);
    if (!list || loc.boIdx < 0 || static_cast<std::size_t>(loc.boIdx) >= list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(loc.boIdx)];
}

} // namespace

void StageSceneData::ApplyBoostSetupStep(const Lib::BuyItemInfo& entry) {
    auto& loc = Usr().uLoc;
    loc.boStep = Entry(entry.boStep, stageClassLevel);
    gData->boSubStep = Entry(entry.boSubStep, stageClassLevel);
    if (gData->bostepcoins.size() < static_cast<std::size_t>(std::max(loc.boStep, 0)))
        gData->bostepcoins.resize(static_cast<std::size_t>(loc.boStep), 0);
}

void StageSceneData::SetupBoost() {
    Lib::User& usr = Usr();
    if (usr.uExt.boCnt < 1) {
        boGenSelRef = boSelCntRef;
    } else {
        if (const Lib::BuyItemInfo* entry = PurchaseEntry(*gData)) ApplyBoostSetupStep(*entry);
        else engine::Log::Warning("boost purchase entry not found, item " + std::to_string(usr.uLoc.boItem));
        const int n = usr.uLoc.boSpinMax, s = usr.uLoc.boStep;
        const int perStep = SpinsPerStep(n, s);
        boStep = UtilMath::Divide(n - usr.uExt.boCnt, perStep, 0);
        const std::int64_t target = usr.uLoc.boMaxCoin * usr.uInfo.lev;
        maxBoStepCoin = UtilMath::Divide(target, s, std::int64_t{0}) * (boStep + 1);
        if (reports.setBoostStartCount) reports.setBoostStartCount(n - perStep * boStep);
        boGenSelRef = usr.uLoc.bgc - usr.uLoc.boc < maxBoStepCoin ? nBoSelCntRef : boSelCntRef;
        SetBoostCnt();
    }
    SetBoGenSel();
}

void StageSceneData::SetBoostCnt() {
    Lib::User& usr = Usr();
    const int oldStep = boStep;
    const int oldBoost = isboost;
    bool wildOn = false;
    if (usr.uExt.boCnt > Entry(minBoCnt, betLevel)) {
        const int n = usr.uLoc.boSpinMax, s = usr.uLoc.boStep;
        const int perStep = SpinsPerStep(n, s);
        boStep = UtilMath::Divide(n - usr.uExt.boCnt, perStep, 0);
        const std::int64_t perStepCoins = UtilMath::Divide(usr.uLoc.boMaxCoin * usr.uInfo.lev, s, std::int64_t{0});
        maxBoStepCoin = perStepCoins * (boStep + 1);
        const int d = gData->boSubStep;
        const int sub = UtilMath::Divide(n - usr.uExt.boCnt, UtilMath::Divide(perStep, d, 0), 0);
        const std::int64_t subCoins = UtilMath::Divide(perStepCoins, d, std::int64_t{0});
        wildOn = usr.uLoc.bgc - usr.uLoc.boc < subCoins * (sub + 1);
    }

    const std::vector<int>& wildBag = RowOf(nBoSelCntRef, stageClassLevel);
    auto forWildTables = [&](auto&& edit) {
        for (std::size_t t = 0; t < wildBag.size(); ++t) {
            if (wildBag[t] <= 0) continue;
            const int ti = static_cast<int>(t);
            const auto refTable = genTable_boRef.find(ti);
            const auto refDiv = arrDivFirstbyBLev_boRef.find(ti);
            const auto refBag = arrSymbolListFirstbyBLev_boRef.find(ti);
            if (refTable == genTable_boRef.end() || refDiv == arrDivFirstbyBLev_boRef.end() ||
                refBag == arrSymbolListFirstbyBLev_boRef.end() || t >= genTable.size() ||
                t >= arrDivFirstbyBLev.size() || t >= arrSymbolListFirstbyBLev.size())
                continue;
            for (std::size_t r = 0; r < boWild.size(); ++r) {
                if (boWild[r] <= 0) continue;
                if (r >= genTable[t]->size() || r >= refTable->second->size() || r >= refDiv->second->size() ||
                    r >= refBag->second->size() || r >= arrDivFirstbyBLev[t]->size() ||
                    r >= arrSymbolListFirstbyBLev[t]->size())
                    continue;
                edit(t, r, (*refTable->second)[r], (*refDiv->second)[r], (*refBag->second)[r]);
                // A started urn takes the new weights at once.
                if (t < genDivFirstByBLev.size() && r < genDivFirstByBLev[t]->size() &&
                    (*genDivFirstByBLev[t])[r] > 0) {
                    (void)Urn::Refill((*genDivFirstByBLev[t])[r], (*genSymbolListFirstByBLev[t])[r], (*genTable[t])[r]);
                }
            }
        }
    };

    if (wildOn) {
        boGenSelRef = nBoSelCntRef;
        isboost = 1;
        const int points = UtilMath::Divide(usr.uLoc.boStepSpinPoint, Entry(boSpPoint, betLevel), 0);
        forWildTables([&](std::size_t t, std::size_t r, const IntRow& refWeights, int refTotal, const IntRow& refBag) {
            const int ri = static_cast<int>(r);
            const int extra = std::min(boWild[r] * UtilMath::Divide(points, Entry(boWildDiv, ri), 0),
                                       Entry(boWildMax, ri));
            IntRow& weights = (*genTable[t])[r];
            if (weights.size() < 2) weights.resize(2, 0);
            weights[1] = (refWeights.size() > 1 ? refWeights[1] : 0) + extra;
            (*arrDivFirstbyBLev[t])[r] = refTotal + extra;
            IntRow bag = refBag;
            bag.insert(bag.end(), static_cast<std::size_t>(std::max(extra, 0)), 1);
            (*arrSymbolListFirstbyBLev[t])[r] = std::move(bag);
        });
    } else {
        boGenSelRef = boSelCntRef;
        isboost = 0;
        usr.uLoc.boStepSpinPoint = 0;
        forWildTables([&](std::size_t t, std::size_t r, const IntRow& refWeights, int refTotal, const IntRow& refBag) {
            IntRow& weights = (*genTable[t])[r];
            for (int w : jsonRule_Symbol.wildId) {
                if (w < 0) continue;
                const auto wi = static_cast<std::size_t>(w);
                if (wi < weights.size()) weights[wi] = wi < refWeights.size() ? refWeights[wi] : 0;
            }
            (*arrDivFirstbyBLev[t])[r] = refTotal;
            (*arrSymbolListFirstbyBLev[t])[r] = refBag;
        });
    }

    if (isboost != oldBoost) {
        engine::Log::Warning("boost changed to " + std::to_string(isboost));
        SetBoGenSel();
    }
    if (boStep > oldStep && reports.sendBoDetail) reports.sendBoDetail(true);
}

void StageSceneData::SetBoGenSel() {
    boGenSel.clear();
    const std::vector<int>& counts = RowOf(boGenSelRef, stageClassLevel);
    for (std::size_t t = 0; t < counts.size(); ++t)
        for (int k = 0; k < counts[t]; ++k) boGenSel.push_back(static_cast<int>(t));
}

void StageSceneData::SelectBoostGenTable() {
    if (boGenSel.empty()) SetBoGenSel();
    if (boGenSel.empty()) {
        engine::Log::Warning("boost table bag is empty");
        return;
    }
    const int index = boRnd.Next(0, static_cast<int>(boGenSel.size()));
    const int blev = boGenSel[static_cast<std::size_t>(index)];
    boGenSel.erase(boGenSel.begin() + index);
    ChangeGentable(blev);
}

void StageSceneData::ResetBoost() {
    SetBoostCnt();
    IncreaseBoostLevel();
}

void StageSceneData::IncreaseBoostLevel() {
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    SetGenData();
}

void StageSceneData::ChangeBoostGenIndex() {
    if (arrSymbolListFirstBoost.empty()) return;
    if (boostGenIndex.empty()) {
        const int tables = static_cast<int>(arrSymbolListFirstBoost.size());
        for (int t = 0; t < tables; ++t)
            boostGenIndex.insert(boostGenIndex.end(), static_cast<std::size_t>(std::max(boostGenNextCnt, 0)), t);
        Lib::UtilList::Shuffle(boostGenIndex, 0, -1);
    }
    if (boostGenIndex.empty()) return;
    const auto t = static_cast<std::size_t>(boostGenIndex.front());
    boostGenIndex.erase(boostGenIndex.begin());
    arrSymbolListFirstNS = arrSymbolListFirstBoost[t];
    if (t < arrDivFirstBoost.size()) arrDivFirstNS = arrDivFirstBoost[t];
    if (t < boostGenTable.size()) currentGenTable = boostGenTable[t];
    // The strip draws from the same bag, over a total of its own.
    arrSymbolListSecondNS = arrSymbolListFirstNS;
    arrDivSecondNS = GenTables::DeepCopy(arrDivFirstNS);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_ChangeData);
}

} // namespace Tarvo::StageScene_v2
