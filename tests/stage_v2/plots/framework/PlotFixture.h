#pragma once
// A stage hub with a 5x3 window, three paylines (middle, top, bottom rows), wild id 1, the spin bar
// shown and the stage playing, and a plot object built in code: its rows are added by the test before
// the object comes up. The in-app server is stood in for by a listener of EvNet_Send that records the
// act numbers; the watchdog calls are recorded.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/cycle/engine/EngineFixture.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/cell/SlotAction.h"

namespace Tarvo::StageScene_v2::Play::testing {

using Lib::EnumEvent;
using Lib::EventBag;
using Dir = PlotData::EnumDirection;
using Change = PlotData::EnumGaugeChange;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

// A stage script that records every hook call as "hook:row" and answers what the test sets.
class PlotTestScript : public Plot_Base {
public:
    void InitPlot(Plot_Common& commonplot) override {
        common = &commonplot;
        calls.push_back("InitPlot");
    }
    void PlotCheck_Custom(PlotData& data) override { calls.push_back("check:" + std::to_string(Index(data))); }
    void PlotAction_Custom(PlotData& data) override { calls.push_back("action:" + std::to_string(Index(data))); }
    void PlotAction_MidAction(PlotData& data) override { calls.push_back("mid:" + std::to_string(Index(data))); }
    bool PlotCondition_Custom() override { return condition; }
    void SetExternal() override { calls.push_back("external"); }
    Json Export() override { return custom; }
    void Import(const Json& token) override {
        imported = token;
        calls.push_back("import");
    }
    engine::Routine ImportCor() override {
        calls.push_back("importCor");
        co_return;
    }
    bool IsInitState() override { return initState; }
    bool ResetPlot() override {
        calls.push_back("reset");
        return resetAnswer;
    }
    engine::Routine PlotStart() override {
        calls.push_back("start");
        co_return;
    }
    engine::Routine MoveAction(PlotData& data, int val) override {
        calls.push_back("move:" + std::to_string(Index(data)) + ":" + std::to_string(val));
        co_return;
    }
    engine::Routine MoveComplete(PlotData& data) override {
        calls.push_back("complete:" + std::to_string(Index(data)));
        if (markOnComplete) data.isBonus = true;
        co_await engine::WaitForSeconds(completeTime);
    }
    engine::Routine MoveBonus(PlotData& data) override {
        calls.push_back("bonus:" + std::to_string(Index(data)));
        co_return;
    }
    engine::Routine CollectAction(PlotData& data) override {
        calls.push_back("collect:" + std::to_string(Index(data)));
        co_return;
    }

    [[nodiscard]] int Index(const PlotData& data) const {
        if (!common) return -1;
        for (std::size_t i = 0; i < common->plotData.size(); ++i)
            if (&common->plotData[i] == &data) return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    Plot_Common* common = nullptr;
    std::vector<std::string> calls;
    bool condition = false, initState = true, resetAnswer = true, markOnComplete = false;
    float completeTime = 0;
    Json custom;
    Json imported;
};

class PlotFixture : public StageScene_v2::testing::StageHubFixture {
protected:
    PlotFixture() {
        Lib::InstallErrorChannel(watch_);
        gd().usr.uInfo.lev = 12;
        gd().reel.gatherSymbolTi = 0.3f;
        sd->reelCount = 5;
        sd->enumStageState = SS::Es_Play;
        sd->spinbarState = EnumSpinbarState::Es_Show;
        sd->jsonRule_Symbol.wildId = {1};
        sd->jsonRule_Line.lineNS = {Line({1, 1, 1, 1, 1}), Line({0, 0, 0, 0, 0}), Line({2, 2, 2, 2, 2})};
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        sd->payRate = {0.5f, 0.7f};
        sd->uLocClass = &locClass;
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] { acts.push_back(gd().actID); });
        plotObject = engine::GameObject::Create("Plot");
        plotObject->SetActive(false);
        plot = plotObject->AddComponent<Plot_Common>();
    }

