#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionData.h"
#include "core/records/mission/MissionItemData.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/settings/CommonSetting.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game_server/LocalHandlerFixture.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::MissionDataNew;
using Lib::MissionItemData;

// The fixture's clock reads Sunday 2026-12-27, 19:30 local (UTC+9): day 0 of the week.
class MissionModel : public Lib::testing::LocalHandlerFixture {
protected:
    MissionModel() {
        auto& g = gd();
        g.mission.assign(7, Lib::WeeklyMissionData{Lib::DailyMissionReward{}, {}});
        g.mission[0] = Lib::WeeklyMissionData{
            Lib::DailyMissionReward{0, 1000, 40, {1.5f, 2.0f}, {2, 3}},
            {MissionDataNew{0, {MissionItemData{100, 2}, MissionItemData{200, 1}, MissionItemData{300, 1}}},
             MissionDataNew{800, {MissionItemData{800510, 5}, MissionItemData{800010, 3}}},
             MissionDataNew{400,
                            {MissionItemData{400310, 1}, MissionItemData{400080, 2}, MissionItemData{400030, 1}}}}};
        // Monday's missions: a lobby list of its own.
        g.mission[1] = Lib::WeeklyMissionData{Lib::DailyMissionReward{1, 500, 10, {1.0f}, {1}},
                                              {MissionDataNew{0, {MissionItemData{200, 1}, MissionItemData{100, 1}}}}};
        g.dailyMissionRewards = *g.mission[0].info;
        for (const MissionDataNew& m : g.mission[0].val) g.dailyMissionData[m.sNo] = m;
        g.usr.uInfo.lev = 7;
        g.common.baseLevel = 1;
        g.usr.uInfo.nExp = 100000;
        g.stageOrder.resize(2);
        g.stageOrder[0].sNo = 800;
        g.stageOrder[1].sNo = 400;
    }

    // The missions come up after the player record is in place, and the server copies it then.
    MissionNew& Missions() {
        gd().networkHandler = engine::Ref<Lib::INetworkHandler>(&server());
        if (!missions_) {
            engine::GameObject* o = engine::GameObject::Create("MissionNew");
            missions_ = o->AddComponent<MissionNew>();
            EventBag::Invoke(EnumEvent::EvUI_Mission); // the title's first raise sets the missions up
            EXPECT_TRUE(missions_->isInit);
        }
        return *missions_.get();
    }
    void EnterStage(int sno, int rClass = 0) {
        gd().selectSNo = sno;
        gd().selectRClass = rClass;
        gd().selectedStage = Lib::StageListData{};
        gd().selectedStage->sNo = sno;
        gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
        EventBag::Invoke(EnumEvent::EvMs_StageIn);
    }
    [[nodiscard]] std::int64_t Digit(int sno, int index) {
        const int n = static_cast<int>(gd().dailyMissionData.at(sno).mData.size());
        return Lib::UtilNet::GetMission(gd().usr.uExt.miSet[sno], n, index);
    }
    [[nodiscard]] std::int64_t ServerDigit(int sno, int index) {
        const int n = static_cast<int>(gd().dailyMissionData.at(sno).mData.size());
        return Lib::UtilNet::GetMission(server().usr.uExt.miSet[sno], n, index);
    }

    engine::Ref<MissionNew> missions_;
};

