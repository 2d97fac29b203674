#pragma once
// An engine-v1 stage hub with a 5x3 window, three paylines, wild id 1, the spin bar shown and the stage
// playing, and a plot object built in code: the test adds its rows before the object comes up. The acts
// sent and the events heard are recorded in one list, in the order they came.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play::testing {

using Lib::EnumEvent;
using Lib::EventBag;
using Dir = PlotData::EnumDirection;
using Change = PlotData::EnumGaugeChange;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

// A stage script that records its hook calls as "hook:row" and answers what the test sets.
class PlotTestScript : public Plot_Base {
public:
    void InitPlot(Plot_Common& commonplot) override {
        common = &commonplot;
        calls.push_back("InitPlot");
    }
    void PlotAction_Custom(PlotData& data) override {
        calls.push_back("action:" + std::to_string(Index(data)));
        hitsSeen.push_back(data.collectHits);
    }
    bool PlotCondition_Custom() override { return condition; }
    void SetExternal() override { calls.push_back("external"); }
    Json Export() override { return custom; }
    void Import(const Json& token) override {
        if (token.is_string() && token == "refuse") throw std::runtime_error("custom refused");
        imported = token;
        calls.push_back("import");
    }
    bool IsInitState() override { return initState; }
    void ResetPlot() override { calls.push_back("reset"); }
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
        co_return;
    }
    engine::Routine MoveBonus(PlotData& data) override {
        calls.push_back("bonus:" + std::to_string(Index(data)));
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
    std::vector<std::vector<int>> hitsSeen; // the row's line hits when its action ran
    bool condition = false, initState = true;
    Json custom;
    Json imported;
};

// A bonus game stand-in: the row's game is a scene component the plot shows, enables and disables.
class FakeBonusGame : public engine::Component {};

// The stage hub alone, with the loading gauge, the events heard and the acts sent recorded.
class PlotHubFixture : public Lib::testing::GlobalDataFixture {
protected:
    PlotHubFixture() {
        gd().reel.gatherSymbolTi = 0.3f;
        engine::GameObject* hub = engine::GameObject::Create("StageSceneData");
        sd = hub->AddComponent<StageSceneData>();
        // The hub's own start (its share of the loading) is over before the test begins.
        e.RunFrames(2);
        sd->gameId = 400;
        sd->reelCount = 5;
        sd->stageState = SS::Es_Play;
        sd->spinbarState = EnumSpinbarState::Es_Show;
        sd->jsonRule_Symbol.wildId = {1};
        sd->jsonRule_Line.lineNS = {Line({1, 1, 1, 1, 1}), Line({0, 0, 0, 0, 0}), Line({2, 2, 2, 2, 2})};
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        sd->payRate = {0.5f, 0.7f};
        sd->seams.progressAdd = [this](float share) { progress += share; };
        // The in-app server stand-in: every act as "act:<id>:<ty>", in order with the events heard.
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            events.push_back("act:" + std::to_string(gd().actID) + ":" + std::to_string(gd().ty));
        });
    }

    void Hear(EnumEvent ev, const std::string& name) {
        EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] int Heard(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    static Lib::IntArray2D Line(std::vector<int> slots) {
        Lib::IntArray2D l;
        l.col = std::move(slots);
        return l;
    }
    [[nodiscard]] bool Reported(const std::string& fragment) const {
        for (const auto& r : reports)
            if (r.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
    StageSceneData* sd = nullptr;
    std::vector<std::string> events;
    float progress = 0;
};

class PlotFixture : public PlotHubFixture {
protected:
    PlotFixture() {
        plotObject = engine::GameObject::Create("Plot");
        plotObject->SetActive(false);
        plot = plotObject->AddComponent<Plot_Common>();
    }

    PlotTestScript* Script() {
        script = plotObject->AddComponent<PlotTestScript>();
        return script.get();
    }
    engine::SpriteRenderer* Mover(const std::string& name, float x = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetLocalPosition({x, 1.5f, 0});
        return go->AddComponent<engine::SpriteRenderer>();
    }
    // A gauge bar whose full length is `pixels` / 100 along x.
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
    FakeBonusGame* Game(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<FakeBonusGame>();
    }
    void Letters(int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* l = engine::GameObject::Create("letter" + std::to_string(i));
            l->SetActive(false);
            plot->bonusLetters.push_back(l);
        }
    }
    [[nodiscard]] std::vector<bool> Lit() const {
        std::vector<bool> out;
        for (const auto& l : plot->bonusLetters) out.push_back(l->activeSelf());
        return out;
    }
    void Up() {
        plotObject->SetActive(true);
        e.RunFrames(1);
    }
    PlotData& RowAt(std::size_t i) { return plot->plotData[i]; }
    // The reel group's collect step for one spin: symbol id -> cells showing it.
    void Collect(int id, int cells) {
        auto& list = sd->resultCollectSlots[id];
        list.clear();
        for (int i = 0; i < cells; ++i)
            list.emplace_back(engine::GameObject::Create("cell" + std::to_string(i))->AddComponent<FakeBonusGame>());
    }
    void PlotSpin() { EventBag::Invoke(EnumEvent::EvRgPl_Action); }
    engine::GameObject* plotObject = nullptr;
    engine::Ref<Plot_Common> plot;
    engine::Ref<PlotTestScript> script;
};

} // namespace Tarvo::StageScene::Play::testing
