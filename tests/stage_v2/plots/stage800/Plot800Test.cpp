#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "stage_v2/data/StageHubActs.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage800/Plot800.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;
using Act = std::pair<int, int>; // act, ty

// Stage 800 on the plot fixture's stage: the skin holds the rocks and the characters; Ali's row walks
// from 0 to 4 in four symbols with its rock opening from 0 to -4, Kasim's from 0 to 3 in three symbols with
// its rock opening from 0 to 3. Ali's game has a gauge of three, Kasim has three lamps. The reply to the
// pick count (act 16008 of kind 0) is stood in for: it writes 2 picks.
class RockPlotFixture : public PlotFixture {
protected:
    RockPlotFixture() {
        sd->nStep = -1;
        skin = engine::GameObject::Create("skin");
        sd->skinParent = skin;
        for (const char* n : {"rock_left", "rock_right"}) engine::GameObject::Create(n, skin);
        for (const char* n : {"ali", "kasim"}) engine::GameObject::Create(n, skin)->AddComponent<engine::Animator>();
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            sent.emplace_back(gd().actID, gd().ty);
            if (gd().actID == Lib::kActPlotPick && gd().ty == 0 && script800) script800->aSelPick = 2;
        });
    }

    Plot800* Build(engine::GameObject* obj = nullptr) {
        if (!obj) obj = plotObject;
        engine::Ref<Plot_Common> common = obj == plotObject
                                              ? plot
                                              : engine::Ref<Plot_Common>(obj->GetComponent<Plot_Common>());
        PlotData a = MoveRow({2}, Mover("ali"), 0, 4, 4);
        a.targetBonusGame = Game("aliGame");
        for (int i = 0; i < 3; ++i)
            a.targetBonusGame->gaugeImages.emplace_back(
                engine::GameObject::Create("g" + std::to_string(i))->AddComponent<engine::Image>());
        PlotData k = MoveRow({3}, Mover("kasim"), 0, 3, 3);
        k.targetBonusGame = Game("kasimGame");
        common->plotData = {a, k};
        Plot800* s = obj->AddComponent<Plot800>();
        s->aliRockStart = 0;
        s->aliRockEnd = -4;
        s->kasimRockStart = 0;
        s->kasimRockEnd = 3;
        for (int i = 0; i < 3; ++i)
            s->sesameCount.emplace_back(
                engine::GameObject::Create("lamp" + std::to_string(i))->AddComponent<engine::SpriteRenderer>());
        obj->SetActive(true);
        e.RunFrames(1);
        script800 = s;
        return s;
    }

    engine::GameObject* skin = nullptr;
    engine::Ref<Plot800> script800;
    std::vector<Act> sent;
};

using Plot800Test = RockPlotFixture;

TEST_F(Plot800Test, RocksSlideOneStepPerSymbolAndStopAtTheirOpenPositions) {
    Plot800* s = Build();
    ASSERT_TRUE(s->aliRock);
    EXPECT_FLOAT_EQ(s->aliRockMoveUnit, -1);
    EXPECT_FLOAT_EQ(s->kasimRockMoveUnit, 1);
    s->StartCoroutine(s->MoveAction(plot->plotData[1], 2));
    e.RunFor(3);
    EXPECT_FLOAT_EQ(s->kasimRock->localPosition().x, 2);
    // Ten symbols would carry it past the end: it stops at 3, and Ali's at -4.
    s->StartCoroutine(s->MoveAction(plot->plotData[1], 10));
    s->StartCoroutine(s->MoveAction(plot->plotData[0], 10));
    e.RunFor(6);
    EXPECT_FLOAT_EQ(s->kasimRock->localPosition().x, 3);
    EXPECT_FLOAT_EQ(s->aliRock->localPosition().x, -4);
}

// A walk finished while its rock still slides opens the rock for the bonus; the slide must not pull the
// open rock back to where the walk would have left it.
TEST_F(Plot800Test, AFinishedWalkLeavesItsRockToTheOpening) {
    Plot800* s = Build();
    PlotData& row = plot->plotData[0];
    s->StartCoroutine(s->MoveAction(row, 3)); // three seconds of sliding, to -3
    e.RunFor(1.5);
    const float midway = s->aliRock->localPosition().x;
    EXPECT_LT(midway, -1);
    EXPECT_GT(midway, -2);
    row.isBonus = true; // the walk has reached its end: the rock opens past its open position
    s->StartCoroutine(s->RockMoveEnd(s->aliRockAni, s->aliRock, s->aliRockEnd - 2, 1));
    e.RunFor(3);
    EXPECT_FLOAT_EQ(s->aliRock->localPosition().x, -6);
}