TEST(MissionCounterTable, ListenersByIdAndKind) {
    using E = EnumEvent;
    using C = MissionCounter;
    struct Row {
        int mid, rClass;
        std::vector<MissionListener> want;
    };
    const Row rows[] = {
        {100, 0, {{E::EvMs_Collect, C::LobbyIncrease}}},
        {1500, 0, {{E::Ev_GoldLotto, C::LobbyIncrease}}},
        {600, 0, {}}, // a lobby id without a counter
        {100310,
         0,
         {{E::EvMs_Plot1, C::StageIncrease}, {E::EvMs_Plot2, C::StageIncrease}, {E::EvMs_Plot3, C::StageIncrease}}},
        {400310, 0, {{E::EvNgRs_PlayRespinSt, C::Ev_JumboRespin}}},
        {400560, 0, {{E::EvMs_Plot6, C::Ev_JumboBonus}}},
        {500520, 0, {}},
        {500750, 0, {}},
        {800510, 0, {{E::EvMs_Plot1, C::IncreaseAmount}}},
        {800520, 0, {{E::EvMs_BigBonusWin, C::StageIncrease}}},
        {1500320, 0, {{E::EvMs_Plot2, C::StageIncrease}}},
        // Common kinds: 800010 is no id of its own, so kind 10 counts it.
        {800010, 0, {{E::Ev_Spin, C::StageIncrease}}},
        {900020, 0, {{E::EvNgEp_PlayTotalHighlightSt, C::StageIncrease}}},
        {900030, 0, {{E::EvNgCa_PlaySt, C::BigWinCheck}, {E::EvCa_PlaySt, C::BigWinCheck}}},
        {900032, 0, {{E::EvNgCa_PlaySt, C::UltraWinCheck}, {E::EvCa_PlaySt, C::UltraWinCheck}}},
        {900040, 0, {{E::EvPlay_ChangeFS, C::Ev_FreeSpin}}},
        {900070, 0, {{E::EvPop_5ofKindNotice, C::StageIncrease}}},
        {900080, 1, {}},
        {900080, 2, {{E::Ev_Spin, C::StageIncrease}}},
        {900090, 2, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mid);
        EXPECT_EQ(MissionListeners(r.mid, r.rClass), r.want);
    }
}

// One raise of an event, counted (or not) by the stage mission first in its list.
TEST_F(MissionModel, EachCountedEventMovesItsMission) {
    struct Row {
        const char* name;
        int sno, mid, rClass;
        EnumEvent event;
        Lib::EnumWinLevel winLevel;
        bool scatterHit;
        int selectedIndex;
        std::int64_t want;
    };
    using E = EnumEvent;
    using W = Lib::EnumWinLevel;
    const Row rows[] = {
        {"spin, kind 10", 900, 900010, 0, E::Ev_Spin, W::Normal, false, 0, 1},
        {"highlight, kind 20", 900, 900020, 0, E::EvNgEp_PlayTotalHighlightSt, W::Normal, false, 0, 1},
        {"big win on a big win", 900, 900030, 0, E::EvNgCa_PlaySt, W::Big, false, 0, 1},
        {"big win on a mega win", 900, 900030, 0, E::EvNgCa_PlaySt, W::Mega, false, 0, 0},
        {"mega win on a mega win", 900, 900031, 0, E::EvCa_PlaySt, W::Mega, false, 0, 1},
        {"ultra win on a big win", 900, 900032, 0, E::EvCa_PlaySt, W::Big, false, 0, 0},
        {"free spins by a scatter", 900, 900040, 0, E::EvPlay_ChangeFS, W::Normal, true, 0, 1},
        {"free spins by other means", 900, 900040, 0, E::EvPlay_ChangeFS, W::Normal, false, 0, 0},
        {"bonus start, kind 50", 900, 900050, 0, E::EvMs_BonusStart, W::Normal, false, 0, 1},
        {"big bonus, kind 60", 900, 900060, 0, E::EvMs_BigBonusWin, W::Normal, false, 0, 1},
        {"five of a kind, kind 70", 900, 900070, 0, E::EvPop_5ofKindNotice, W::Normal, false, 0, 1},
        {"spin in the third class", 900, 900080, 2, E::Ev_Spin, W::Normal, false, 0, 1},
        {"spin in the second class", 900, 900080, 1, E::Ev_Spin, W::Normal, false, 0, 0},
        {"kind without a counter", 900, 900090, 0, E::Ev_Spin, W::Normal, false, 0, 0},
        {"respin in stage 400", 400, 400310, 0, E::EvNgRs_PlayRespinSt, W::Normal, false, 0, 1},
        {"respin outside stage 400", 900, 400310, 0, E::EvNgRs_PlayRespinSt, W::Normal, false, 0, 0},
        {"a plot signal of its own", 900, 600330, 0, E::EvMs_Plot6, W::Normal, false, 0, 1},
        {"another plot signal", 900, 600330, 0, E::EvMs_Plot7, W::Normal, false, 0, 0},
        {"stage 800's gauge levels", 900, 800510, 0, E::EvMs_Plot1, W::Normal, false, 3, 3},
        {"a mission that never moves", 900, 500520, 0, E::EvMs_Plot2, W::Normal, false, 0, 0},
    };
    (void)Missions();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gd().dailyMissionData[900] = MissionDataNew{900, {MissionItemData{r.mid, 9}, MissionItemData{900010, 9}}};
        gd().mission[0].val.push_back(gd().dailyMissionData[900]);
        gd().usr.uExt.miSet[900] = 0;
        gd().uMissionStage.erase(900);
        gd().IsWinLevel = [&](Lib::EnumWinLevel l) { return l == r.winLevel; };
        gd().IsScatterHit = [&] { return r.scatterHit; };
        gd().selectedIndex = r.selectedIndex;
        EnterStage(900, r.rClass);
        if (r.sno == 400) gd().selectedStage->sNo = 400; // the stage that runs, not the list
        EventBag::Invoke(r.event);
        EXPECT_EQ(Digit(900, 0), r.want);
        EXPECT_EQ(Digit(900, 1), 0) << "the next mission stays untouched";
        EventBag::Invoke(EnumEvent::EvMs_StageOut);
        gd().mission[0].val.pop_back();
        gd().ResetStageHooks();
    }
}

