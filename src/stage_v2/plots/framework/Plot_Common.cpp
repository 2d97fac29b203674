#include "stage_v2/plots/framework/Plot_Common.h"

#include <algorithm>
#include <utility>

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/scene/UtilAnimator.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/tween/Tweens.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_kernel/plots/PlotCountUps.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

const int Plot_Common::appearHash = engine::Animator::StringToHash("appear");
const int Plot_Common::moveHash = engine::Animator::StringToHash("move");

namespace {

using Dir = PlotData::EnumDirection;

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
    completeHash = engine::Animator::StringToHash("complete");
    if (StageSceneData* sd = sData.get(); sd && noBonusFs) sd->optNoBonusFs = true;
    if (Lib::GlobalData* gd = gData.get()) waitcollect = gd->reel.gatherSymbolTi;

    for (PlotData& row : plotData) {
        if (row.plotCheck == EnumPlotCheck::Hit) row.hitSlots.clear();
        if (row.plotCheck == EnumPlotCheck::Collect) {
            row.slots.assign(row.collectSymbolId.size(), nullptr);
            for (int id : row.collectSymbolId)
                if (std::find(collectSymbolId.begin(), collectSymbolId.end(), id) == collectSymbolId.end())
                    collectSymbolId.push_back(id);
            RegisterCollectIds();
        }
        if (row.plotAction == EnumPlotAction::Gauge || row.plotAction == EnumPlotAction::GaugeEx) SetUpGauge(row);
        if (row.plotAction == EnumPlotAction::CoinSave) {
            if (engine::Text* t = row.saveCoinText.get()) t->SetText(Lib::UtilString::MoneyFormat(row.currentCoin));
        }
        if (row.plotAction == EnumPlotAction::Move) SetUpMover(row);
    }

    customPlot = gameObject() ? gameObject()->GetComponent<Plot_Base>() : nullptr;
    maxBonusLevel = static_cast<int>(bonusLetters.size());
    for (const Listener& l : kListeners) EventBag::AddListening(l.event, this, l.handler);
    listening_ = true;
    if (Plot_Base* script = customPlot.get()) script->InitPlot(*this);
}

void Plot_Common::RegisterCollectIds() { StageKernel::RegisterCollectSymbols(sData.get(), collectSymbolId); }

void Plot_Common::Start() {
    for (PlotData& row : plotData)
        if (Bonus::BonusGame* g = row.targetBonusGame.get()) g->SetEnabled(false);
    if (StageSceneData* sd = sData.get(); sd && sd->plotString.empty()) StartCoroutine(GameStart());
}

void Plot_Common::OnDestroy() {
    if (isquitting || !listening_) return;
    for (const Listener& l : kListeners) EventBag::RemoveListening(l.event, this, l.handler);
    listening_ = false;
}

// ----- Intro -----

engine::Routine Plot_Common::GameStart() {
    if (st1) {
        if (Plot_Base* script = customPlot.get()) {
            script->StartCoroutine(script->PlotStart());
            co_return;
        }
    }
    if (!st2) co_return;
    co_await engine::WaitForSeconds(waithalf);
    co_await Lib::UtilRoutine::WaitPopup();
    engine::Animator* a = st2.get();
    if (!a) co_return;
    if (Lib::UtilAnimator::HasParameter(a, appearHash)) a->SetTrigger(appearHash);
    else a->Play(appearHash);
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

void Plot_Common::SaveLocal() { EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); }

void Plot_Common::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->stateSeams.progressAdd) sd->stateSeams.progressAdd(share);
}

void Plot_Common::BonusLevelUp() {
    ++bonusLevel;
    if (bonusIdx + 1 < static_cast<int>(bonusLetters.size())) ++bonusIdx;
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
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    SocialData record;
    if (!socialPool.empty()) {
        record = socialPool.front();
        socialPool.pop_front();
    }
    record.wTime = engine::Clock::UnixSeconds();
    record.wSpin = wSpinCount;
    wSpinCount = 0;
    Lib::SocialPacket packet;
    if (!socialPacketPool.empty()) {
        packet = std::move(socialPacketPool.front());
        socialPacketPool.pop_front();
    }
    packet.ti = record.wTime;
    Json j = Json::object();
    j["wTime"] = record.wTime;
    j["wSpin"] = record.wSpin;
    packet.str = j.dump();
    gd->socialSends.push_back(std::move(packet));
    socialPool.push_back(record);
}

void Plot_Common::SocialSendAction() {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    for (Lib::SocialPacket& p : gd->socialSends) socialPacketPool.push_back(std::move(p));
    gd->socialSends.clear();
}

void Plot_Common::PlotAction_Social(engine::Ref<engine::Transform> socialTrans) {
    StartCoroutine(SocialRoutine(std::move(socialTrans)));
}

engine::Routine Plot_Common::SocialRoutine(engine::Ref<engine::Transform> socialTrans) {
    PlotData* first = Row(0);
    if (engine::SpawnPool* pool = engine::PoolManager::Get(effectPoolName); pool && socialTrans) {
        const std::string name = pool->HasTemplate("social") ? "social" : "collect";
        engine::GameObject* fx = pool->Spawn(name, socialTrans->gameObject());
        if (fx) {
            engine::Ref<engine::GameObject> effect = fx;
            fx->SetActive(true);
            fx->transform()->SetPosition(socialTrans->position());
            const engine::Vector3 scale = fx->transform()->localScale();
            if (first && first->moveTrans)
                engine::Tweens::Move(fx->transform(), first->moveTrans->position(), waitcollect);
            engine::Tweens::Scale(fx->transform(), 0.1f, waitcollect);
            co_await engine::WaitForSeconds(waitcollect);
            if (engine::GameObject* e = effect.get()) {
                e->transform()->SetLocalScale(scale);
                pool->Despawn(e);
            }
        }
    }
    first = Row(0);
    if (!first) co_return;
    ++first->socialCnt;
    RunAction(0, true);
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
            .Field("bonusIdx", &C::bonusIdx)
            .Field("isRestart", &C::isRestart)
            .Field("customBonusGame", &C::customBonusGame)
            .Field("levelInitState", &C::levelInitState)
            .Field("noBonusFs", &C::noBonusFs)
            .Method("SocialSendAction", &C::SocialSendAction);
    });
}

} // namespace Tarvo::StageScene_v2::Play