TEST_F(Plot800Test, AnAliBonusBelowAFullGaugeAsksForTheStepMoneyThenThePickCount) {
    Plot800* s = Build();
    s->banditCount = 2; // one short of the gauge of three
    sent.clear();
    s->StartCoroutine(s->MoveBonus(plot->plotData[0]));
    e.RunFor(2);
    EXPECT_EQ(sent, (std::vector<Act>{{Lib::kActBonusSelect, 0}, {Lib::kActPlotPick, 0}}));
    EXPECT_EQ(s->aSelPick, 2);
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_Manipulate));
    EXPECT_TRUE(s->alibonus);
    EXPECT_FLOAT_EQ(s->aliRock->localPosition().x, -6); // two beyond its end
    // A full gauge asks for the big bonus instead.
    s->banditCount = 3;
    sent.clear();
    s->StartCoroutine(s->MoveBonus(plot->plotData[0]));
    e.RunFor(2);
    EXPECT_EQ(sent, (std::vector<Act>{{Lib::kActBigBonusSelect, 0}}));
    EXPECT_EQ(sd->bonusGameLevel, 2);
}

TEST_F(Plot800Test, AKasimBonusSetsItsPoolFromTheRoomClassAndHandsOverTheFailures) {
    Plot800* s = Build();
    sd->stageClassLevel = 0;
    ASSERT_NE(s->RoomClass(), nullptr);
    Lib::UserStageClass& rc = *s->RoomClass();
    rc.sInfo.tbm2 = 1239; // 1239 / 10 = 123 in whole units
    s->kFailCount = 3;
    sent.clear();
    s->StartCoroutine(s->MoveBonus(plot->plotData[1]));
    e.RunFor(2);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(s->alibonus);
    ASSERT_TRUE(rc.sExt);
    EXPECT_EQ(rc.sExt->step, 1);
    EXPECT_EQ(rc.sExt->bm, 12 * 123);
    EXPECT_EQ(sd->bonusFailCount, 3);
    EXPECT_EQ(sd->bonusGameLevel, 1);
    EXPECT_FLOAT_EQ(s->kasimRock->localPosition().x, 5); // two beyond its end
}