TEST_F(MissionModel, TheLobbyChainMovesOnAtEachTargetAndStopsAtItsEnd) {
    MissionNew& m = Missions();
    EXPECT_EQ(m.currentLobbyMid, 100);
    EventBag::Invoke(EnumEvent::EvMs_Shop); // mission 300 is not current yet
    EventBag::Invoke(EnumEvent::EvMs_Collect);
    EXPECT_EQ(Digit(0, 0), 1);
    EXPECT_EQ(ServerDigit(0, 0), 1) << "every count reaches the in-app server";
    EXPECT_TRUE(gd().completedMId.empty());
    EventBag::Invoke(EnumEvent::EvMs_Collect);
    EXPECT_EQ(gd().completedMId, (std::vector<int>{100}));
    EXPECT_EQ(m.currentLobbyMid, 200);
    EXPECT_EQ(m.lobbyCnt, 0);
    EventBag::Invoke(EnumEvent::EvMs_Collect); // no longer listened for
    EXPECT_EQ(Digit(0, 0), 2);

    e.RunFrames(1);
    int missionRaised = 0, completeRaised = 0;
    const auto a = EventBag::AddListening(EnumEvent::EvMs_Mission, [&] { ++missionRaised; });
    const auto b = EventBag::AddListening(EnumEvent::EvMs_Complete, [&] { ++completeRaised; });
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    EventBag::Invoke(EnumEvent::EvMs_Shop);
    EXPECT_EQ(missionRaised, 0) << "the bars hear of it a frame later";
    e.RunFrames(1);
    EXPECT_EQ(missionRaised, 2);
    EXPECT_EQ(completeRaised, 2);
    EXPECT_EQ(m.currentLobbyMid, -1);
    EXPECT_EQ(gd().completedMId, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(gd().usr.uExt.miSet[0], 20101);
    EventBag::Invoke(EnumEvent::EvMs_Shop);
    EXPECT_EQ(gd().usr.uExt.miSet[0], 20101) << "a finished chain counts nothing";
    EventBag::RemoveListening(EnumEvent::EvMs_Mission, a);
    EventBag::RemoveListening(EnumEvent::EvMs_Complete, b);
}

TEST_F(MissionModel, AStageCountPastItsTargetStopsAtTheTarget) {
    (void)Missions();
    EnterStage(800);
    gd().selectedIndex = 120; // more than two digits could hold
    EventBag::Invoke(EnumEvent::EvMs_Plot1);
    EXPECT_EQ(Digit(800, 0), 5);
    EXPECT_EQ(Digit(800, 1), 0) << "nothing carried into the next mission";
    EXPECT_EQ(gd().completedMId, (std::vector<int>{800510}));
    EXPECT_EQ(Missions().currentStageMid, 800010);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(Digit(800, 1), 1);
}

TEST_F(MissionModel, LeavingAndReenteringAStageResumesItsChain) {
    (void)Missions();
    EnterStage(400);
    EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinSt);
    EXPECT_EQ(Missions().currentStageMid, 400080);
    EventBag::Invoke(EnumEvent::EvMs_StageOut);
    EXPECT_EQ(Missions().currentStageMid, -1);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(Digit(400, 1), 0) << "nothing counts outside the stage";
    EnterStage(400, 2);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(Digit(400, 1), 1);
    EXPECT_EQ(ServerDigit(400, 1), 1);
}

