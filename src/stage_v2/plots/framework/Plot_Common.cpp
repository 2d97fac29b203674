#include "stage_v2/plots/framework/Plot_Common.h"

#include <algorithm>
#include <utility>

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/scene/UtilAnimator.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

const int Plot_Common::appearHash = engine::Animator::StringToHash("appear");
const int Plot_Common::moveHash = engine::Animator::StringToHash("move");

// ----- Set-up and tear-down -----

void Plot_Common::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    completeHash = engine::Animator::StringToHash("complete");
    if (StageSceneData* sd = sData.get(); sd && noBonusFs) sd->optNoBonusFs = true;
    SetUpRows();
    for (PlotData& row : plotData) {
        if (row.plotCheck == EnumPlotCheck::Hit) row.hitSlots.clear();
        if (row.plotAction == EnumPlotAction::CoinSave) {
            if (engine::Text* t = row.saveCoinText.get()) t->SetText(Lib::UtilString::MoneyFormat(row.currentCoin));
        }
    }
    Attach();
    if (Plot_Base* script = customPlot.get()) script->InitPlot(*this);
}

// ----- Intro -----

engine::Routine Plot_Common::GameStart() {
    if (StartScriptIntro()) co_return;
    if (!st2) co_return;
    co_await engine::WaitForSeconds(waithalf);
    co_await Lib::UtilRoutine::WaitPopup();
    engine::Animator* a = st2.get();
    if (!a) co_return;
    if (Lib::UtilAnimator::HasParameter(a, appearHash)) a->SetTrigger(appearHash);
    else a->Play(appearHash);
}

// ----- Small helpers -----

void Plot_Common::SaveLocal() { EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); }

void Plot_Common::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->stateSeams.progressAdd) sd->stateSeams.progressAdd(share);
}

void Plot_Common::BonusLevelUp() {
    ++bonusLevel;
    if (bonusIdx + 1 < static_cast<int>(bonusLetters.size())) ++bonusIdx;
}

// ----- Social records -----

void Plot_Common::SocialCheck() {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    const SocialData record = NextSocialRecord();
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
