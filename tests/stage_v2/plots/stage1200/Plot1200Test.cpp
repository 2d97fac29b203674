#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/render/LineRenderer.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage1200/Plot1200.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;
using Crossing = Plot1200::Crossing;

// Stage 1200's plot on the plot fixture's stage: rows 0-2 the pots (symbols 3, 4, 5), row 3 the ladder
// (symbol 1, its bonus game), row 4 the rogue (symbol 2); a ladder of 4 rows. No wild on this machine:
// symbol 1 is the ladder.
class LadderPlotFixture : public PlotFixture {
protected:
    static constexpr int M = 4;

    LadderPlotFixture() {
        sd->nStep = -1;
        sd->bigSelPer = {0.5f, 0.5f};
        sd->allPlayLineData = {0, 1, 2};
        sd->jsonRule_Symbol.wildId = {};
        sd->loadCompleted = true;
        Hear(EnumEvent::Ev_SaveStateLocal, "save");
    }

    static PlotData HitRow(int symbol, EnumPlotAction action) {
        PlotData r;
        r.plotCheck = EnumPlotCheck::Hit;
        r.collectSymbolId = {symbol};
        r.plotAction = action;
        return r;
    }
    engine::LineRenderer* Line(const std::string& name, bool shown) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* l = go->AddComponent<engine::LineRenderer>();
        l->SetPositions({{0, 0, 0}, {1, 0.5f, 1}});
        go->SetActive(shown);
        return l;
    }

    Plot1200* Build(engine::GameObject* obj = nullptr, const std::string& tuning = {}) {
        if (!obj) obj = plotObject;
        engine::Ref<Plot_Common> common = obj == plotObject
                                              ? plot
                                              : engine::Ref<Plot_Common>(obj->GetComponent<Plot_Common>());
        std::vector<PlotData> rows;
        for (int p = 0; p < 3; ++p) rows.push_back(HitRow(3 + p, EnumPlotAction::CoinSave));
        PlotData ladder = HitRow(1, EnumPlotAction::Etc);
        ladder.plotCondition = EnumPlotCondition::Etc;
        ladder.plotComplete = EnumPlotComplete::Bonus;
        ladder.mc1 = true;
        ladder.targetBonusGame = Game("ladderGame");
        rows.push_back(ladder);
        rows.push_back(HitRow(2, EnumPlotAction::Etc));
        common->plotData = rows;
        common->st1 = true;
        Plot1200* s = obj->AddComponent<Plot1200>();
        for (int r = 0; r < M; ++r) {
            s->leftSteps.emplace_back(Line("left", false));
            s->rightSteps.emplace_back(Line("right", false));
            s->leftStepsRed.emplace_back(Line("leftRed", false));
            s->rightStepsRed.emplace_back(Line("rightRed", false));
        }
        for (int r = 0; r <= M; ++r) {
            s->leftRedStrips.emplace_back(Line("strip0", false));
            s->centerRedStrips.emplace_back(Line("strip1", false));
            s->rightRedStrips.emplace_back(Line("strip2", false));
        }
        engine::GameObject* rogue = engine::GameObject::Create("rogue");
        rogue->transform()->SetLocalPosition({-0.77f, 2, 0});
        s->rogueHead = rogue->transform();
        engine::GameObject* arrowObj = engine::GameObject::Create("arrow");
        arrowObj->transform()->SetLocalPosition({0, 2, 0});
        s->arrow = arrowObj->transform();
        s->totalWin = engine::GameObject::Create("total")->AddComponent<engine::Text>();
        s->safeText = engine::GameObject::Create("safes")->AddComponent<engine::Text>();
        for (int p = 0; p < 3; ++p) {
            s->collectItems.emplace_back(engine::GameObject::Create("pot")->AddComponent<engine::Animator>());
            s->collectCoins.emplace_back(engine::GameObject::Create("potCoins")->AddComponent<engine::Text>());
        }
        for (int i = 0; i < 3; ++i) {
            s->selectObjects.emplace_back(engine::GameObject::Create("choice")->AddComponent<engine::SpriteRenderer>());
            engine::Sprite pic;
            pic.name = "pot" + std::to_string(i);
            s->selectSpr.push_back(pic);
        }
        s->startSlotSpr.name = "start";
        s->ladderSlotSpr.name = "ladder";
        sd->plotExternalString = tuning;
        obj->SetActive(true);
        e.RunFrames(1);
        common->EvPl_ExternalData();
        return s;
    }

    // Another plot object (inactive, with its plot component) for a second script.
    engine::GameObject* NewPlot() {
        engine::GameObject* o = engine::GameObject::Create("Plot2");
        o->SetActive(false);
        o->AddComponent<Plot_Common>();
        return o;
    }
    // One spin whose middle line starts with `symbol`; 0 for a spin without plot symbols.
    void Spin(int symbol) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        if (symbol > 0) sd->pLastResultSymbol[0][1] = symbol;
        PlotSpin();
    }
    // The fresh ladder is ready: its first candidate blinks.
    void Ready(Plot1200* s) {
        ASSERT_TRUE(e.RunUntil([&] { return s->Candidate() != nullptr; }, 2000));
    }
    // Builds one rung and lets the arrow reach the next row.
    void BuildRung(Plot1200*) {
        Spin(1);
        e.RunFor(1.1);
    }
};

