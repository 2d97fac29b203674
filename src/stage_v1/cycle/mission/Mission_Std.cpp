#include "stage_v1/cycle/mission/Mission_Std.h"

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/json/JsonReader.h"
#include "core/text/TextFormat.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;

void Mission_Std::Awake() {
    sData = StageSceneData::Instance();
    EventBag::AddListening(EnumEvent::EvMs_Step1, this, &Mission_Std::OnStepEvent);
    EventBag::AddListening(EnumEvent::EvMs_Alert, this, &Mission_Std::OnStepEvent);
    EventBag::AddListening(EnumEvent::EvMs_Step2, this, &Mission_Std::Step2);
}

void Mission_Std::Init() {
    auto read = Lib::JsonReader::ReadJson<JsonMission>(jsonMissionData, "mission list");
    if (!read) {
        Lib::ReportError("mission board: the mission list does not read");
        return;
    }
    msJson = *read;
    if (!sData) return;
    sData->msJson = msJson;
    if (const MissionList* m = Current()) {
        sData->msType = m->type;
        sData->msTypeState = m->state;
    }
}

MissionList* Mission_Std::Current() {
    if (msJson.msPos < 0 || static_cast<std::size_t>(msJson.msPos) >= msJson.msList.size()) return nullptr;
    return &msJson.msList[static_cast<std::size_t>(msJson.msPos)];
}

void Mission_Std::OnStepEvent() {
    if (!sData || !sData->msFlag) return;
    Step1();
    sData->msFlag = false;
}

void Mission_Std::Step1() {
    const int priceAdd = sData ? sData->msPriceAdd : 0;
    const int currentAdd = sData ? sData->msCurrentAdd : 0;
    tablePricePre = static_cast<float>(msJson.msPrice);
    msJson.msPrice += priceAdd;
    MissionList* m = Current();
    if (!m) {
        Lib::ReportError("mission board: no mission at " + std::to_string(msJson.msPos));
        return;
    }
    currentPre = static_cast<float>(m->current);
    currentSum = static_cast<float>(m->current + currentAdd);
    // A step past the goal stores the goal.
    m->current = currentSum >= static_cast<float>(m->goal) ? m->goal : m->current + currentAdd;
    if (boardCor_) StopCoroutine(boardCor_);
    if (priceCor_) StopCoroutine(priceCor_);
    boardCor_ = StartCoroutine(CoBoardTxt());
    priceCor_ = StartCoroutine(CoTablePrice());
}

engine::Routine Mission_Std::CoBoardTxt() {
    const MissionList* m = Current();
    if (!m) co_return;
    const std::string txt = m->txt;
    const int goal = m->goal;
    float t = 0;
    while (t < kCountTime) {
        const float dt = engine::Time::deltaTime();
        t += dt;
        currentPre += currentPre * dt * 0.1f;
        if (engine::Text* x = txtBoardGoalMent.get()) x->SetText(Lib::TextFormat::Format(txt, currentPre));
        co_await engine::NextFrame{};
    }
    if (engine::Text* x = txtBoardGoalMent.get()) x->SetText(Lib::TextFormat::Format(txt, goal));
    co_await engine::NextFrame{};
    EventBag::Trigger(EnumEvent::EvMs_Step2);
}

engine::Routine Mission_Std::CoTablePrice() {
    constexpr const char* kFormat = "M {0:0,0} + T 1";
    float t = 0;
    while (t < kCountTime) {
        const float dt = engine::Time::deltaTime();
        t += dt;
        tablePricePre += tablePricePre * dt * 0.1f;
        if (engine::Text* x = txtTableReward.get()) x->SetText(Lib::TextFormat::Format(kFormat, tablePricePre));
        co_await engine::NextFrame{};
    }
    if (engine::Text* x = txtTableReward.get()) x->SetText(Lib::TextFormat::Format(kFormat, msJson.msPrice));
}

void Mission_Std::Step2() {
    const MissionList* m = Current();
    if (!m) return;
    const bool last = static_cast<std::size_t>(msJson.msPos) + 1 >= msJson.msList.size();
    if (currentSum >= static_cast<float>(m->goal) && !last) ++msJson.msPos;
}

engine::Routine Mission_Std::CoTableView() {
    bTableView = true;
    float t = 0;
    while (t < tableVeiwTime) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    bTableView = false;
}

void RegisterMission_Std(engine::ComponentRegistry& r) {
    r.Register<Mission_Std>("v1:Mission_Std", [](engine::ComponentBuilder<Mission_Std>& b) {
        using M = Mission_Std;
        b.Field("jsonMissionData", &M::jsonMissionData)
            .Field("txtBoardGoalMent", &M::txtBoardGoalMent)
            .Field("txtTableReward", &M::txtTableReward)
            .Field("tableVeiwTime", &M::tableVeiwTime)
            .Field("msTable", &M::msTable)
            .Field("imgTableStep", &M::imgTableStep)
            .Field("imgBoardIcons", &M::imgBoardIcons)
            .Field("imgBoardIcon", &M::imgBoardIcon)
            .Field("imgBoardIconFirst", &M::imgBoardIconFirst)
            .Field("imgBoardIconSecond", &M::imgBoardIconSecond)
            .Method("Click_Mission_Table", &M::Click_Mission_Table)
            .Method("Click_Mission_Board", &M::Click_Mission_Board);
    });
}

} // namespace Tarvo::StageScene::Play
