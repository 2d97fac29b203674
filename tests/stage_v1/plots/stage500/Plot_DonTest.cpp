#include "stage_v1/plots/stage500/Plot_Don.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "stage_v1/bonus/BonusFixture.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Bonus::MultiBonusController;
using Lib::EnumEvent;
using Lib::EventBag;
using Json = nlohmann::ordered_json;
using SS = Lib::EnumStageSceneState;
using State = MultiBonusController::BonusState;

// The stage-500 hub with its real multi-bonus controller, made with the scene before the plot (so it
// subscribed first), its object switched off as it is until a bonus starts.
class Plot_DonTest : public Bonus::testing::BonusFixture {
protected:
    Plot_DonTest() {
        MultiBonusController::results().clear();
        MultiBonusController::retriggerWinMax() = 0;
        gd().userStageData[kStage].rClass[0]->sAdd = Lib::StageAdd{Lib::StageAdd500{}};
        sd->reelCount = 5;
        sd->lockedReel = {false, true, false, false, false};
        sd->seams.progressAdd = [this](float share) { progress += share; };
        engine::GameObject* go = engine::GameObject::Create("MultiBonus");
        controller = go->AddComponent<MultiBonusController>();
        e.RunFrames(2); // its first frame sets it up and switches it off
    }
    void Up(bool withController = true) {
        plot = engine::GameObject::Create("Plot")->AddComponent<Plot_Don>();
        if (withController) plot->controller = controller;
    }
    void Import(const std::string& text) {
        sd->plotString = text;
        progress = 0;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    }
    // The controller no longer hears the event itself: only the plot's call reaches it.
    void Deafen(EnumEvent ev, void (MultiBonusController::*handler)()) {
        EventBag::RemoveListening(ev, controller.get(), handler);
    }
    Lib::StageAdd500& Add() { return std::get<Lib::StageAdd500>(*gd().userStageData[kStage].rClass[0]->sAdd); }
    [[nodiscard]] Json Plot() const { return Lib::JsonText::Parse(sd->plotString); }

    engine::Ref<MultiBonusController> controller;
    engine::Ref<Plot_Don> plot;
    float progress = 0;
};

