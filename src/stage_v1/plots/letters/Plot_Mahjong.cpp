#include "stage_v1/plots/letters/Plot_Mahjong.h"

#include <array>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {

using Listener = StageKernel::PlotListener<Plot_Mahjong>;
constexpr std::array<Listener, 7> kListeners{{
    {EnumEvent::EvNgPl_Check, &Plot_Mahjong::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Mahjong::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Mahjong::EvRgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_Mahjong::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Mahjong::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Mahjong::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Mahjong::EvPl_ExternalData},
}};

} // namespace

void Plot_Mahjong::Awake() {
    sData = StageSceneData::Instance();
    StageKernel::ListenAll<Plot_Mahjong>(this, kListeners);
    listening_ = true;
}

void Plot_Mahjong::OnDestroy() {
    if (isquitting || !listening_) return;
    StageKernel::UnlistenAll<Plot_Mahjong>(this, kListeners);
    listening_ = false;
}

void Plot_Mahjong::BonusOn() {
    const int letters = static_cast<int>(bonusLetters.size());
    if (currentBonusCount >= letters) return;
    if (engine::GameObject* l = bonusLetters[static_cast<std::size_t>(currentBonusCount)].get()) l->SetActive(true);
    if (++currentBonusCount >= letters) isBonus = true;
}

void Plot_Mahjong::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    if (!sd || !isBonus) return;
    sd->SetHitState(StageKernel::EnumStageHitState::Es_BonusHit);
    sd->stageState |= Lib::EnumStageSceneState::Es_BonusNext;
}

void Plot_Mahjong::EvNgPl_Bonus() { StartCoroutine(BonusCor()); }

// Every bonus starts as the first: the stage's first pay rate and first pick-percentage table.
engine::Routine Plot_Mahjong::BonusCor() {
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    if (StageSceneData* sd = sData.get()) {
        if (!sd->payRate.empty()) sd->currentPayRate = sd->payRate[0];
        if (!sd->selPer.empty()) sd->currentSelPer = sd->selPer[0];
    }
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
}

// The letters go out and the count starts again: kept, a full set would ask for a bonus at every later
// check and the next letter would be one past the last.
void Plot_Mahjong::Ev_ResetPlot() {
    for (const auto& letter : bonusLetters)
        if (engine::GameObject* l = letter.get()) l->SetActive(false);
    currentBonusCount = 0;
    isBonus = false;
}

void RegisterPlot_Mahjong(engine::ComponentRegistry& r) {
    using C = Plot_Mahjong;
    r.Register<C>("v1:Plot_Mahjong", [](engine::ComponentBuilder<C>& b) {
        b.Field("bonusLetters", &C::bonusLetters).Method("BonusOn", &C::BonusOn);
    });
}

} // namespace Tarvo::StageScene::Play