TEST_F(MissionModel, ARestartOnTheSameDayListsTheUncollectedAndResumes) {
    auto& ext = gd().usr.uExt;
    ext.miDay = 20261227;
    ext.miSet[0] = 20000; // 100 done, 200 not yet
    ext.miGet[0] = 0;
    ext.miSet[800] = 503; // 800510 done and collected, 800010 done
    ext.miGet[800] = 10;
    ext.miComCnt = 1;
    ext.miCom = std::vector<std::int64_t>{0, 0};
    MissionNew& m = Missions();
    EXPECT_EQ(gd().completedMId, (std::vector<int>{100, 800010}));
    EXPECT_EQ(m.currentLobbyMid, 200);
    EXPECT_EQ(gd().uMissionStage.at(800).step, 2);
    EXPECT_EQ(gd().uMissionStage.at(400).step, 0);
    EnterStage(800);
    EXPECT_EQ(m.stageStep, 2);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(ext.miSet[800], 503);
}

TEST_F(MissionModel, TheDayEndsAtLocalMidnight) {
    auto& ext = gd().usr.uExt;
    ext.miDay = 20261227;
    ext.miSet[0] = 10000;
    ext.miGet[0] = 100;
    ext.miComCnt = 2;
    ext.miCom = std::vector<std::int64_t>{1, 0};
    MissionNew& m = Missions();
    engine::Clock::SetUtc(2026, 12, 27, 14, 59, 59); // 23:59:59 local
    EventBag::Invoke(EnumEvent::EvMs_DayCheck);
    EXPECT_EQ(ext.miDay, 20261227);
    EXPECT_EQ(ext.miComCnt, 2);
    EXPECT_EQ(m.currentLobbyMid, 100);
    EXPECT_EQ(gd().currentDailyIndex, 1);

    engine::Clock::SetUtc(2026, 12, 27, 15, 0, 0); // Monday 00:00 local
    EventBag::Invoke(EnumEvent::EvMs_DayCheck);
    EXPECT_EQ(ext.miDay, 20261228);
    EXPECT_EQ(ext.miComCnt, 0);
    EXPECT_TRUE(ext.miGet.empty() || ext.miGet[0] == 0);
    EXPECT_EQ(ext.miCom, (std::vector<std::int64_t>{0, 0})) << "sized by the rewards in force";
    EXPECT_EQ(gd().currentDailyIndex, 0);
    EXPECT_EQ(m.currentLobbyMid, 200) << "Monday's lobby chain";
    EventBag::Invoke(EnumEvent::EvMs_Collect); // Sunday's first mission listens no more
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    EXPECT_EQ(gd().completedMId, (std::vector<int>{200}));
    EXPECT_EQ(m.currentLobbyMid, 100);
}

TEST_F(MissionModel, StepRewardIsRoundedFromSinglePrecision) {
    EXPECT_EQ(MissionNew::StepReward(gd(), 0), 10500); // 1.5 x 1000 x level 7
    EXPECT_EQ(MissionNew::StepReward(gd(), 1), 14000);
    EXPECT_EQ(MissionNew::StepReward(gd(), 2), 0);
}

