#include "stage_v1/plots/framework/Plot_Common.h"

#include <algorithm>
#include <utility>

#include "core/events/EventBag.h"
#include "core/scene/UtilAnimator.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_kernel/plots/PlotCountUps.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {

struct Listener {
    EnumEvent event;
    void (Plot_Common::*handler)();
};
constexpr Listener kListeners[] = {
    {EnumEvent::EvNgPl_Check, &Plot_Common::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Common::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Common::EvRgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_Common::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Common::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Common::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Common::EvPl_ExternalData},
};

} // namespace

// ----- Set-up and tear-down -----

void Plot_Common::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    for (PlotData& row : plotData) {
        if (row.plotCheck == EnumPlotCheck::Collect) {
            row.slots.assign(row.collectSymbolId.size(), nullptr);
            for (int id : row.collectSymbolId) AddDistinct(collectSymbolId, id);
            StageKernel::RegisterCollectSymbols(sData.get(), collectSymbolId);
        }
        if (row.plotAction == EnumPlotAction::Gauge || row.plotAction == EnumPlotAction::GaugeEx) SetUpGauge(row);
        else if (row.plotAction == EnumPlotAction::Move) SetUpMover(row);
    }
    if (Lib::GlobalData* gd = gData.get()) waitcollect = gd->reel.gatherSymbolTi;
    customPlot = gameObject() ? gameObject()->GetComponent<Plot_Base>() : nullptr;
    maxBonusLevel = static_cast<int>(bonusLetters.size());
    for (const Listener& l : kListeners) EventBag::AddListening(l.event, this, l.handler);
    listening_ = true;
    if (Plot_Base* script = customPlot.get()) script->InitPlot(*this);
}

void Plot_Common::Start() {
    for (PlotData& row : plotData)
        if (engine::Component* g = row.targetBonusGame.get()) g->SetEnabled(false);
    if (StageSceneData* sd = sData.get(); sd && sd->plotString.empty()) StartCoroutine(GameStart());
}

void Plot_Common::OnDestroy() {
    if (isquitting || !listening_) return;
    for (const Listener& l : kListeners) EventBag::RemoveListening(l.event, this, l.handler);
    listening_ = false;
}

// ----- Start presentation -----

engine::Routine Plot_Common::GameStart() {
    if (st1) {
        if (Plot_Base* script = customPlot.get()) {
            script->StartCoroutine(script->PlotStart());
            co_return;
        }
    }
    if (engine::Animator* a = st2.get()) a->Play(engine::Animator::StringToHash("appear"));
}

// ----- Small helpers -----

PlotData* Plot_Common::Row(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= plotData.size()) return nullptr;
    return &plotData[static_cast<std::size_t>(i)];
}

int Plot_Common::IndexOf(const PlotData& data) const {
    for (std::size_t i = 0; i < plotData.size(); ++i)
        if (&plotData[i] == &data) return static_cast<int>(i);
    return -1;
}

void Plot_Common::ProgressAdd(float share) {
    if (progressAdd) progressAdd(share);
}

float GaugeStep(float gaugeMax, int count, int collectMax) {
    // A row with no span set moves nothing rather than running off its track.
    if (collectMax <= 0) return 0;
    return gaugeMax * static_cast<float>(count) / static_cast<float>(collectMax);
}

float MoveTarget(float x, float startPos, float endPos, int count, int collectMax) {
    return x + GaugeStep(endPos - startPos, count, collectMax);
}

// ----- Dormant helpers -----

void Plot_Common::PlotAction_Coinsave(PlotData& data) {
    const int i = IndexOf(data);
    if (i < 0) return;
    StartCoroutine(CoinCount(i, data.currentCoin, data.currentCoin + data.addCoin));
    data.currentCoin += data.addCoin;
}

// Counts up one unit a second and stops short of the end value, as the coin text always showed it.
engine::Routine Plot_Common::CoinCount(int i, int from, int to) {
    float shown = static_cast<float>(from);
    while (shown < static_cast<float>(to)) {
        PlotData* row = Row(i);
        if (!row) co_return;
        if (engine::Text* t = row->saveCoinText.get())
            t->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(shown)));
        co_await engine::NextFrame{};
        shown += engine::Time::smoothDeltaTime();
    }
}

engine::Routine Plot_Common::CollectGaugeText(engine::Ref<engine::Text> text, int start, int end, int max) {
    return StageKernel::PlotCountUps::CollectGaugeText(std::move(text), start, end, max);
}

engine::Routine Plot_Common::CollectGaugeMoveX(engine::Ref<engine::Transform> trans, float endpos, float maxpos,
                                               float rate) {
    return StageKernel::PlotCountUps::CollectGaugeMoveX(std::move(trans), endpos, maxpos, rate);
}

engine::Routine Plot_Common::CollectGaugeMoveY(engine::Ref<engine::Transform> trans, float endpos, float maxpos,
                                               float rate) {
    return StageKernel::PlotCountUps::CollectGaugeMoveY(std::move(trans), endpos, maxpos, rate);
}

// ----- Social records -----

void Plot_Common::SocialCheck() {
    SocialData record;
    if (!socialPool.empty()) {
        record = socialPool.front();
        socialPool.pop_front();
    }
    record.wTime = engine::Clock::UnixSeconds();
    record.wSpin = wSpinCount;
    wSpinCount = 0;
    socialRecord.push_back(record);
}

void Plot_Common::SocialSendAction() {
    for (const SocialData& r : socialRecord) socialPool.push_back(r);
    socialRecord.clear();
}

void Plot_Common::PlotAction_Social(PlotData& data) {
    const int i = IndexOf(data);
    if (i >= 0) StartCoroutine(SocialRoutine(i));
}

engine::Routine Plot_Common::SocialRoutine(int i) {
    if (!engine::PoolManager::HasPools()) co_return;
    engine::SpawnPool* pool = engine::PoolManager::Get(effectPoolName);
    PlotData* row = Row(i);
    if (!pool || !row || !row->moveObject) co_return;
    engine::Ref<engine::SpawnPool> home = pool;
    engine::Ref<engine::Transform> marker = row->moveObject->transform();
    engine::GameObject* fx = pool->Spawn(pool->HasTemplate("social") ? "social" : "collect",
                                         row->moveObject->gameObject());
    if (!fx) co_return;
    engine::Ref<engine::GameObject> effect = fx;
    fx->SetActive(true);
    co_await engine::WaitForSeconds(waithalf);
    row = Row(i);
    if (row && !row->collectSymbolId.empty()) StartCoroutine(CollectEffect(marker, marker, row->collectSymbolId[0]));
    co_await engine::WaitForSeconds(waithalf);
    if (engine::GameObject* e = effect.get())
        if (engine::SpawnPool* p = home.get()) p->Despawn(e);
}

// ----- Registration -----

void RegisterPlot_Common(engine::ComponentRegistry& r) {
    using C = Plot_Common;
    r.Register<C>("Plot_Common", [](engine::ComponentBuilder<C>& b) {
        b.Field("st1", &C::st1)
            .Field("st2", &C::st2)
            .Field("plotData", &C::plotData)
            .Field("bonusLetters", &C::bonusLetters)
            .Field("bonusLevel", &C::bonusLevel)
            .Field("customBonusGame", &C::customBonusGame)
            .Method("SocialSendAction", &C::SocialSendAction);
    });
}

} // namespace Tarvo::StageScene::Play
