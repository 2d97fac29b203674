#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/settings/CustomLayout.h"
#include "core/settings/TutorialSetting.h"
#include "core/store/GlobalData.h"
#include "stage_v2/plots/stage100/Plot100Fixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;

class Plot100Test : public Plot100Fixture {
protected:
    // The level as the plot and the hub see it.
    void SetLevel(int level) {
        plot->bonusLevel = plot->bonusIdx = level;
        sd->bonusGameLevel = level;
    }
    [[nodiscard]] int Step() const {
        const Lib::UserStageClass* rc = sd->userStage->RoomClass(sd->stageClassLevel);
        return rc && rc->sExt ? rc->sExt->step : -99;
    }
};

TEST_F(Plot100Test, SetUpMeasuresTheTrackAndRegistersEveryPigSymbol) {
    Build();
    EXPECT_FLOAT_EQ(s100->wolfWidth, 0.5f);
    EXPECT_FLOAT_EQ(s100->pigWidth, 0.5f);
    EXPECT_FLOAT_EQ(s100->startPosition, 0.5f);
    EXPECT_FLOAT_EQ(s100->endPosition, 10.0f);
    EXPECT_FLOAT_EQ(s100->maxLength, 9.5f);
    EXPECT_EQ(plot->maxBonusLevel, 4);
    EXPECT_EQ(RowAt(1).collectSymbolId, std::vector<int>{3});
    for (int id : {2, 3, 4, 5}) EXPECT_EQ(sd->resultCollect.count(id), 1u) << id;
    EXPECT_EQ(s100->wolfPositionPref, "100_0_wolf");
    EXPECT_EQ(s100->plotPref, "100_0_plot");
    EXPECT_EQ(Step(), 0);
}

TEST_F(Plot100Test, TheLevelStartPutsThePigOnItsShareOfTheTrack) {
    Build();
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    Settle();
    // 0.5 + 0.5 + 20 % of 9.5.
    EXPECT_FLOAT_EQ(PigX(), 2.9f);
    EXPECT_FLOAT_EQ(RowAt(1).startPos, 2.9f);
    EXPECT_FLOAT_EQ(WolfX(), 0.0f);
    EXPECT_TRUE(s100->wolfTrans->gameObject()->activeSelf());
    EXPECT_FALSE(s100->isRewind);
    EXPECT_FLOAT_EQ(RowAt(0).movePerSymbol, 2.5f);
    EXPECT_FLOAT_EQ(RowAt(0).moveRate, 10.0f);
    EXPECT_FLOAT_EQ(RowAt(1).movePerSymbol, 2.0f);
    EXPECT_EQ(RowAt(0).selPer, std::vector<float>{0.1f});
    EXPECT_FLOAT_EQ(static_cast<float>(prefs().GetFloat("100_0_pig", 0)), 2.9f);
}

TEST_F(Plot100Test, TheWolfCatchesThePigWhereTheirPicturesMeet) {
    Build();
    Settle();
    PlacePig(5);
    // Caught at 5 - 0.5 - 0.5 = 4.
    PlaceWolf(3.99f);
    EXPECT_FALSE(s100->PlotCondition_Custom());
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_TRUE(acts.empty());
    PlaceWolf(4.0f);
    EXPECT_TRUE(s100->PlotCondition_Custom());
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_TRUE(HasFlag(sd->nextState, SS::Es_PlotStop));
    EXPECT_EQ(acts, std::vector<int>{Lib::kActSpinBatch});
    EXPECT_TRUE(s100->pigBlinkCor);
    EXPECT_EQ(Count("mission1"), 0);
    e.RunFrames(2);
    EXPECT_EQ(Count("mission1"), 1);
}

TEST_F(Plot100Test, MissionSignalsByLevelAndNoneAtTheBigBonus) {
    Build();
    Settle();
    PlacePig(5);
    PlaceWolf(6);
    const std::vector<std::pair<int, std::string>> cases = {{0, "mission1"}, {1, "mission2"}, {2, "mission3"}, {3, ""}};
    for (const auto& [level, mission] : cases) {
        events.clear();
        SetLevel(level);
        EXPECT_TRUE(s100->PlotCondition_Custom());
        e.RunFrames(2);
        for (const char* m : {"mission1", "mission2", "mission3"})
            EXPECT_EQ(Count(m), m == mission ? 1 : 0) << level << " " << m;
    }
}

