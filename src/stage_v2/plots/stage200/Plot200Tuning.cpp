// Stage 200's tuning, the out weighting of the last reel and the pays the last reel adds.

#include <algorithm>
#include <numeric>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_kernel/plots/BaseballGame.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/cycle/pay/Pay.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage200/Plot200.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;
namespace Ball = StageKernel::Baseball;

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";
constexpr std::size_t kReel5 = 4;

int* Cell(IntGridRef& grid, std::size_t reel, int symbol) {
    if (!grid || reel >= grid->size() || symbol < 0) return nullptr;
    auto& row = (*grid)[reel];
    return static_cast<std::size_t>(symbol) < row.size() ? &row[static_cast<std::size_t>(symbol)] : nullptr;
}
int* Cell(IntRowRef& row, std::size_t reel) { return row && reel < row->size() ? &(*row)[reel] : nullptr; }

void SetAt(std::vector<int>& v, int i, int value) {
    if (i >= 0 && static_cast<std::size_t>(i) < v.size()) v[static_cast<std::size_t>(i)] = value;
}

// The template's picture in the slot-action pool.
void SetTemplatePicture(const std::string& name, const engine::Sprite& s) {
    if (!engine::PoolManager::HasPools()) return;
    engine::SpawnPool* pool = engine::PoolManager::Get("slotAction");
    engine::GameObject* t = pool && pool->HasTemplate(name) ? pool->GetTemplate(name) : nullptr;
    if (!t) return;
    if (auto* r = t->GetComponentInChildren<engine::SpriteRenderer>()) r->SetSprite(s);
}
} // namespace

void Plot200::ListenTo(bool on) {
    if (on == listening_) return;
    const auto each = [](auto&& f) {
        f(EnumEvent::EvNgPl_Check, &Plot200::EvNgPl_Check);
        f(EnumEvent::EvGn_ChangeData, &Plot200::EvGn_ChangeData);
        f(EnumEvent::EvNgPa_GetPay, &Plot200::EvNgPa_GetPay);
        f(EnumEvent::EvPl_HighlightAction, &Plot200::EvPl_HighlightAction);
        f(EnumEvent::EvPl_SetNewStep, &Plot200::EvPl_SetNewStep);
        f(EnumEvent::EvPl_SetNormalStep, &Plot200::EvPl_SetNormalStep);
    };
    if (on) {
        each([this](EnumEvent ev, void (Plot200::*m)()) { EventBag::AddListening(ev, this, m); });
        if (Pay* p = payModule.get()) {
            engine::Ref<Plot200> self = this;
            p->GetPay.push_back([self] {
                if (Plot200* s = self.get()) s->MultiPay();
            });
        }
    } else {
        each([this](EnumEvent ev, void (Plot200::*m)()) { EventBag::RemoveListening(ev, this, m); });
    }
    listening_ = on;
}

// ----- Tuning -----