using Plot1200Test = LadderPlotFixture;

// ----- The walk -----

struct WalkCase {
    std::vector<int> left, right;
    int start, pot;
    std::vector<Crossing> crossings;
};

TEST(Plot1200Walk, TheRogueCrossesEveryRungItMeetsOnTheWayDown) {
    const WalkCase cases[] = {
        // Every rung on the right: column 0 falls straight into pot 0; column 1 crosses at row 0.
        {{}, {0, 1, 2, 3}, 0, 0, {}},
        {{}, {0, 1, 2, 3}, 1, 1, {{0, 1, 2}, {1, 2, 1}, {2, 1, 2}, {3, 2, 1}}},
        {{}, {0, 1, 2, 3}, 2, 2, {{0, 2, 1}, {1, 1, 2}, {2, 2, 1}, {3, 1, 2}}},
        // Column 1 with the first left rung at row 3 and the first right rung at row 1 crosses right.
        {{3}, {1}, 1, 2, {{1, 1, 2}}},
        // Alternating sides: the three starts land in three different pots.
        {{0, 2}, {1, 3}, 0, 1, {{0, 0, 1}, {1, 1, 2}, {3, 2, 1}}},
        {{0, 2}, {1, 3}, 1, 2, {{0, 1, 0}, {2, 0, 1}, {3, 1, 2}}},
        {{0, 2}, {1, 3}, 2, 0, {{1, 2, 1}, {2, 1, 0}}},
    };
    for (const WalkCase& c : cases) {
        const auto w = Plot1200::Walk(c.start, c.left, c.right, 4);
        EXPECT_EQ(w.pot, c.pot) << "start " << c.start;
        EXPECT_EQ(w.crossings, c.crossings) << "start " << c.start;
    }
}

TEST(Plot1200Walk, TheBlinkEaseRunsFromItsStartToItsEnd) {
    EXPECT_FLOAT_EQ(Plot1200::EaseInOutCubic(0, 0, 1, 0.6f), 0.0f);
    EXPECT_FLOAT_EQ(Plot1200::EaseInOutCubic(0.3f, 0, 1, 0.6f), 0.5f);
    EXPECT_FLOAT_EQ(Plot1200::EaseInOutCubic(0.6f, 0, 1, 0.6f), 1.0f);
    EXPECT_NEAR(Plot1200::EaseInOutCubic(0.15f, 0, 1, 0.6f), 0.0625f, 1e-6f);
    EXPECT_NEAR(Plot1200::EaseInOutSine(0.5f, 0, 1, 1), 0.5f, 1e-6f);
}