TEST_F(Plot100Test, ACaughtPigStartsTheCatchSceneAndTheLevelsGame) {
    Build();
    Settle();
    Collect(2, 2); // the wolf heads for 0 + 2 x 2.5 x 1 = 5
    ClearCollects();
    Collect(2, 2);
    PlotSpin();
    ASSERT_TRUE(e.RunUntil([&] { return plot->isBonus; }, 2000));
    e.RunFrames(2);
    EXPECT_EQ(Count("actionBonus"), 1);
    // The engine's bonus action.
    acts.clear();
    sd->enumStageState |= SS::Es_BonusReady;
    sd->bonusAction |= EnumBonusAction::Es_Appear;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActSpinBatch, Lib::kActBonusSelect}));
    EXPECT_TRUE(HasFlag(gd().topState, Lib::EnumTopState::Es_Disable));
    EXPECT_TRUE(s100->catchAnim->gameObject()->activeSelf());
    EXPECT_FALSE(s100->spinButton->interactable());
    e.RunFrames(3);
    EXPECT_FALSE(s100->catchAnim->gameObject()->activeSelf());
    EXPECT_FALSE(HasFlag(gd().topState, Lib::EnumTopState::Es_Disable));
    EXPECT_FLOAT_EQ(sd->currentPayRate, 1.0f);
    EXPECT_EQ(sd->currentSelPer, std::vector<float>{0.1f});
    EXPECT_TRUE(game->enabled());
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_EQ(Count("startBonus"), 1);
    e.RunFor(1.1);
    EXPECT_FALSE(s100->wolfTrans->gameObject()->activeSelf());
    EXPECT_FALSE(s100->pigTrans->gameObject()->activeSelf());
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
}

TEST_F(Plot100Test, TheBigBonusLevelAsksForTheBigBonus) {
    Build();
    Settle();
    SetLevel(3);
    RowAt(0).isBonus = plot->isBonus = true;
    acts.clear();
    // Free spins in auto play keep the spin button as it is.
    sd->enumStageState = SS::Es_Play | SS::Es_FS | SS::Es_Auto;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_TRUE(s100->spinButton->interactable());
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActSpinBatch, Lib::kActBigBonusSelect}));
    e.RunFrames(3);
    EXPECT_FLOAT_EQ(sd->currentPayRate, 3.0f);
    EXPECT_EQ(sd->currentSelPer, std::vector<float>{0.4f});
}

// The wolf's step grows with each escape: wolfMove x wolfDiff ^ failcount, here from a saved state.
TEST_F(Plot100Test, EscapeStepFormulaByFailCount) {
    Build();
    Settle();
    struct Case {
        int level, failcount;
        float step;
    };
    for (const Case& c : std::vector<Case>{{1, 0, 2.4f},
                                           {1, 1, 2.4f * 1.1f},
                                           {1, 2, 2.4f * 1.1f * 1.1f},
                                           {3, 3, 2.2f * 1.5f * 1.5f * 1.5f},
                                           {0, 2, 2.5f}}) {
        plot->bonusLevel = c.level;
        s100->Import(Json{{"failcount", c.failcount}, {"bonusFailcount", 0}, {"isRewind", false}});
        EXPECT_NEAR(RowAt(0).movePerSymbol, c.step, 1e-5) << c.level << "/" << c.failcount;
        EXPECT_EQ(plot->bonusIdx, c.level);
        EXPECT_EQ(Step(), c.level);
    }
}

TEST_F(Plot100Test, ThePigReachingItsHouseEscapesAndTheWolfGrowsFaster) {
    Build();
    Settle();
    SetLevel(1);
    s100->failcount = 1;
    // The pig one step short of the house.
    PlacePig(9);
    RowAt(1).movePerSymbol = 2.1f;
    Collect(3, 1);
    PlotSpin();
    ASSERT_TRUE(e.RunUntil([&] { return s100->failcount == 2; }, 5000));
    EXPECT_TRUE(s100->isRewind);
    EXPECT_TRUE(plot->isRestart);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_EQ(gd().plotWav, 0);
    ASSERT_TRUE(e.RunUntil([&] { return !s100->isRewind; }, 5000));
    // Back to their starts: the wolf on the track's start, the pig on level 1's (30 %).
    EXPECT_LE(WolfX(), 0.0f);
    EXPECT_FLOAT_EQ(PigX(), 1.0f + 0.3f * 9.5f);
    EXPECT_FALSE(plot->isRestart);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_NEAR(RowAt(0).movePerSymbol, s100->currentWolfMove * 1.1f * 1.1f, 1e-5);
    EXPECT_EQ(s100->Export(), (Json{{"failcount", 2}, {"bonusFailcount", 0}, {"isRewind", false}}));
}