void Plot200::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    // One reel-5 draw list and weight list for every bet level.
    for (std::size_t i = 1; i < sd->genSymbolListFirstByBLev.size() && i < sd->genTable.size(); ++i) {
        auto& lists = sd->genSymbolListFirstByBLev;
        if (lists[0] && lists[i] && lists[0]->size() > kReel5 && lists[i]->size() > kReel5)
            (*lists[i])[kReel5] = (*lists[0])[kReel5];
        if (sd->genTable[0] && sd->genTable[i] && sd->genTable[0]->size() > kReel5 && sd->genTable[i]->size() > kReel5)
            (*sd->genTable[i])[kReel5] = (*sd->genTable[0])[kReel5];
        for (auto* rows : {&sd->genDivFirstByBLev, &sd->arrDivFirstbyBLev}) {
            if (i >= rows->size()) continue;
            int* from = Cell((*rows)[0], kReel5);
            if (int* to = Cell((*rows)[i], kReel5); from && to) *to = *from;
        }
    }
    if (sd->currentGenTable && sd->currentGenTable->size() > kReel5) reel5Orig = (*sd->currentGenTable)[kReel5];
    if (int* d = Cell(sd->arrDivFirstNS, kReel5)) reel5DivOrig = *d;
    sd->perOneSymbols = {kHomeRun, kOut, kSingle, kDouble, kTriple};

    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (doc.is_object()) {
            UtilJson::ReadKey(doc, "loseRate", loseRate, kDocument);
            UtilJson::ReadKey(doc, "drawRate", drawRate, kDocument);
            UtilJson::ReadKey(doc, "countTime", sd->countStopInterval, kDocument);
            UtilJson::ReadKey(doc, "scoreGap", scoreGap, kDocument);
            UtilJson::ReadKey(doc, "incOutCnt", incOutCnt, kDocument);
            UtilJson::ReadKey(doc, "decOutCnt", decOutCnt, kDocument);
            UtilJson::ReadKey(doc, "decOut9", decOut9, kDocument);
            UtilJson::ReadChecked(doc, "stInning", stInning, kDocument);
            if (UtilJson::ReadChecked(doc, "distFS", sd->distFSRef, kDocument) == Lib::JsonKeyRead::Read)
                sd->distTableFS = sd->distFSRef;
            if (UtilJson::ReadChecked(doc, "distNS", sd->distNSRef, kDocument) == Lib::JsonKeyRead::Read)
                sd->distTableNS = sd->distNSRef;
            if (UtilJson::ReadChecked(doc, "perOne", sd->perOneTableRef, kDocument) == Lib::JsonKeyRead::Read)
                sd->perOneTable = sd->perOneTableRef;
            if (UtilJson::ReadChecked(doc, "fsMulti", fsMulti, kDocument) == Lib::JsonKeyRead::Read &&
                !multiSpr.empty()) {
                for (std::size_t i = 0; i < fsMulti.size(); ++i) {
                    const int m = fsMulti[i];
                    const std::size_t pic = m > 1 ? static_cast<std::size_t>(m - 2) : multiSpr.size() - 1;
                    if (pic >= multiSpr.size()) continue;
                    const int symbol = kFirstMulti + static_cast<int>(i);
                    sd->symbolImageDic[symbol].sprite = multiSpr[pic].name;
                    SetTemplatePicture(std::to_string(symbol), multiSpr[pic]);
                }
            }
            int boom = 1;
            if (UtilJson::ReadKey(doc, "boom", boom, kDocument) == Lib::JsonKeyRead::Read && boom == 0) {
                sd->symbolImageDic[kBoom].sprite.clear();
                SetTemplatePicture(std::to_string(kBoom), engine::Sprite{});
            }
            int big = 0;
            if (UtilJson::ReadKey(doc, "bigCnt", big, kDocument) == Lib::JsonKeyRead::Read && bigBonus)
                bigBonus->baseBigBonusCount = big;
            UtilJson::ReadKey(doc, "symbolCoin", sd->symbolCoin, kDocument);
        } else {
            engine::Log::Warning("stage 200 plot tuning is not a JSON object");
        }
    }
    if (sd->nStep >= 0 && !sd->plotFervoExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (doc.is_object()) {
            if (UtilJson::ReadChecked(doc, "stInning", stStepInning, kFervoDocument) == Lib::JsonKeyRead::Read &&
                !stStepInning.empty()) {
                sd->subStep = static_cast<int>(stStepInning.size());
                const int level = sd->bonusGameLevel;
                stepInning = sd->nStep < sd->subStep && level >= 0 && level < sd->subStep
                                 ? stStepInning[static_cast<std::size_t>(level)]
                                 : 2;
                ApplyStep(stepInning);
            }
            if (auto it = doc.find("nWinSelTable"); it != doc.end() && it->is_array()) {
                winTableNstep.clear();
                sd->winTableRef.clear();
                for (const auto& counts : *it) {
                    std::vector<int> bag;
                    if (counts.is_array())
                        for (std::size_t j = 0; j < counts.size(); ++j)
                            if (counts[j].is_number_integer())
                                bag.insert(bag.end(), static_cast<std::size_t>(std::max(counts[j].get<int>(), 0)),
                                           static_cast<int>(j));
                    Lib::UtilArray::Shuffle(bag, 0, static_cast<int>(bag.size()));
                    sd->winTableRef.push_back(bag);
                }
                winTableNstep = sd->winTableRef;
            }
            UtilJson::ReadKey(doc, "scoreGap", nScoreGap, kFervoDocument);
            UtilJson::ReadKey(doc, "incOutCnt", nIncOutCnt, kFervoDocument);
            UtilJson::ReadKey(doc, "decOutCnt", nDecOutCnt, kFervoDocument);
            UtilJson::ReadKey(doc, "decOut9", nDecOut9, kFervoDocument);
            UtilJson::ReadChecked(doc, "nTbm", sd->nTbm, kFervoDocument);
            UtilJson::ReadKey(doc, "bigCnt", sd->bigCnt, kFervoDocument);
            ChangeOutRate(false);
            return;
        }
        engine::Log::Warning("stage 200 plotFervo tuning is not a JSON object");
    }
    ApplyStep(stInning.empty() ? 2 : stInning[0]);
    ChangeOutRate(false);
}

// ----- Out weighting -----

