// Stage 200's plays: the rows of the last reel that the played lines reach, the coin and multiplier pays,
// hits and outs, runners and runs, the side change, and the out weight of the last reel.

#include <algorithm>

#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotBonusGate.h"
#include "stage_v1/plots/stage200/Plot_BaseBall.h"
#include "stage_v1/reels/reel/Reel.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
namespace Ball = StageKernel::Baseball;

namespace {

using StageKernel::At;
constexpr int kHomeRunSound = 3;

const std::vector<int>& Cells(const StageSceneData& sd, int reel) {
    static const std::vector<int> none;
    return reel >= 0 && static_cast<std::size_t>(reel) < sd.pLastResultSymbol.size()
               ? sd.pLastResultSymbol[static_cast<std::size_t>(reel)]
               : none;
}

int* Entry(std::vector<int>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

// ----- Rows and pays -----

void Plot_BaseBall::EvNgPa_GetPay() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    reelPosition = Ball::PayingRows(lineData, sd->allPlayLineData, lastReelIndex - 1);
    const int coins = Ball::RowsShowing(reelPosition, Cells(*sd, lastReelIndex), kCoin);
    sd->SetTotalPay(sd->TotalPay() + coins * 2 * Lib::UtilNumber::TruncToInt(sd->betPerLine));
}

void Plot_BaseBall::MultiPay() {
    StageSceneData* sd = sData.get();
    if (!sd || !HasFlag(sd->stageSceneState, SS::Es_FS)) return;
    const std::vector<int>& cells = Cells(*sd, lastReelIndex);
    for (int line : sd->allPlayLineData) {
        if (line < 0 || static_cast<std::size_t>(line) >= lineData.size() ||
            static_cast<std::size_t>(line) >= sd->payList.size())
            continue;
        const int symbol = At(cells, lineData[static_cast<std::size_t>(line)].Item(lastReelIndex), 0);
        const int m = symbol >= kFirstMulti && symbol <= kLastMulti ? symbol - kFirstMulti + 1 : 0;
        if (m == 0) continue;
        const float linePay = sd->betPerLine * static_cast<float>(sd->payList[static_cast<std::size_t>(line)]);
        sd->SetTotalPay(sd->TotalPay() + Lib::UtilNumber::TruncToInt(static_cast<float>(m) * linePay));
    }
}

void Plot_BaseBall::EvPl_HighlightAction() {
    if (Reel* r = lastReel.get())
        for (int row : coinPosition) r->PlaySlotAction(row);
    coinPosition.clear();
}

void Plot_BaseBall::Coin(int slotidx) {
    if (Reel* r = lastReel.get()) r->PlaySlotAction(slotidx);
}

// ----- The spin's play -----

void Plot_BaseBall::EvNgPl_Action() {
    Lib::GlobalData* gd = gData.get();
    if (gd) gd->ActionStart(EnumActionState::PlotAction, 5);
    const StageSceneData* sd = sData.get();
    if (sd && !isBonus) {
        ++spinCount;
        coinPosition.clear();
        const std::vector<int>& cells = Cells(*sd, lastReelIndex);
        for (int row : std::vector<int>(reelPosition)) {
            const int symbol = At(cells, row, -1);
            if (symbol == kCoin) {
                coinPosition.push_back(row);
                continue;
            }
            if (!isReady) continue;
            if (const int bases = Ball::BasesOf(symbol); bases == 0) Out();
            else if (bases > 0) Run(bases);
        }
    }
    if ((gd = gData.get())) gd->ActionFinish(EnumActionState::PlotAction);
}

void Plot_BaseBall::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (isBonus) PlotBonusGate::MarkBonus(*sd);
    else if (sd->genReady) ChangeOutRate(true);
}

// ----- Hits and runs -----

void Plot_BaseBall::Run(int amount) {
    isReady = false;
    runnerState.push_back(0);
    static constexpr EnumEvent kHit[] = {EnumEvent::EvMs_Plot6, EnumEvent::EvMs_Plot7, EnumEvent::EvMs_Plot8,
                                         EnumEvent::EvMs_Plot2};
    if (amount >= 1 && amount <= 4) EventBag::Trigger(kHit[amount - 1]);
    if (amount == 4) {
        SetMessage(homerun, congratsHash);
        PlotSound(kHomeRunSound);
    }
    const int homeBefore = totalHomeScore;
    int count = 0;
    for (int r : std::vector<int>(activeRunner)) {
        const int b = Bases(r);
        SetBases(r, b + amount);
        if (b + amount >= 4) {
            StartCoroutine(GetScore(r, 4 - b));
            ++count;
        }
    }
    // A walk-off: the runs on their way put the home side ahead, and the one that does ends the game.
    if (homeOffence && currentInning == kLastInning && totalVisitorScore < homeBefore + count) return;
    if (!runner.empty()) currentBatter = (currentBatter + 1) % static_cast<int>(runner.size());
    StartCoroutine(NextBatter(amount));
}