struct ResetCase {
    const char* name;
    int level;
    bool won;
    int next, bonusFailCount;
    std::vector<int> pigSymbols;
};

TEST_F(Plot100Test, ResetPlotAdvancesOnAWinAndAfterTheBigBonusElseKeepsTheLevel) {
    Build();
    Settle();
    const std::vector<ResetCase> cases = {
        {"won at 0", 0, true, 1, 0, {4}},
        {"lost at 1", 1, false, 1, 3, {4}},
        {"won at 2 into the big bonus", 2, true, 3, 0, {3, 4, 5}},
        {"lost big bonus", 3, false, 0, 0, {3}},
        {"won at 1", 1, true, 2, 0, {5}},
        {"won big bonus", 3, true, 0, 0, {3}},
    };
    for (const ResetCase& c : cases) {
        SetLevel(c.level);
        if (c.level == 3) s100->Import(Json{{"failcount", 0}}); // the big-bonus level collects every pig
        sd->bonusFailCount = 2;
        s100->failcount = 2;
        sd->bonusState = c.won ? EnumBonusState::Es_WinBonusGame : EnumBonusState::Es_None;
        sd->enumStageState |= SS::Es_PlotStop;
        EXPECT_TRUE(s100->ResetPlot()) << c.name;
        EXPECT_EQ(plot->bonusLevel, c.next) << c.name;
        EXPECT_EQ(plot->bonusIdx, c.next) << c.name;
        EXPECT_EQ(sd->bonusGameLevel, c.next) << c.name;
        EXPECT_EQ(Step(), c.next) << c.name;
        EXPECT_EQ(sd->bonusFailCount, c.bonusFailCount) << c.name;
        EXPECT_EQ(s100->failcount, c.next == c.level ? 2 : 0) << c.name;
        EXPECT_EQ(RowAt(1).collectSymbolId, c.pigSymbols) << c.name;
        EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop)) << c.name;
        if (c.next != c.level) {
            EXPECT_FLOAT_EQ(RowAt(0).movePerSymbol, s100->wolfMove[static_cast<std::size_t>(c.next)]) << c.name;
            EXPECT_FLOAT_EQ(RowAt(1).moveRate, s100->pigSpd[static_cast<std::size_t>(c.next)] * 0.1f) << c.name;
            EXPECT_EQ(RowAt(0).selPer, sd->selPer[static_cast<std::size_t>(c.next)]) << c.name;
        }
    }
}

TEST_F(Plot100Test, TheNStepModeEndsWhenItsStepsAreUsed) {
    Build();
    Settle();
    sd->nStep = 0;
    sd->subStep = 2;
    s100->stepWolfMove = {5, 6, 7, 8};
    s100->stepWolfSpd = {3, 3, 3, 3};
    SetLevel(0);
    sd->bonusState = EnumBonusState::Es_WinBonusGame;
    sd->bonusCnt = {2, 2};
    (void)s100->ResetPlot();
    EXPECT_EQ(sd->nStep, 1);
    EXPECT_FLOAT_EQ(RowAt(0).movePerSymbol, 6.0f);
    EXPECT_FLOAT_EQ(RowAt(0).moveRate, 0.3f);
    EXPECT_FLOAT_EQ(RowAt(1).movePerSymbol, s100->pigMove[1]);
    (void)s100->ResetPlot();
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
    EXPECT_TRUE(sd->bonusCnt.empty());
    EXPECT_FLOAT_EQ(RowAt(0).movePerSymbol, s100->wolfMove[2]);
}