TEST_F(Plot800Test, TheTuningSetsTheWalksThePickTablesAndTheCoinBag) {
    Plot800* s = Build();
    sd->stageClassLevel = 1;
    sd->bonusExternalString =
        R"({"aSelPer":{"a":[0,0.5,0.5],"v":[3]},"aSelCnt":{"a":[1,2,3,4],"v":[4]},"kSelPer":{"a":[0.1,0.9],"v":[2]}})";
    sd->plotExternalString =
        R"({"ali":{"move":0.5,"spd":20,"rock":-3},"kasim":{"move":0.25,"spd":10,"rock":2},)"
        R"("respinCoin2":{"a":[[1],[2,4]],"v":[2,-1]},"respinSelData":{"a":[[1],[3,2]],"v":[2,-1]}})";
    s->SetExternal();
    EXPECT_EQ(s->aSelPer, (std::vector<float>{0, 0.5f, 0.5f}));
    EXPECT_EQ(s->aSelCnt, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(plot->plotData[0].movePerSymbol, 0.5f);
    EXPECT_FLOAT_EQ(plot->plotData[0].moveRate, 2);
    EXPECT_FLOAT_EQ(s->aliRockEnd, -3);
    EXPECT_FLOAT_EQ(plot->plotData[1].moveRate, 1);
    EXPECT_FLOAT_EQ(plot->plotData[1].selPer[0], 0.1f);
    EXPECT_FLOAT_EQ(plot->plotData[1].selPer[2], 0.2f);
    EXPECT_EQ(s->respinCoin, (std::vector<float>{2, 4}));
    EXPECT_GE(sd->symbolCoins.size(), 15u);
}

TEST_F(Plot800Test, AResetThatFillsTheGaugeKeepsTheRockOpenForTheBigBonus) {
    Plot800* s = Build();
    s->alibonus = true;
    s->AliGame()->gaugeLevel = 3;
    sent.clear();
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(sent, (std::vector<Act>{{Lib::kActPlotPick, 1}, {Lib::kActBigBonusSelect, 1}}));
    EXPECT_EQ(gd().stepA, 3);
    EXPECT_EQ(s->bigbonus, 1);
    EXPECT_TRUE(plot->plotData[0].isBonus);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_EQ(gd().selectedIndex, 3);
}

TEST_F(Plot800Test, AKasimResetLightingTheLastLampPaysTheGoldAndCountsFailures) {
    Plot800* s = Build();
    s->alibonus = false;
    s->KasimGame()->gaugeLevel = 3;
    s->KasimGame()->totalMoney = 900;
    s->KasimGame()->oldtotalmoney = 300;
    sd->bonusState = EnumBonusState::Es_None;
    sent.clear();
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(sent, (std::vector<Act>{{Lib::kActPlotPick, 2}, {Lib::kActPlotPick, 3}}));
    EXPECT_EQ(gd().stepB, 3);
    EXPECT_EQ(s->kFailCount, 1);
    EXPECT_EQ(s->sesameCount[2]->color().a, 1);
    s->KasimGame()->gaugeLevel = 1;
    sd->bonusState = EnumBonusState::Es_WinBonusGame;
    sent.clear();
    s->ResetPlot();
    EXPECT_EQ(sent, (std::vector<Act>{{Lib::kActPlotPick, 2}}));
    EXPECT_EQ(s->kFailCount, 0);
    EXPECT_EQ(s->sesameCount[1]->color().a, 0);
}

TEST_F(Plot800Test, AnAliBonusInTheStepModeAdvancesTheStepOnceAndEndsItPastTheLastStep) {
    Plot800* s = Build();
    sd->stageClassLevel = 0;
    sd->subStep = 3;
    s->AliGame()->gaugeLevel = 1;
    struct Case {
        int from, bandits, expected;
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 0, 2}, Case{2, 1, 3}, Case{2, 0, -1}}) {
        sd->nStep = c.from;
        s->alibonus = true;
        s->AliGame()->gaugeLevel = c.bandits;
        s->lastbanditCount = c.bandits;
        s->ResetPlot();
        EXPECT_EQ(sd->nStep, c.expected) << "from " << c.from << " with " << c.bandits << " bandits";
    }
}

// Above room class 0 an Ali bonus with bandits left moves the step on; one without any ends the mode, and
// a step already past the last stays where it is.
TEST_F(Plot800Test, AnAliBonusAboveTheFirstRoomClassEndsTheStepModeWhenNoBanditIsLeft) {
    Plot800* s = Build();
    sd->stageClassLevel = 1;
    sd->subStep = 3;
    struct Case {
        int from, bandits, expected;
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 2, 2}, Case{1, 0, -1}, Case{3, 1, 3}}) {
        sd->nStep = c.from;
        s->alibonus = true;
        s->AliGame()->gaugeLevel = c.bandits;
        s->lastbanditCount = c.bandits;
        s->ResetPlot();
        EXPECT_EQ(sd->nStep, c.expected) << "from " << c.from << " with " << c.bandits << " bandits";
    }
}

TEST_F(Plot800Test, ThePickCountReplyFindsThePlotUnderTheSkin) {
    engine::Ref<StageHubActs> hubActs = sd->gameObject()->AddComponent<StageHubActs>();
    Lib::IStageSceneData& stage = *hubActs;
    EXPECT_FALSE(stage.SetPlot800ASelPick(5));
    engine::GameObject* onSkin = engine::GameObject::Create("Plot2", skin);
    onSkin->SetActive(false);
    onSkin->AddComponent<Plot_Common>();
    Plot800* s = Build(onSkin);
    EXPECT_TRUE(stage.SetPlot800ASelPick(5));
    EXPECT_EQ(s->aSelPick, 5);
}