// ----- Building -----

TEST_F(Plot1200Test, ASpinWithoutALadderHitSwitchesTheCandidateSide) {
    Plot1200* s = Build();
    Ready(s);
    EXPECT_EQ(s->Candidate(), s->leftSteps[0].get());
    Spin(0);
    EXPECT_EQ(s->iscurrentleft, 1);
    EXPECT_EQ(s->Candidate(), s->rightSteps[0].get());
    EXPECT_FALSE(s->leftSteps[0]->gameObject()->activeSelf());
    Spin(0);
    EXPECT_EQ(s->Candidate(), s->leftSteps[0].get());
    Spin(0);
    BuildRung(s); // on the right of row 0
    EXPECT_EQ(s->currentRightSteps, std::vector<int>{0});
    EXPECT_TRUE(s->rightSteps[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(s->rightSteps[0]->startColor.a, 1.0f);
    EXPECT_EQ(s->currentArrowPos, 1);
    EXPECT_NEAR(s->arrow->localPosition().y, 2 - 0.285f, 1e-5f);
    EXPECT_EQ(s->Candidate(), s->rightSteps[1].get());
}

TEST_F(Plot1200Test, RogueHitsCycleTheColumnsUntilTheLadderIsComplete) {
    Plot1200* s = Build();
    Ready(s);
    const std::vector<int> expected{1, 2, 0, 1};
    for (int want : expected) {
        Spin(2);
        EXPECT_EQ(s->currentRoguePos, want);
    }
    e.RunFor(1.1);
    EXPECT_NEAR(s->rogueHead->localPosition().x, 0.0f, 1e-5f);
    for (int r = 0; r < M; ++r) BuildRung(s);
    EXPECT_TRUE(s->completeLadder);
    EXPECT_EQ(sd->inStageLevel, 1);
    EXPECT_EQ(sd->symbolImageDic[1].sprite, "start");
    EXPECT_EQ(s->Candidate(), nullptr);
    Spin(2);
    EXPECT_EQ(s->currentRoguePos, 1);
    Spin(0); // no candidate after the last rung: nothing to switch
    EXPECT_EQ(s->Candidate(), nullptr);
}

// ----- The run -----

TEST_F(Plot1200Test, TheRunTakesThePotsCoinsCountsASafeAndBuildsANewLadder) {
    Plot1200* s = Build();
    Ready(s);
    // Left, right, left, right: from column 0 into pot 1.
    for (int r = 0; r < M; ++r) {
        if (r % 2 == 1) Spin(0);
        BuildRung(s);
        if (r % 2 == 1) Spin(0);
    }
    ASSERT_EQ(s->currentLeftSteps, (std::vector<int>{0, 2}));
    ASSERT_EQ(s->currentRightSteps, (std::vector<int>{1, 3}));
    ASSERT_TRUE(s->completeLadder);
    RowAt(1).currentCoin = 600;
    RowAt(0).currentCoin = 90;
    s->totalWinCoins = 50;
    Spin(1);
    EXPECT_TRUE(s->laddermove);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Pause));
    Spin(2); // ignored while the rogue runs
    EXPECT_EQ(s->currentRoguePos, 0);
    // At the bottom: the red path shows the rungs and strips walked.
    ASSERT_TRUE(e.RunUntil([&] { return !s->selectedBonus.empty(); }, 60 * 60));
    EXPECT_TRUE(s->leftStepsRed[0]->gameObject()->activeSelf());
    EXPECT_TRUE(s->rightStepsRed[1]->gameObject()->activeSelf());
    EXPECT_FALSE(s->leftStepsRed[2]->gameObject()->activeSelf());
    e.RunFor(1.5); // the last strip, under column 1, grows while the pot pulses
    EXPECT_TRUE(s->centerRedStrips[4]->gameObject()->activeSelf());
    EXPECT_EQ(s->safeCnt, 0);
    ASSERT_TRUE(e.RunUntil([&] { return s->safeCnt == 1; }, 60 * 60));
    EXPECT_EQ(s->selectedBonus, std::vector<int>{1});
    EXPECT_EQ(s->totalWinCoins, 650);
    EXPECT_EQ(s->safeText->text(), "1/5");
    // The ladder is cleared, the pots emptied, and a fresh ladder waits for its first rung.
    ASSERT_TRUE(e.RunUntil([&] { return !s->laddermove && s->Candidate() != nullptr; }, 60 * 60));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Pause));
    EXPECT_TRUE(s->currentLeftSteps.empty());
    EXPECT_TRUE(s->currentRightSteps.empty());
    EXPECT_EQ(RowAt(0).currentCoin, 0);
    EXPECT_EQ(RowAt(1).currentCoin, 0);
    EXPECT_EQ(sd->inStageLevel, 0);
    EXPECT_EQ(sd->symbolImageDic[1].sprite, "ladder");
    EXPECT_FALSE(s->completeLadder);
    EXPECT_EQ(s->Candidate(), s->leftSteps[0].get());
    EXPECT_EQ(s->totalWin->text(), "650");
}