engine::Routine Plot_BaseBall::GetScore(int runneridx, int baserun) {
    co_await engine::WaitForSeconds(baseRunTime * static_cast<float>(baserun));
    if (!getScore.empty()) {
        currentGetScoreIndex = 1 - std::clamp(currentGetScoreIndex, 0, 1);
        engine::Animator* fx = At(getScore, currentGetScoreIndex % static_cast<int>(getScore.size())).get();
        if (fx && fx->gameObject()) fx->gameObject()->SetActive(true);
        if (fx && fx->HasParameter(appearHash)) fx->SetTrigger(appearHash);
    }
    ++inningScore;
    const auto inning = static_cast<std::size_t>(std::clamp(currentInning, 0, kLastInning));
    if (homeOffence) {
        ++totalHomeScore;
        ++homeScores[inning];
        SetScoreBoard(At(homeScore, currentInning).get(), inningScore, imageDic);
        SetScoreBoard(homeTotalScore.get(), totalHomeScore, imageDic);
    } else {
        ++totalVisitorScore;
        ++visitScores[inning];
        SetScoreBoard(At(visitorScore, currentInning).get(), inningScore, imageDic);
        SetScoreBoard(visitorTotalScore.get(), totalVisitorScore, imageDic);
    }
    if (homeOffence && currentInning == kLastInning && totalHomeScore > totalVisitorScore && !isBonus) co_await Win();
    if (!isBonus) ChangeOutRate(false);
    if (auto it = std::find(activeRunner.begin(), activeRunner.end(), runneridx); it != activeRunner.end()) {
        const auto pos = static_cast<std::size_t>(it - activeRunner.begin());
        activeRunner.erase(it);
        if (pos < runnerState.size()) runnerState.erase(runnerState.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    ExportPlot();
    co_await engine::WaitForSeconds(batterAppearTime);
    // The figure may already be up again as a batter: only one off the field is hidden.
    if (engine::Animator* a = At(runnerAni, runneridx).get();
        a && a->gameObject() && std::find(activeRunner.begin(), activeRunner.end(), runneridx) == activeRunner.end())
        a->gameObject()->SetActive(false);
}

void Plot_BaseBall::RunnerPosition(int poolid) {
    auto it = std::find(activeRunner.begin(), activeRunner.end(), poolid);
    if (it == activeRunner.end()) return;
    if (int* bases = Entry(runnerState, static_cast<int>(it - activeRunner.begin()))) ++*bases;
    ExportPlot();
}

// ----- Outs -----

void Plot_BaseBall::Out() {
    EventBag::Trigger(EnumEvent::EvMs_Plot1);
    isReady = false;
    ++outCount;
    SetMessage(outCount == 1 ? out1 : outCount == 2 ? out2 : out3, msgHash);
    if (outCount < 3) {
        if (engine::GameObject* lamp = At(outLight, outCount - 1).get()) lamp->SetActive(true);
        StartCoroutine(BatterOut());
        ExportPlot();
        return;
    }
    if (currentInning >= kLastInning && (homeOffence || totalHomeScore > totalVisitorScore)) {
        if (totalHomeScore == totalVisitorScore) StartCoroutine(Draw());
        else if (totalHomeScore < totalVisitorScore) StartCoroutine(Lose());
        else StartCoroutine(Win());
        return;
    }
    if (homeOffence) ++currentInning;
    outCount = 0;
    homeOffence = !homeOffence;
    StartCoroutine(Change());
    ExportPlot();
}

// ----- The out weight -----

void Plot_BaseBall::ChangeOutRate(bool outcheck) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const auto reel = static_cast<std::size_t>(kOutReel);
    const auto symbol = static_cast<std::size_t>(kOut);
    const bool fits = reel5Orig.size() > symbol && sd->currentGenTable && sd->currentGenTable->size() > reel &&
                      (*sd->currentGenTable)[reel].size() > symbol;
    if (!fits) {
        // A stage without a fifth reel of the out symbol has no out weight to tune.
        if (!warnedTables_) Lib::JsonFields::Warn("stage 200 plot: no out weight on the fifth reel (left alone)");
        warnedTables_ = true;
        return;
    }
    const bool step = sd->nStep >= 0;
    const Ball::OutRule rule = step ? Ball::OutRule{nScoreGap, nIncOutCnt, nDecOutCnt, nDecOut9}
                                    : Ball::OutRule{scoreGap, incOutCnt, decOutCnt, decOut9};
    const Ball::OutWeight w = Ball::WeighOut(
        reel5Orig[symbol], rule,
        {outCount + (outcheck ? 1 : 0), currentInning, homeOffence, totalHomeScore, totalVisitorScore});
    if (w.sideRetires)
        std::copy_n(sd->distNSRef.begin(), std::min(sd->distNSRef.size(), sd->distTableNS.size()),
                    sd->distTableNS.begin());
    (*sd->currentGenTable)[reel][symbol] = w.weight;
    if (int* c = Entry(sd->distNSRef, kOut)) *c = w.weight;
    if (reel < sd->cancelGenTable.size())
        if (int* c = Entry(sd->cancelGenTable[reel], kOut)) *c = w.weight;
    if (int* c = Entry(sd->distTableNS, kOut)) *c = w.weight;
    if (sd->arrDivFirstNS)
        if (int* d = Entry(*sd->arrDivFirstNS, kOutReel)) *d = reel5DivOrig + w.shift;
    if (int* d = Entry(sd->arrDivCancelHit, kOutReel)) *d = reel5DivOrig + w.shift;
}

} // namespace Tarvo::StageScene::Play
