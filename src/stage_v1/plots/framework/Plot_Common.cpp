#include "stage_v1/plots/framework/Plot_Common.h"

#include <algorithm>
#include <utility>

#include "core/events/EventBag.h"
#include "core/scene/UtilAnimator.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;

// ----- Set-up and tear-down -----

void Plot_Common::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    SetUpRows();
    Attach();
    if (Plot_Base* script = customPlot.get()) script->InitPlot(*this);
}

// ----- Start presentation -----

engine::Routine Plot_Common::GameStart() {
    if (StartScriptIntro()) co_return;
    if (engine::Animator* a = st2.get()) a->Play(engine::Animator::StringToHash("appear"));
}

// ----- Small helpers -----

void Plot_Common::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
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

// ----- Social records -----

void Plot_Common::SocialCheck() { socialRecord.push_back(NextSocialRecord()); }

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
    r.Register<C>("v1:Plot_Common", [](engine::ComponentBuilder<C>& b) {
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