TEST_F(MissionModel, CollectingAMissionThenItsStep) {
    MissionNew& m = Missions();
    engine::GameObject* button = engine::GameObject::Create("collect");
    button->SetActive(false);
    m.collectButton = engine::Ref<engine::GameObject>(button);
    EventBag::Invoke(EnumEvent::EvMs_Collect);
    EventBag::Invoke(EnumEvent::EvMs_Collect);
    EventBag::Invoke(EnumEvent::Ev_EndLotto);
    ASSERT_EQ(gd().completedMId, (std::vector<int>{100, 200}));

    m.CollectStep(); // no collection yet
    EXPECT_EQ(gd().currentDailyIndex, 0);

    std::int64_t credited = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvTop_CoinAni, [&] { credited += gd().coinAniMoney; });
    ASSERT_TRUE(m.CompleteData(0, 0, 0)) << ::testing::PrintToString(reports());
    m.Collect(100);
    EXPECT_EQ(gd().usr.uExt.miGet[0], 100);
    EXPECT_EQ(server().usr.uInfo.exp, 40);
    m.CollectStep();
    EXPECT_EQ(credited, 0) << "one collection of the two the step needs";
    EXPECT_FALSE(button->activeSelf());

    ASSERT_TRUE(m.CompleteData(0, 0, 1));
    m.Collect(200);
    EXPECT_TRUE(button->activeSelf()) << "the step is reached";
    m.CollectStep();
    EXPECT_EQ(credited, 10500);
    EXPECT_EQ(server().usr.uExt.miCom, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(*gd().usr.uExt.miCom, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(gd().currentDailyIndex, 1);
    EXPECT_FALSE(button->activeSelf());
    EventBag::RemoveListening(EnumEvent::EvTop_CoinAni, id);
}

TEST_F(MissionModel, AStepTheServerRefusesPaysNothing) {
    MissionNew& m = Missions();
    gd().usr.uExt.miComCnt = 2; // the device believes two collections, the server knows none
    std::int64_t credited = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvTop_CoinAni, [&] { credited += gd().coinAniMoney; });
    m.CollectStep();
    EXPECT_EQ(credited, 0);
    EXPECT_EQ(gd().currentDailyIndex, 0);
    EXPECT_EQ(*gd().usr.uExt.miCom, (std::vector<std::int64_t>{0, 0}));
    EventBag::RemoveListening(EnumEvent::EvTop_CoinAni, id);
}

TEST_F(MissionModel, CollectNotiTakesTheLastCompletedMission) {
    MissionNew& m = Missions();
    EnterStage(800);
    gd().selectedIndex = 5;
    EventBag::Invoke(EnumEvent::EvMs_Plot1);
    ASSERT_EQ(m.completedMid, 800510);
    m.CollectNoti();
    EXPECT_EQ(m.completedMid, -1);
    EXPECT_TRUE(gd().completedMId.empty());
    EXPECT_EQ(gd().usr.uExt.miGet[800], 10);
    EXPECT_EQ(gd().usr.uExt.miComCnt, 1);
    EXPECT_EQ(server().usr.uExt.miComCnt, 1);
    m.CollectNoti(); // nothing left to take
    EXPECT_EQ(gd().usr.uExt.miComCnt, 1);
}

TEST(MissionCountdown, HoursAndMinutesInTwoDigits) {
    const std::int64_t left = 3 * 3600 + 5 * 60 + 30;
    EXPECT_EQ(MissionNew::LeftTimeText(left, "en", false),
              "ENDS IN <color=yellow>03</color><color=white>:</color><color=yellow>05</color>");
    EXPECT_EQ(MissionNew::LeftTimeText(left, "en", true),
              "ENDS IN <color=yellow>03</color><color=#00000000>:</color><color=yellow>05</color>");
    EXPECT_EQ(MissionNew::LeftTimeText(left, "JA", false),
              "<color=yellow>03</color><color=white>:</color><color=yellow>05</color> 後まで");
    EXPECT_EQ(MissionNew::LeftTimeText(-10, "en", false),
              "ENDS IN <color=yellow>00</color><color=white>:</color><color=yellow>00</color>");
}

TEST_F(MissionModel, TheDayLeftRunsToLocalMidnight) {
    // 19:30 local: four and a half hours left.
    EXPECT_EQ(MissionNew::SecondsLeft(20261227), 4 * 3600 + 30 * 60);
}

} // namespace
} // namespace Tarvo::Top
