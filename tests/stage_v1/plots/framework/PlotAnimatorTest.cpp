#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

// A start animator ("appear"), a completion animator with or without the "complete" trigger, a mover's
// walk ("move") and a bonus presentation two seconds long.
constexpr const char* kWithTrigger = R"({"name": "Plot", "defaultState": "idle",
  "parameters": [{"name": "complete", "type": "trigger"}, {"name": "move", "type": "bool"}],
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "appear", "length": 1},
             {"name": "done", "length": 1}, {"name": "complete", "length": 1}],
  "transitions": [{"from": "idle", "to": "done", "conditions": [{"parameter": "complete", "mode": "trigger"}]}]})";
constexpr const char* kStatesOnly = R"({"name": "Plot", "defaultState": "idle",
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "appear", "length": 1},
             {"name": "complete", "length": 1}]})";
constexpr const char* kShow = R"({"name": "Show", "defaultState": "show", "states": [{"name": "show", "length": 2}]})";

class PlotAnimatorTest : public PlotFixture {
protected:
    engine::Animator* Animator(const char* json, const std::string& name) {
        auto parsed = engine::AnimatorController::Parse(json, name);
        EXPECT_TRUE(parsed.controller) << parsed.error;
        engine::Animator* a = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
        a->SetController(parsed.controller);
        return a;
    }
    static std::string State(const engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(PlotAnimatorTest, AFreshPlotWithoutAStartScriptPlaysItsAppearState) {
    plot->st2 = Animator(kStatesOnly, "start");
    Up();
    e.RunFrames(2);
    EXPECT_EQ(State(plot->st2.get()), "appear");
}

class PlotCompletionAnimatorTest : public PlotAnimatorTest, public ::testing::WithParamInterface<bool> {};

// The completion animator: its "complete" trigger where it has one, else its "complete" state.
TEST_P(PlotCompletionAnimatorTest, ACompletionFiresTheCompleteTriggerOrPlaysTheCompleteState) {
    const bool trigger = GetParam();
    plot->plotData.push_back(GaugeRow({7}, 100, 2));
    plot->plotData.back().plotComplete = EnumPlotComplete::Bonus;
    plot->plotData.back().mc2 = Animator(trigger ? kWithTrigger : kStatesOnly, "complete");
    Up();
    Collect(7, 1);
    PlotSpin();
    e.RunFor(3);
    EXPECT_FALSE(RowAt(0).isBonus) << "half full";
    EXPECT_EQ(State(RowAt(0).mc2.get()), "idle");
    PlotSpin();
    e.RunFor(3);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_EQ(State(RowAt(0).mc2.get()), trigger ? "done" : "complete");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlotCompletionAnimatorTest, ::testing::Bool());

TEST_F(PlotAnimatorTest, AWalkingMarkerHoldsItsMoveFlagOnlyWhileItWalks) {
    PlotData row = MoveRow({7}, Mover("hero"), 0, 1, 10);
    row.ma2 = Animator(kWithTrigger, "walk");
    plot->plotData.push_back(row);
    Up();
    Collect(7, 1);
    PlotSpin();
    e.RunFrames(2);
    EXPECT_TRUE(RowAt(0).ma2->GetBool("move"));
    e.RunFor(1.5);
    EXPECT_FALSE(RowAt(0).ma2->GetBool("move"));
    EXPECT_FALSE(RowAt(0).moveCor);
}

// A restart row's letter: lit at once; the row goes back to its start only once its bonus presentation
// has played its state's length.
TEST_F(PlotAnimatorTest, TheLetterRoutineWaitsForTheBonusPresentation) {
    plot->plotData.push_back(GaugeRow({7}, 100, 2));
    plot->plotData.back().plotComplete = EnumPlotComplete::Restart;
    engine::Animator* show = Animator(kShow, "show");
    show->gameObject()->SetActive(false);
    plot->plotData.back().mb2 = show;
    Letters(3);
    Up();
    Collect(7, 2);
    PlotSpin();
    e.RunFor(2.2); // the gauge fills at half a unit a second
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(show->gameObject()->activeSelf());
    EXPECT_NEAR(RowAt(0).gauge->size().x, 1.0f, 1e-6f) << "still full while the presentation plays";
    e.RunFor(2.2);
    EXPECT_EQ(RowAt(0).gauge->size().x, 0) << "put back after it";
    EXPECT_EQ(plot->bonusLevel, 1);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