TEST_F(Plot_DonTest, ARestoreTakesTheSavedReelLocksWhileTheControllerTakesItsBonus) {
    Up();
    Import(R"({"bonusstate":1,"totalBonusMoney":800,"retriggerWinCount":1,"retriggerWinMax":2,"lastCoin":0,
        "hitBonus":false,"lockstate":[true,false,false,false,true]})");
    EXPECT_EQ(sd->lockedReel, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(controller->bonusState, State::Wheel) << "the controller restores itself from the same text";
    EXPECT_EQ(controller->totalBonusMoney, 800);
    EXPECT_TRUE(controller->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(progress, 0.2f + 0.4f); // the plot's share and the controller's
    // A table of another length than the reels is kept as it stands.
    Import(R"({"lockstate":[true,true]})");
    EXPECT_EQ(sd->lockedReel, (std::vector<bool>{true, true}));
}

// The controller's own save carries no locks; an empty, unreadable or wrongly typed text keeps them too.
TEST_F(Plot_DonTest, ARestoreWithoutLocksKeepsTheReelsAsTheyAre) {
    Up();
    for (
        const char* text :
        {"",
         R"({"bonusstate":0,"totalBonusMoney":0,"retriggerWinCount":0,"retriggerWinMax":0,"lastCoin":0,"hitBonus":false})",
         "not json", R"({"lockstate":[1,0,0,0,1]})", R"({"lockstate":true})"}) {
        SCOPED_TRACE(text);
        Import(text);
        EXPECT_EQ(sd->lockedReel, (std::vector<bool>{false, true, false, false, false}));
        EXPECT_GE(progress, 0.2f);
    }
    EXPECT_TRUE(acts.empty()) << "no bonus was pending: nothing is asked of the server";
}

// A save made in the bonus-game state before the controller recorded its bonus: the first export records
// the wheel and writes "bonusstate" 0, the second writes 1 and drops the free-spin and pick-game records
// that the wheel's restore must not resume. Only both calls together (its own and the plot's) get there.
TEST_F(Plot_DonTest, ASaveAtTheBonusHitNeedsBothExports) {
    struct Case {
        const char* name;
        bool plot, own;
        int savedState;
        bool recordsKept;
    };
    for (const Case& c : std::vector<Case>{{"plot and own", true, true, 1, false},
                                           {"own alone", false, true, 0, true},
                                           {"plot alone", true, false, 0, true}}) {
        SCOPED_TRACE(c.name);
        controller->bonusState = State::None;
        sd->stageSceneState = SS::Es_Play | SS::Es_BonusGame | SS::Es_Auto;
        sd->suState.state = 2; // the bonus feature's mark of the bonus just hit
        sd->fsState.emplace();
        sd->bonusSaveState.emplace();
        if (c.plot) Up();
        if (!c.own) Deafen(EnumEvent::Ev_ExportPlot, &MultiBonusController::Ev_ExportPlot);
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
        ASSERT_FALSE(sd->plotString.empty());
        EXPECT_EQ(Plot()["bonusstate"], c.savedState);
        EXPECT_EQ(controller->bonusState, State::Wheel);
        EXPECT_EQ(sd->fsState.has_value(), c.recordsKept);
        EXPECT_EQ(sd->bonusSaveState.has_value(), c.recordsKept);
        if (!c.recordsKept) EXPECT_EQ(sd->stageSceneState, SS::Es_Spinbar | SS::Es_BonusGame | SS::Es_Auto);
        // Back to one stage: no plot, the controller hearing its own save again.
        if (plot) e.Destroy(plot->gameObject());
        e.RunFrames(1);
        if (!c.own)
            EventBag::AddListening(EnumEvent::Ev_ExportPlot, controller.get(), &MultiBonusController::Ev_ExportPlot);
    }
    EXPECT_TRUE(acts.empty()) << "a save sends no act";
}

// The tuning reaches the controller through the plot as well: with its own subscription gone, the plot's
// call alone tunes the wheel, the retrigger bag and the forced free spins; twice over it tunes the same.
TEST_F(Plot_DonTest, TheStageTuningReachesTheControllerThroughThePlot) {
    sd->bonusExternalString = R"({"wCoin":{"a":[1.5,3],"v":[2]},"wCoinSlotPos":{"a":[1,0],"v":[2]},
        "rtSelCnt":{"a":[2,1],"v":[2]},"rtFailCoin":2.5})";
    sd->plotFervoExternalString = R"({"nForceFs":{"a":[4,4],"v":[2]},"nTbm":{"a":[900],"v":[1]}})";
    sd->nStep = 0;
    controller->wheelCoinRatio = {9};
    controller->rtFailCoin = 7;
    sd->maxSerialNoFS = 11;
    for (bool own : {false, true}) {
        SCOPED_TRACE(own ? "own and plot" : "plot alone");
        if (!plot) Up();
        if (!own) Deafen(EnumEvent::Ev_ExternalBonus, &MultiBonusController::SetExternalData);
        else
            EventBag::AddListening(EnumEvent::Ev_ExternalBonus, controller.get(),
                                   &MultiBonusController::SetExternalData);
        Add().rtSelCnt = {0, 0};
        EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
        EXPECT_EQ(controller->wheelCoinRatio, (std::vector<float>{1.5f, 3}));
        EXPECT_EQ(controller->wCoinSlotPos, (std::vector<int>{1, 0}));
        EXPECT_FLOAT_EQ(controller->rtFailCoin, 2.5f);
        EXPECT_EQ(Add().rtSelCnt, (std::vector<int>{2, 1})); // a bag with nothing left takes the tuning's
        EXPECT_EQ(sd->maxSerialNoFS, 4);
        EXPECT_EQ(sd->nTbm, (std::vector<int>{900}));
    }
}

TEST_F(Plot_DonTest, WithoutItsControllerThePlotForwardsNothing) {
    Up(false);
    Deafen(EnumEvent::Ev_ExportPlot, &MultiBonusController::Ev_ExportPlot);
    Deafen(EnumEvent::Ev_ExternalBonus, &MultiBonusController::SetExternalData);
    sd->stageSceneState = SS::Es_BonusGame;
    sd->bonusExternalString = R"({"wCoin":{"a":[1.5,3],"v":[2]}})";
    controller->wheelCoinRatio = {9};
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    EXPECT_TRUE(sd->plotString.empty());
    EXPECT_EQ(controller->bonusState, State::None);
    EXPECT_EQ(controller->wheelCoinRatio, (std::vector<float>{9}));
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