TEST_F(Plot1200Test, TheFifthSafeStartsTheBonusWithThePotsShownInTheOrderWon) {
    Plot1200* s = Build();
    Ready(s);
    for (int r = 0; r < M; ++r) BuildRung(s); // all on the left: column 0 crosses four times into pot 0
    s->safeCnt = 4;
    s->selectedBonus = {2, 1};
    acts.clear();
    Spin(1);
    ASSERT_TRUE(e.RunUntil([&] { return RowAt(3).isBonus; }, 60 * 60));
    EXPECT_EQ(s->safeCnt, 5);
    EXPECT_EQ(s->selectedBonus, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(s->selectObjects[0]->sprite().name, "pot2");
    EXPECT_EQ(s->selectObjects[1]->sprite().name, "pot1");
    EXPECT_EQ(s->selectObjects[2]->sprite().name, "pot0");
    EXPECT_EQ(RowAt(3).selPer, sd->bigSelPer);
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(acts.front(), Lib::kActSpinBatch);
}

// ----- Tuning -----

TEST_F(Plot1200Test, TheBuiltInPotsAndSafesHoldWithoutATuningOrWithoutItsCoins) {
    for (const std::string& tuning : {std::string{}, std::string(R"({"maxSafeCnt": 3})")}) {
        Plot1200* s = Build(NewPlot(), tuning);
        EXPECT_EQ(s->coins, (std::vector<int>{30, 20, 10})) << tuning;
        EXPECT_EQ(s->commonPlot->plotData[0].addCoin, 30);
        EXPECT_EQ(s->commonPlot->plotData[2].addCoin, 10);
        EXPECT_EQ(s->maxSafeCnt, tuning.empty() ? 5 : 3);
    }
}

TEST_F(Plot1200Test, TheTuningSetsThePotsAndTheNStepTuningReplacesThem) {
    Plot1200* s = Build(nullptr, R"({"coins": {"a": [7, 8, 9], "v": [3]}, "maxSafeCnt": 4})");
    EXPECT_EQ(s->coins, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(RowAt(1).addCoin, 8);
    EXPECT_EQ(s->maxSafeCnt, 4);
    sd->nStep = 0;
    sd->plotExternalString = R"({"coins": {"a": [7, 8, 9], "v": [3]}, "maxSafeCnt": 4})";
    sd->plotFervoExternalString = R"({"coins": {"a": [70, 80, 90], "v": [3]}, "maxSafeCnt": 2})";
    s->SetExternal();
    EXPECT_EQ(RowAt(2).addCoin, 90);
    EXPECT_EQ(s->maxSafeCnt, 2);
    // The bonus ends the N-step run of room class 0 and brings the normal pots back.
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(RowAt(2).addCoin, 9);
    EXPECT_EQ(s->maxSafeCnt, 4);
}

// ----- Save, restore and reset -----

TEST_F(Plot1200Test, ALadderSavedMidwayIsRedrawnOnRestore) {
    Plot1200* s = Build();
    Ready(s);
    BuildRung(s);
    Spin(0);
    BuildRung(s);
    Spin(2); // a rogue hit is no ladder hit: the candidate of row 2 goes back to the left
    s->safeCnt = 2;
    s->totalWinCoins = 1234;
    plot->Ev_ExportPlot();
    const Json saved = Lib::JsonText::Parse(sd->plotString);
    EXPECT_EQ(saved["custom"]["currentLeftSteps"], Json::array({0}));
    EXPECT_EQ(saved["custom"]["currentRightSteps"], Json::array({1}));
    EXPECT_EQ(saved["custom"]["iscurrentleft"], 0);

    engine::GameObject* again = NewPlot();
    engine::Ref<Plot_Common> common2 = again->GetComponent<Plot_Common>();
    Plot1200* s2 = Build(again);
    common2->Ev_ImportPlot();
    e.RunFrames(2);
    EXPECT_EQ(s2->currentArrowPos, 2);
    EXPECT_EQ(s2->currentRoguePos, 1);
    EXPECT_EQ(s2->safeCnt, 2);
    EXPECT_TRUE(s2->leftSteps[0]->gameObject()->activeSelf());
    EXPECT_TRUE(s2->rightSteps[1]->gameObject()->activeSelf());
    EXPECT_FALSE(s2->rightSteps[0]->gameObject()->activeSelf());
    EXPECT_EQ(s2->Candidate(), s2->leftSteps[2].get());
    EXPECT_NEAR(s2->arrow->localPosition().y, 2 - 2 * 0.285f, 1e-5f);
    EXPECT_NEAR(s2->rogueHead->localPosition().x, 0.0f, 1e-5f);
    EXPECT_EQ(s2->safeText->text(), "2/5");
    EXPECT_EQ(s2->totalWin->text(), "1,234");
    EXPECT_FALSE(s2->IsInitState());
}

TEST_F(Plot1200Test, ARestoredCompleteLadderShowsTheStartSymbolAndNoCandidate) {
    Plot1200* s = Build();
    const Json custom = {{"totalWinCoins", 0}, {"currentRoguePos", 2},       {"currentArrowPos", 4},
                         {"iscurrentleft", 0}, {"currentLeftSteps", {0, 3}}, {"currentRightSteps", {1, 2}},
                         {"safeCnt", 1}};
    s->Import(custom);
    EXPECT_TRUE(s->completeLadder);
    EXPECT_EQ(sd->inStageLevel, 1);
    EXPECT_EQ(sd->symbolImageDic[1].sprite, "start");
    EXPECT_FALSE(RowAt(3).isBonus);
    EXPECT_EQ(s->Candidate(), nullptr);
    // The arrow stays on the last built row.
    EXPECT_NEAR(s->arrow->localPosition().y, 2 - 3 * 0.285f, 1e-5f);
    EXPECT_NEAR(s->rogueHead->localPosition().x, 0.77f, 1e-5f);
    for (int r : {0, 3}) EXPECT_TRUE(s->leftSteps[static_cast<std::size_t>(r)]->gameObject()->activeSelf());
    for (int r : {1, 2}) EXPECT_TRUE(s->rightSteps[static_cast<std::size_t>(r)]->gameObject()->activeSelf());
}

TEST_F(Plot1200Test, ARestoreWithTheBonusPendingShowsTheGameAndKeepsTheChoices) {
    Plot1200* s = Build();
    s->selectObjects[0]->SetSprite(s->selectSpr[2]);
    const Json custom = {{"totalWinCoins", 800}, {"currentRoguePos", 2},       {"currentArrowPos", 4},
                         {"iscurrentleft", 1},   {"currentLeftSteps", {0, 2}}, {"currentRightSteps", {1, 3}},
                         {"safeCnt", 5}};
    s->Import(custom);
    EXPECT_TRUE(RowAt(3).isBonus);
    EXPECT_TRUE(RowAt(3).targetBonusGame->gameObject()->activeSelf());
    EXPECT_EQ(sd->userStage->RoomClass(sd->stageClassLevel)->sExt->bm, 800);
    EXPECT_EQ(s->selectObjects[0]->sprite().name, "pot2");
    EXPECT_TRUE(s->completeLadder);
    EXPECT_EQ(sd->inStageLevel, 1);
    // The ladder is not redrawn under the bonus.
    EXPECT_FALSE(s->leftSteps[0]->gameObject()->activeSelf());
}

TEST_F(Plot1200Test, TheResetAfterTheGameClearedItsTotalTakesWhatItSettledOffTheTotalWin) {
    Plot1200* s = Build();
    Ready(s);
    s->totalWinCoins = 1000;
    s->safeCnt = 5;
    // The game settled 400 and cleared its total a frame before the reset came.
    RowAt(3).targetBonusGame->settledMoney = 400;
    RowAt(3).targetBonusGame->totalMoney = 0;
    RowAt(3).targetBonusGame->oldtotalmoney = 0;
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(s->totalWinCoins, 600);
    EXPECT_EQ(s->totalWin->text(), "400");
}

TEST_F(Plot1200Test, TheResetAfterTheBonusTakesTheBonusGainOffTheTotalWin) {
    Plot1200* s = Build();
    Ready(s);
    BuildRung(s);
    s->totalWinCoins = 1000;
    s->safeCnt = 5;
    s->selectedBonus = {0, 1};
    RowAt(3).targetBonusGame->totalMoney = 500;
    RowAt(3).targetBonusGame->oldtotalmoney = 200;
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(s->totalWinCoins, 700);
    EXPECT_EQ(s->totalWin->text(), "300");
    EXPECT_EQ(s->safeCnt, 0);
    EXPECT_TRUE(s->selectedBonus.empty());
    EXPECT_EQ(s->safeText->text(), "0/5");
    e.RunFor(2.1);
    EXPECT_TRUE(s->currentLeftSteps.empty());
    EXPECT_EQ(s->currentArrowPos, 0);
    EXPECT_TRUE(s->IsInitState());
}

// The game's money before it starts: the server's grant for the big bonus bounds the runs' total.
struct GrantCase {
    const char* name;
    int total;
    int granted; // what the stand-in server answers act 15000 with; -1: no answer
    int money;
};

class Plot1200GrantTest : public LadderPlotFixture, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(Plot1200GrantTest, TheSafeGameAsksForItsMoneyAndPlaysTheTotalAsFarAsTheGrantReaches) {
    const GrantCase& c = GetParam();
    Plot1200* s = Build();
    auto& classes = sd->userStage->rClass;
    const auto rc = static_cast<std::size_t>(sd->stageClassLevel);
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    Lib::StageExt& ext = *classes[rc]->sExt;
    ext.bm = 12345; // a stale amount from an earlier game
    const auto id = EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        if (gd().actID == Lib::kActBigBonusSelect && c.granted >= 0) ext.bm = c.granted;
    });
    s->totalWinCoins = c.total;
    acts.clear();
    s->StartCoroutine(s->MoveBonus(RowAt(3)));
    e.RunFrames(2);
    EventBag::RemoveListening(EnumEvent::EvNet_Send, id);
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(acts.front(), Lib::kActBigBonusSelect);
    EXPECT_EQ(ext.bm, c.money);
    EXPECT_TRUE(RowAt(3).isBonus);
}

INSTANTIATE_TEST_SUITE_P(Cases, Plot1200GrantTest,
                         ::testing::Values(GrantCase{"GrantAboveTheTotal", 800, 801, 800},
                                           GrantCase{"GrantAtTheTotal", 800, 800, 800},
                                           GrantCase{"GrantBelowTheTotal", 800, 799, 799},
                                           GrantCase{"NoGrant", 800, -1, 800}),
                         [](const ::testing::TestParamInfo<GrantCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