TEST_F(Plot800Test, TheCoinListIsToppedUpToFifteenValuesFromTheBag) {
    Plot800* s = Build();
    s->respinCoin = {1, 5};
    s->respinSelData = {3, 1};
    sd->symbolCoins = {9};
    s->SetRespinCoin();
    ASSERT_EQ(sd->symbolCoins.size(), 17u); // 1 + four bags of four
    EXPECT_EQ(std::count(sd->symbolCoins.begin(), sd->symbolCoins.end(), 5.0f), 4);
    s->respinSelData = {0, 0};
    sd->symbolCoins.clear();
    s->SetRespinCoin();
    EXPECT_TRUE(sd->symbolCoins.empty());
}

TEST_F(Plot800Test, FreeSpinsStopThePlotAndTheirEndTopsUpTheCoins) {
    Plot800* s = Build();
    s->respinCoin = {2};
    s->respinSelData = {5};
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_EQ(sd->symbolCoins.size(), 15u);
}

// Each spin of a run starts from the next state, so the stop must live there too; a run paid spin by spin
// ends with the return to normal spins, not Ev_FreeSpinEn, and that lifts the stop and tops up the coins.
TEST_F(Plot800Test, TheStopLastsTheWholeRunAndTheReturnToNormalSpinsLiftsIt) {
    Plot800* s = Build();
    s->respinCoin = {2};
    s->respinSelData = {4};
    sd->symbolCoins.clear();
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    sd->enumStageState = sd->nextState; // the next free spin starts
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_TRUE(sd->symbolCoins.empty());
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_FALSE(HasFlag(sd->nextState, SS::Es_PlotStop));
    EXPECT_EQ(sd->symbolCoins.size(), 16u); // four bags of four
    sd->enumStageState = sd->nextState;
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
}

TEST_F(Plot800Test, AStateSavedMidWalkPlacesEachRockByItsCharacter) {
    Plot800* s = Build();
    EXPECT_TRUE(s->IsInitState());
    s->AliGame()->gaugeLevel = 1;
    s->KasimGame()->gaugeLevel = 2;
    s->KasimGame()->totalMoney = 450;
    s->kFailCount = 2;
    s->aSelPick = 4;
    s->alibonus = false;
    const Json custom = s->Export();
    EXPECT_EQ(custom["banditcount"], 1);
    EXPECT_EQ(custom["sesamecount"], 2);
    EXPECT_EQ(custom["kasimmoney"], 450);

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    again->AddComponent<Plot_Common>();
    Plot800* s2 = Build(again);
    Plot_Common* c2 = again->GetComponent<Plot_Common>();
    // Ali stands halfway along his row (2 of 4), Kasim at 1 of 3.
    c2->plotData[0].moveTrans->SetLocalPosition({2, 0, 0});
    c2->plotData[1].moveTrans->SetLocalPosition({1, 0, 0});
    s2->Import(custom);
    EXPECT_EQ(s2->banditCount, 1);
    EXPECT_EQ(s2->kasimCount, 2);
    EXPECT_EQ(s2->KasimGame()->totalMoney, 450);
    EXPECT_EQ(s2->AliGame()->gaugeLevel, 1);
    EXPECT_EQ(s2->kFailCount, 2);
    EXPECT_EQ(s2->aSelPick, 4);
    EXPECT_FALSE(s2->alibonus);
    EXPECT_FLOAT_EQ(s2->aliRock->localPosition().x, -2);
    EXPECT_FLOAT_EQ(s2->kasimRock->localPosition().x, 1);
    EXPECT_FALSE(s2->IsInitState());
}

// The fifth lamp paid Kasim's gold: a state saved before the next game keeps none of it, so the stage
// entered again does not pay it a second time.
TEST_F(Plot800Test, GoldPaidWithTheLastLampIsNotSavedForTheNextGame) {
    Plot800* s = Build();
    Bonus::BonusGame* kasim = s->KasimGame();
    kasim->gaugeLevel = 0;
    kasim->totalMoney = 2924;
    kasim->settledMoney = 2924;
    EXPECT_EQ(s->Export()["kasimmoney"], 0);
    EXPECT_TRUE(s->IsInitState());
    // Gathered and not yet paid, it is kept.
    kasim->settledMoney = 0;
    EXPECT_EQ(s->Export()["kasimmoney"], 2924);
    EXPECT_FALSE(s->IsInitState());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
