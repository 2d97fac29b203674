#include "stage_v1/plots/stage500/Plot_Don.h"

#include <gtest/gtest.h>

#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

// The multi-bonus controller as the plot sees it. Like the stage's controller it also hears the save and
// the tuning itself, from the moment it comes up, and records who called ("own" or "plot").
class FakeController : public engine::Component, public DonController {
public:
    void Ev_ExportPlot() override { log->push_back(std::string(by) + ":export"); }
    void SetExternalData() override { log->push_back(std::string(by) + ":tuning"); }
    void OwnExport() {
        by = "own";
        Ev_ExportPlot();
        by = "plot";
    }
    void OwnTuning() {
        by = "own";
        SetExternalData();
        by = "plot";
    }
    void Listen() {
        EventBag::AddListening(EnumEvent::Ev_ExportPlot, this, &FakeController::OwnExport);
        EventBag::AddListening(EnumEvent::Ev_ExternalBonus, this, &FakeController::OwnTuning);
    }
    std::vector<std::string>* log = nullptr;
    const char* by = "plot";
};

class Plot_DonTest : public PlotHubFixture {
protected:
    Plot_DonTest() {
        sd->gameId = 500;
        sd->lockedReel = {false, true, false, false, false};
        controller = engine::GameObject::Create("MultiBonus")->AddComponent<FakeController>();
        controller->log = &events;
    }
    void Up() {
        plot = engine::GameObject::Create("Plot")->AddComponent<Plot_Don>();
        plot->controller = controller;
    }
    void Import(const std::string& text) {
        sd->plotString = text;
        progress = 0;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    }
    FakeController* controller = nullptr;
    engine::Ref<Plot_Don> plot;
};

TEST_F(Plot_DonTest, ARestoreTakesTheSavedReelLocks) {
    Up();
    Import(R"({"lockstate":[true,false,false,false,true]})");
    EXPECT_EQ(sd->lockedReel, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_FLOAT_EQ(progress, 0.2f);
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
         R"({"bonusstate":1,"totalBonusMoney":500,"retriggerWinCount":0,"retriggerWinMax":2,"lastCoin":0,"hitBonus":false})",
         "not json", R"({"lockstate":[1,0,0,0,1]})", R"({"lockstate":true})"}) {
        SCOPED_TRACE(text);
        Import(text);
        EXPECT_EQ(sd->lockedReel, (std::vector<bool>{false, true, false, false, false}));
        EXPECT_FLOAT_EQ(progress, 0.2f);
    }
    EXPECT_TRUE(events.empty()) << "the controller restores itself";
}

// Each save and each tuning reaches the controller twice, in the order the two subscribed.
TEST_F(Plot_DonTest, SavesAndTuningReachTheControllerTwiceInSubscriptionOrder) {
    controller->Listen();
    Up();
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    EXPECT_EQ(events, (std::vector<std::string>{"own:export", "plot:export", "own:tuning", "plot:tuning"}));
    EXPECT_EQ(Heard("act:16004:0") + Heard("act:16005:0"), 0) << "the plot sends no act";
}

TEST_F(Plot_DonTest, WithoutItsControllerTheSaveAndTuningDoNothing) {
    Up();
    plot->controller = nullptr;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