void Plot200::ChangeOutRate(bool outcheck) {
    StageSceneData* sd = sData.get();
    if (!sd || sd->enumGen == EnumGenState::Es_FS || sd->enumGen == EnumGenState::Es_BoFS) return;
    if (static_cast<std::size_t>(kOut) >= reel5Orig.size()) return; // tables not loaded
    const bool step = sd->nStep >= 0;
    const Ball::OutRule rule = step ? Ball::OutRule{nScoreGap, nIncOutCnt, nDecOutCnt, nDecOut9}
                                    : Ball::OutRule{scoreGap, incOutCnt, decOutCnt, decOut9};
    const Ball::OutWeight weighed = Ball::WeighOut(
        reel5Orig[static_cast<std::size_t>(kOut)], rule,
        {outCount + (outcheck ? 1 : 0), currentInning, homeOffence, totalHomeScore, totalVisitorScore});
    if (weighed.sideRetires)
        std::copy(sd->distNSRef.begin(),
                  sd->distNSRef.begin() +
                      static_cast<std::ptrdiff_t>(std::min(sd->distNSRef.size(), sd->distTableNS.size())),
                  sd->distTableNS.begin());
    const int w = weighed.weight, delta = weighed.shift;
    // The reel-5 weights are one table for every bet level.
    if (int* c = Cell(sd->currentGenTable, kReel5, kOut)) *c = w;
    for (auto& table : sd->genTable)
        if (int* c = Cell(table, kReel5, kOut)) *c = w;
    SetAt(sd->distNSRef, kOut, w);
    for (auto& row : sd->arrDivFirstbyBLev)
        if (int* d = Cell(row, kReel5)) *d = reel5DivOrig + delta;
    SetAt(sd->distTableNS, kOut, w);
}

void Plot200::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!isBonus && sd->genReady) ChangeOutRate(true);
    if (HasFlag(sd->hitState, EnumStageHitState::Es_ScatterHit)) sd->distTableFS = sd->distFSRef;
}

void Plot200::EvGn_ChangeData() {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->genSymbolListFirst || sd->genSymbolListFirst->size() <= kReel5) return;
    const auto& list = (*sd->genSymbolListFirst)[kReel5];
    if (int* d = Cell(sd->genDivFirst, kReel5)) *d = std::accumulate(list.begin(), list.end(), 0);
}

// ----- Pays -----

void Plot200::TakePayingRows() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    lineList = sd->allPlayLineData;
    reelPosition = Ball::PayingRows(lineData, lineList, lastReelIndex - 1);
}

void Plot200::EvNgPa_GetPay() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    // The paying lines are this spin's: the hit check refills the stage's list every spin, so a copy
    // taken once at the start would keep the first frame's (empty) list for good.
    TakePayingRows();
    if (lastReelIndex < 0 || static_cast<std::size_t>(lastReelIndex) >= sd->pLastResultSymbol.size()) return;
    const auto& reel = sd->pLastResultSymbol[static_cast<std::size_t>(lastReelIndex)];
    const int bet = Lib::UtilNumber::TruncToInt(sd->betPerLine);
    for (int n = Ball::RowsShowing(reelPosition, reel, kCoin); n > 0; --n)
        sd->SetTotalPay(sd->TotalPay() + sd->symbolCoin * bet);
}

void Plot200::MultiPay() {
    StageSceneData* sd = sData.get();
    if (!sd || !HasFlag(sd->enumStageState, SS::Es_FS)) return;
    if (lastReelIndex < 0 || static_cast<std::size_t>(lastReelIndex) >= sd->pReelFirstHit.size()) return;
    const auto& cells = sd->pReelFirstHit[static_cast<std::size_t>(lastReelIndex)];
    const int n = static_cast<int>(cells.size());
    const int top = sd->jsonRule_Engine.rule.ns.reel.top;
    for (int line : sd->allPlayLineData) {
        if (line < 0 || static_cast<std::size_t>(line) >= lineData.size() ||
            static_cast<std::size_t>(line) >= sd->payList.size())
            continue;
        const int row = lineData[static_cast<std::size_t>(line)].Item(lastReelIndex - 1);
        const int at = n - 1 - top - row;
        if (at < 0 || at >= n) continue;
        const int symbol = cells[static_cast<std::size_t>(at)];
        int m = 1;
        if (symbol >= kFirstMulti && symbol <= kLastMulti &&
            static_cast<std::size_t>(symbol - kFirstMulti) < fsMulti.size())
            m = fsMulti[static_cast<std::size_t>(symbol - kFirstMulti)];
        const float extra = sd->betPerLine * static_cast<float>(sd->payList[static_cast<std::size_t>(line)]) *
                            static_cast<float>(m - 1);
        sd->SetTotalPay(sd->TotalPay() + Lib::UtilNumber::TruncToInt(extra));
    }
}

void Plot200::EvPl_HighlightAction() {
    if (Reel* r = lastReel.get())
        for (int row : coinPosition) r->PlaySlotAction(row);
    coinPosition.clear();
}

void Plot200::Coin(int slotidx) {
    if (Reel* r = lastReel.get()) r->PlaySlotAction(slotidx);
}

void Plot200::EvPl_SetNewStep() {
    if (StageSceneData* sd = sData.get()) sd->winTableRef = winTableNstep;
}

void Plot200::EvPl_SetNormalStep() {
    if (StageSceneData* sd = sData.get()) sd->winTableRef = winTableNormal;
}

} // namespace Tarvo::StageScene_v2::Play