TEST_F(Plot100Test, TuningKeysReplaceTheDefaultsWhereTheirWrapperIsValid) {
    Build();
    sd->plotExternalString = R"({"wolfDiff":{"a":[1,1.2,1.4,1.6],"v":[4]},"pigStart":{"a":[10,20],"v":[4]},)"
                             R"("wolf":{"move":{"a":[3,3,3,3],"v":[4]},"spd":{"a":[2,2,2,2],"v":[-1]}},)"
                             R"("pig":{"move":{"a":[1,1,1,1],"v":[4]}},"bonusCnt":{"a":[4,5,6,7],"v":[1]},"bigCnt":3})";
    sd->plotFervoExternalString = R"({"nTbm":{"a":[100,200,300]},"wolf":{"move":{"a":[9,9]}}})";
    sd->nStep = -1;
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(s100->wolfDiff, (std::vector<float>{1, 1.2f, 1.4f, 1.6f}));
    EXPECT_EQ(s100->pigStart, (std::vector<float>{20, 30, 35, 10})); // size 2 against 4: skipped
    EXPECT_EQ(s100->wolfMove, (std::vector<float>{3, 3, 3, 3}));
    EXPECT_EQ(s100->wolfSpd, (std::vector<float>{2, 2, 2, 2}));
    EXPECT_EQ(s100->pigMove, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(game->gameLevels[0]->maxCount, 4); // taken without the size check, three levels
    EXPECT_EQ(game->gameLevels[2]->maxCount, 6);
    EXPECT_EQ(game->bigBonusLevel->baseBigBonusCount, 3);
    EXPECT_TRUE(sd->nTbm.empty()); // outside the N-step mode
    EXPECT_TRUE(sd->plotExternalString.empty());
    EXPECT_TRUE(sd->plotFervoExternalString.empty());

    sd->nStep = 0;
    sd->plotFervoExternalString = R"({"nTbm":{"a":[100,200,300]},"bonusCnt":{"a":[1,2]},"bigCnt":4,)"
                                  R"("wolf":{"move":{"a":[9,9]},"spd":{"a":[4]}},"pig":{"spd":{"a":[5]}}})";
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(sd->nTbm, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(sd->subStep, 3);
    EXPECT_EQ(sd->bonusCnt, (std::vector<int>{1, 2}));
    EXPECT_EQ(sd->bigCnt, 4);
    EXPECT_EQ(s100->stepWolfMove, (std::vector<float>{9, 9}));
    EXPECT_EQ(s100->stepWolfSpd, std::vector<float>{4});
    EXPECT_EQ(s100->stepPigSpd, std::vector<float>{5});
}

TEST_F(Plot100Test, ARestoreDuringAStartSceneReplaysTheStart) {
    Build();
    Settle();
    SetLevel(1);
    PlaceWolf(3);
    PlacePig(7);
    s100->isRewind = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string text = sd->plotString;
    EXPECT_NE(text.find(R"("custom":{"failcount":0,"bonusFailcount":0,"isRewind":true})"), std::string::npos);
    // Back in the stage later: the characters go to their starts and the start scene plays again.
    s100->isRewind = false;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(WolfX(), 0.0f);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop)); // the start scene runs
    Settle();
    EXPECT_FLOAT_EQ(PigX(), 1.0f + 0.3f * 9.5f);
}

// The script's part written straight into the saved text is its record's tree, byte for byte.
TEST_F(Plot100Test, TheSavedPartIsTheExportsCompactText) {
    Build();
    Settle();
    struct Case {
        int failcount, bonusFailCount;
        bool rewind;
    };
    for (const Case& c : {Case{0, 0, false}, Case{3, 12, true}, Case{2147483647, -1, false}}) {
        s100->failcount = c.failcount;
        sd->bonusFailCount = c.bonusFailCount;
        s100->isRewind = c.rewind;
        std::string out = "x";
        EXPECT_TRUE(s100->PutExport(out));
        EXPECT_EQ(out, "x" + s100->Export().dump());
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
        EXPECT_EQ(sd->plotString, plot->ExportJson().dump());
    }
}

TEST_F(Plot100Test, ARestoreMidChaseGoesOnFromThere) {
    Build();
    Settle();
    PlaceWolf(1.5f);
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    PlaceWolf(0);
    sd->enumStageState |= SS::Es_PlotStop;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(WolfX(), 1.5f);
    EXPECT_FALSE(s100->IsInitState());
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
}

