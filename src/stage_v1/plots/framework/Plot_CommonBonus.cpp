// A completed row: the bonus it marks or the letter it lights, the start of the row's bonus game, and
// the reset when that game has ended.

#include "core/events/EventBag.h"
#include "core/scene/UtilAnimator.h"
#include "core/scene/UtilRoutine.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_kernel/records/RuleEnums.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

using StageKernel::ShowOf;
using StageKernel::StateLength;

// ----- Completion -----

engine::Routine Plot_Common::Plot_Complete(int i) {
    if (isBonus || isRestart) co_return;
    PlotData& row = plotData[static_cast<std::size_t>(i)];
    const bool restart = MarkComplete(row);
    if (row.mc1) {
        if (Plot_Base* script = customPlot.get()) {
            // The script lights the letter itself when it wants one.
            co_await script->MoveComplete(row);
            co_return;
        }
    }
    if (engine::Animator* a = row.mc2.get()) {
        const int complete = engine::Animator::StringToHash("complete");
        if (Lib::UtilAnimator::HasParameter(a, complete)) a->SetTrigger(complete);
        else a->Play(complete);
    }
    if (restart && !row.mc1) BonusOn(row);
}

// ----- Letters -----

void Plot_Common::BonusOn(PlotData& data) {
    if (bonusLevel >= 0 && bonusLevel < static_cast<int>(bonusLetters.size()))
        ShowOf(bonusLetters[static_cast<std::size_t>(bonusLevel)], true);
    ++bonusLevel;
    if (bonusLevel >= static_cast<int>(bonusLetters.size())) isBonus = true;
    if (const int i = IndexOf(data); i >= 0) StartCoroutine(BonusOnCor(i));
}

engine::Routine Plot_Common::BonusOnCor(int i) {
    return LetterBonus(i, 0, [this](PlotData& row) {
        if (row.plotComplete != EnumPlotComplete::CollectRestart || bonusLevel < maxBonusLevel) return true;
        // The full set of letters: the row's bonus follows through the plot check.
        row.isBonus = isBonus = true;
        return false;
    });
}

// ----- The engine's bonus action -----

void Plot_Common::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!HasFlag(sd->jsonRule_Engine.initOption.flagOption, StageKernel::EnumInitFlag::Plot) || isBonus) {
        StartCoroutine(BonusCor());
        return;
    }
    engine::Component* g = customBonusGame.get();
    if (!g) return;
    if (g->gameObject()) g->gameObject()->SetActive(true);
    g->SetEnabled(true);
    EventBag::Trigger(EnumEvent::EvNgBn_PlayBonusSt);
}

engine::Routine Plot_Common::BonusCor() {
    int found = -1;
    for (std::size_t i = 0; i < plotData.size() && found < 0; ++i)
        if (plotData[i].isBonus) found = static_cast<int>(i);
    if (found < 0) co_return;
    PlotData& row = plotData[static_cast<std::size_t>(found)];
    if (row.mb1) {
        if (Plot_Base* script = customPlot.get()) co_await script->MoveBonus(row);
    }
    if (row.mb2) {
        ShowOwner(row.mb2, true);
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds(StateLength(row.mb2));
        co_await Lib::UtilRoutine::WaitPopup();
        ShowOwner(row.mb2, false);
    } else {
        co_await Lib::UtilRoutine::WaitPopup();
    }
    StartRowGame(row);
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
    co_await engine::WaitForSeconds(waitsecond);
    ShowOwner(plotData[static_cast<std::size_t>(found)].moveObject, false);
}

// ----- Reset after the bonus -----

void Plot_Common::Ev_ResetPlot() {
    Plot_Base* script = customPlot.get();
    PutPlayedRowsBack(true, [script](PlotData&) {
        if (script) script->ResetPlot();
    });
    ClearPending();
    StartCoroutine(GameStart());
}

} // namespace Tarvo::StageScene::Play