    // The stage script on the plot's object (before the object comes up).
    PlotTestScript* Script() {
        script = plotObject->AddComponent<PlotTestScript>();
        return script.get();
    }

    static Lib::IntArray2D Line(std::vector<int> slots) {
        Lib::IntArray2D l;
        l.col = std::move(slots);
        return l;
    }

    // A mover on the track, its local x at `x`.
    engine::SpriteRenderer* Mover(const std::string& name, float x = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetLocalPosition({x, 1.5f, 0});
        return go->AddComponent<engine::SpriteRenderer>();
    }
    // A gauge bar whose full length is `pixels` / 100 along x (and 50 pixels high).
    engine::SpriteRenderer* GaugeBar(float pixels) {
        engine::SpriteRenderer* r = engine::GameObject::Create("gauge")->AddComponent<engine::SpriteRenderer>();
        engine::Sprite s;
        s.name = "bar";
        s.rect = {0, 0, pixels, 50};
        s.pixelsPerUnit = 100;
        r->SetSprite(s);
        r->SetSize({pixels / 100, 0.5f});
        return r;
    }
    PlotData MoveRow(std::vector<int> ids, engine::SpriteRenderer* mover, float start, float end, int max) {
        PlotData r;
        r.plotCheck = EnumPlotCheck::Collect;
        r.collectSymbolId = std::move(ids);
        r.plotAction = EnumPlotAction::Move;
        r.moveObject = mover;
        r.moveDirection = end >= start ? Dir::Right : Dir::Left;
        r.gaugeDirection = Dir::Right;
        r.startPos = start;
        r.endPos = end;
        r.collectMax = max;
        r.moveRate = 10;
        r.plotCondition = EnumPlotCondition::GaugeMax;
        return r;
    }
    PlotData GaugeRow(std::vector<int> ids, float pixels, int max, Change change = Change::Increase) {
        PlotData r;
        r.plotCheck = EnumPlotCheck::Collect;
        r.collectSymbolId = std::move(ids);
        r.plotAction = EnumPlotAction::Gauge;
        r.gauge = GaugeBar(pixels);
        r.gaugeDirection = Dir::Right;
        r.gaugeChangeType = change;
        r.collectMax = max;
        r.plotCondition = EnumPlotCondition::GaugeMax;
        return r;
    }

    // Brings the plot up (set-up, then its start once a frame ran).
    void Up() {
        plotObject->SetActive(true);
        e.RunFrames(1);
    }
    PlotData& RowAt(std::size_t i) { return plot->plotData[i]; }

    // The reel group's collect step for one spin: symbol id -> cells showing it.
    void Collect(int id, int cells) {
        auto& list = sd->resultCollectSlots[id];
        list.clear();
        for (int i = 0; i < cells; ++i) {
            engine::GameObject* go = engine::GameObject::Create("cell" + std::to_string(id) + "_" + std::to_string(i));
            cellObjects.push_back(go);
            list.emplace_back(go->AddComponent<SlotAction>());
        }
    }
    void ClearCollects() {
        for (auto& [id, list] : sd->resultCollectSlots) list.clear();
    }
    // The reel group's plot step.
    void PlotSpin() { EventBag::Invoke(EnumEvent::EvRgPl_Action); }

    // A pick-bonus game on its own object; as in a scene, it comes up and switches its object off.
    Bonus::BonusGame* Game(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<Bonus::BonusGame>();
    }

    Lib::StageLocClass locClass;
    std::shared_ptr<StageScene_v2::testing::WatchChannel> watch_ =
        std::make_shared<StageScene_v2::testing::WatchChannel>();
    engine::GameObject* plotObject = nullptr;
    engine::Ref<Plot_Common> plot;
    engine::Ref<PlotTestScript> script;
    std::vector<int> acts;
    std::vector<engine::Ref<engine::GameObject>> cellObjects;
};

} // namespace Tarvo::StageScene_v2::Play::testing