// The wolf's step grows by the level's factor with each escape (at most 1.5 and a step of 2.5 here): a
// count past the last step a float holds, or any count below zero, was never played.
TEST_F(Plot100Test, ASavedValueOutsideTheTablesIsRefused) {
    Build();
    ASSERT_FLOAT_EQ(*std::max_element(s100->wolfDiff.begin(), s100->wolfDiff.end()), 1.5f);
    ASSERT_FLOAT_EQ(*std::max_element(s100->wolfMove.begin(), s100->wolfMove.end()), 2.5f);
    ASSERT_TRUE(std::isfinite(2.5f * std::pow(1.5f, 216.0f)));
    ASSERT_FALSE(std::isfinite(2.5f * std::pow(1.5f, 217.0f)));
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {R"({"failcount":0,"bonusFailcount":0,"isRewind":true})", true},
        {R"({"failcount":216,"bonusFailcount":40,"isRewind":false})", true},
        {R"({"failcount":217,"bonusFailcount":0,"isRewind":false})", false},
        {R"({"failcount":-1,"bonusFailcount":0,"isRewind":false})", false},
        {R"({"failcount":0,"bonusFailcount":-1,"isRewind":false})", false},
        {R"({"failcount":0,"bonusFailcount":0,"isRewind":1})", false},
        {R"({"failcount":"2"})", false},
        {R"([1])", false},
        {R"(null)", true},
    };
    for (const Case& c : cases) {
        const std::string problem = s100->ImportProblem(Lib::JsonText::Parse(c.text));
        EXPECT_EQ(problem.empty(), c.taken) << c.text << ": " << problem;
    }
}

TEST_F(Plot100Test, TheTutorialRunsOnTheFirstPlayUntilItsOverlayCloses) {
    gd().isTutorial = true;
    gd().usr.uLoc.tutorial = 1;
    gd().tutorial.startAppearTi = 1.5f;
    int uploads = 0;
    EventBag::AddListening(EnumEvent::EvNet_Usr, [&uploads] { ++uploads; });
    Build();
    EXPECT_TRUE(s100->tutorial->activeSelf());
    EXPECT_FALSE(gd().isTutorial);
    EXPECT_EQ(gd().usr.uLoc.tutorial, 0);
    EXPECT_TRUE(s100->isRewind);
    sd->loadCompleted = true;
    e.RunFor(1.0);
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(s100->tutorialButton->activeSelf());
    e.RunFor(1.0);
    EXPECT_TRUE(s100->tutorialButton->activeSelf());
    e.RunFor(5.0);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop)); // stopped until the overlay closes
    s100->CloseTutorial();
    EXPECT_FALSE(s100->tutorial->activeSelf());
    Settle();
    EXPECT_FLOAT_EQ(PigX(), 2.9f);
}

TEST_F(Plot100Test, ChangeBetCountsOneSecondAtATime) {
    Build();
    s100->ChangeBet();
    EXPECT_EQ(s100->tutorialBetText->text(), "0");
    e.RunFor(0.5);
    EXPECT_EQ(s100->tutorialBetText->text(), "50");
    e.RunFor(0.6);
    EXPECT_EQ(s100->tutorialBetText->text(), "100");
    for (int i = 0; i < 2; ++i) {
        s100->ChangeBet();
        EXPECT_EQ(s100->tutorialBetText->text(), "100");
        e.RunFor(1.1);
        EXPECT_EQ(s100->tutorialBetText->text(), "200");
    }
    EXPECT_EQ(s100->changebettype, 1);
}

TEST_F(Plot100Test, TheBigBonusLevelStartsWithTheWolfDraggingThePigBack) {
    Build();
    Settle();
    for (int i = 0; i < 6; ++i) {
        s100->bigBonusHouse.push_back(engine::GameObject::Create("bigHouse")->AddComponent<engine::Image>());
        s100->bigBonusHouseGlow.push_back(engine::GameObject::Create("bigGlow")->AddComponent<engine::Image>());
    }
    for (int k = 0; k < 3; ++k) {
        s100->houseImage.push_back(Picture("bigHouse" + std::to_string(k), 100));
        s100->glowImage.push_back(Picture("glow" + std::to_string(k), 100));
    }
    engine::GameObject* ropeObj = engine::GameObject::Create("rope");
    s100->rope = ropeObj->AddComponent<engine::Animator>();
    ropeObj->SetActive(false);
    SetLevel(3);
    s100->StartCoroutine(s100->PlotStart());
    EXPECT_FLOAT_EQ(WolfX(), 10.0f - 1.5f); // three widths short of the house
    EXPECT_FALSE(s100->pigTrans->gameObject()->activeSelf());
    EXPECT_TRUE(s100->isRewind);
    e.RunFor(1.1);
    EXPECT_TRUE(ropeObj->activeSelf());
    Settle();
    EXPECT_FLOAT_EQ(WolfX(), 0.0f);
    // The pig stops where its last step took it, at or just past its start.
    EXPECT_LE(PigX(), 1.0f + 0.1f * 9.5f);
    EXPECT_GT(PigX(), 1.0f + 0.1f * 9.5f - 0.02f);
    EXPECT_FALSE(ropeObj->activeSelf());
    EXPECT_FALSE(s100->isRewind);
    // Three house pictures, twice each, the glow matching its house.
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 6; ++i) {
        const std::string name = s100->bigBonusHouse[static_cast<std::size_t>(i)]->sprite().name;
        ASSERT_EQ(name.rfind("bigHouse", 0), 0u) << name;
        const int k = name.back() - '0';
        ++seen[static_cast<std::size_t>(k)];
        EXPECT_EQ(s100->bigBonusHouseGlow[static_cast<std::size_t>(i)]->sprite().name, "glow" + std::to_string(k));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 2}));
}

TEST_F(Plot100Test, ThePositionAndPlotPreferencesAreWrittenOnRequest) {
    Build();
    Settle();
    PlacePig(6.5f);
    s100->WritePosition(1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("100_0_pig", 0), 6.5f);
    s100->isRewind = true;
    PlacePig(7.5f);
    s100->WritePosition(1); // not while a start scene re-places the characters
    EXPECT_FLOAT_EQ(prefs().GetFloat("100_0_pig", 0), 6.5f);
    s100->failcount = 3;
    s100->ExportPlot();
    EXPECT_EQ(prefs().GetString("100_0_plot", ""), R"({"failcount":3,"bonusFailcount":0,"isRewind":true})");
}

class Plot100LayoutTest : public Plot100Fixture {
protected:
    engine::RectTransform* Rect(const std::string& name, float width) {
        auto* r = engine::GameObject::Create(name)->AddComponent<engine::RectTransform>();
        r->SetSizeDelta({width, 10});
        r->SetLocalPosition({-1, 3, 4});
        return r;
    }
    static Lib::RectArray2D List(std::vector<engine::RectTransform*> items) {
        Lib::RectArray2D a;
        a.col.emplace();
        for (auto* t : items) a.col->emplace_back(t);
        return a;
    }
    void Lay(int width, int height) {
        e.SetResolution(width, height);
        gd().topLayout = Lib::CustomLayout{
            {16, 18, 19.5f}, {}, {{0, 10}, {10, 20}, {20, 40}}, {{100, 5}, {200, 5}, {300, 5}}};
        top = Rect("top", 50);
        pos = Rect("pos", 50);
        rate = Rect("rate", 100);
        s100->topLayoutObj = {top};
        s100->topLayoutPosObj = {List({pos})};
        s100->topLayoutRateObj = {List({}), List({rate})};
        gd().stageStateString = R"({"sData":{"spinbarLayout":{"ratio":[16],"objRate":[[50]],"objPos":[[7]]}}})";
        bar = Rect("bar", 100);
        s100->spinbarLayoutRateObj = {List({bar})};
        s100->SetTutoLayout();
    }
    engine::RectTransform *top = nullptr, *pos = nullptr, *rate = nullptr, *bar = nullptr;
};

TEST_F(Plot100LayoutTest, BetweenTwoRatiosPositionsAndWidthsAreInterpolated) {
    Build();
    Lay(1700, 900); // 17:9, half-way between 16 and 18
    EXPECT_FLOAT_EQ(top->localPosition().x, 150);
    EXPECT_FLOAT_EQ(top->localPosition().y, 3);
    EXPECT_FLOAT_EQ(top->localPosition().z, 0);
    EXPECT_FLOAT_EQ(pos->localPosition().x, 150);
    EXPECT_FLOAT_EQ(rate->sizeDelta().x, 100 * 1.15f); // 10 % towards 20 %
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, 150);          // the spin bar's one ratio: its last row
}

TEST_F(Plot100LayoutTest, AScreenWiderThanTheLastRatioTakesTheLastRowAndLeavesTheLoneObjects) {
    Build();
    Lay(2400, 1080);
    EXPECT_FLOAT_EQ(top->localPosition().x, -1);
    EXPECT_FLOAT_EQ(pos->localPosition().x, 300);
    EXPECT_FLOAT_EQ(rate->sizeDelta().x, 140);
}

TEST_F(Plot100LayoutTest, AMissingSpinBarLayoutIsAWarning) {
    Build();
    gd().stageStateString = R"({"sData":{}})";
    s100->SetTutoLayout();
    EXPECT_TRUE(log_.Contains("layout is null"));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
