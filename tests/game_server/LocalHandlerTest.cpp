#include "game_server/dispatcher/LocalHandler.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/events/EventBag.h"
#include "engine/base/Random.h"
#include "game_server/dispatcher/LocalHandler20000.h"

namespace Tarvo::Lib {
namespace {

using testing::LocalHandlerFixture;

// A stage act handler that records what the dispatcher hands it.
struct RecordingStageHandler : ILocalHandler10000 {
    std::vector<std::string>* calls = nullptr;
    void Init(LocalHandler&) override { calls->push_back("init"); }
    void Send(int actid) override { calls->push_back("send " + std::to_string(actid)); }
    void F_11200() override { calls->push_back("F_11200"); }
    void R11200() override { calls->push_back("R11200"); }
    void SetExpRate() override {}
    void OnMessage() override {}
};

using LocalHandlerCopy = LocalHandlerFixture;

TEST_F(LocalHandlerCopy, PlayerCopyIsBuiltFieldByField) {
    User& live = gd().usr;
    live.uInfo = {7, 123456, 12, 900, 55, 4000, 30};
    live.uExt.name = "kim";
    live.uExt.boCnt = 20;
    live.uExt.boLevGap = 9;
    live.uExt.chip = 44;
    live.uExt.ownItem["dw"] = 3;
    live.uRef.firBuy = {1, 2, 3, 4, 5, 6, 7};
    live.uRef.lbSelCnt = std::vector<int>{1, 1};
    live.uRef.dwSelCnt = std::vector<int>{5, 5, 5};
    live.uLoc.boSpinMax = 10;
    live.uLoc.lastRClass = 2;
    live.appver = 99;

    const User& copy = server().usr;
    EXPECT_EQ(copy.uInfo.uid, 7);
    EXPECT_EQ(copy.uInfo.coin, 123456);
    EXPECT_EQ(copy.uInfo.lev, 12);
    EXPECT_EQ(copy.uInfo.exp, 900);
    EXPECT_EQ(copy.uInfo.spinCnt, 0) << "the spin count keeps its default";
    EXPECT_EQ(copy.uInfo.nExp, 4000);
    EXPECT_EQ(copy.uInfo.boPoint, 30);
    EXPECT_EQ(copy.uExt.name, "kim");
    EXPECT_EQ(copy.uExt.chip, 44);
    EXPECT_EQ(*copy.uExt.ownItem.Find("dw"), 3);
    EXPECT_EQ(copy.uExt.boLevGap, 0);
    EXPECT_EQ(copy.uRef.firBuy, (std::vector<int>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(copy.uRef.lbSelCnt, live.uRef.lbSelCnt);
    EXPECT_EQ(copy.uLoc.lastRClass, 0) << "the device-side part keeps its defaults";
    EXPECT_EQ(copy.appver, 0);
    // The boost run covers the spins the player holds, in both records.
    EXPECT_EQ(live.uLoc.boSpinMax, 20);
    EXPECT_EQ(copy.uLoc.boSpinMax, 20);
}

TEST_F(LocalHandlerCopy, WheelBagsAndPurchaseDaysAreTheLiveRecordsOwn) {
    gd().usr.uRef.dwSelCnt = std::vector<int>{5, 5, 5};
    LocalHandler& s = server();
    (*s.SelCnt(LocalHandler::SelBag::dw))[1] = 0;
    EXPECT_EQ(gd().usr.uRef.dwSelCnt, (std::vector<int>{5, 0, 5}));
    gd().usr.uRef.dwSelCnt->at(2) = 1;
    EXPECT_EQ(*s.SelCnt(LocalHandler::SelBag::dw), (std::vector<int>{5, 0, 1}));
    s.FirBuyDay()[0] = std::vector<std::int64_t>{20261227};
    EXPECT_EQ(gd().usr.uRef.firBuyDay[0], (std::vector<std::int64_t>{20261227}));
    // A bag the live record did not have is not shared: the copy's own stays empty.
    EXPECT_FALSE(s.SelCnt(LocalHandler::SelBag::gw).has_value());
}

TEST_F(LocalHandlerCopy, StageCopiesTakeLevelPoolAndFeatureStateOnly) {
    UserStageData record = UserStageData::NewRecord(500, 7, 1000, 3, 4);
    record.comm.sInfo = {4, 700, 2000, 30, 40, 2, {1, 1, 1}};
    record.comm.sExt = {11, 3};
    record.rClass[1]->sInfo.tbm = 5555;
    record.rClass[1]->sInfo.jptbm = 99;
    record.rClass[1]->sExt->bm = 8;
    record.rClass[1]->sExt->bigSelCnt = std::vector<int>{2, 2};
    record.rClass[2]->sAdd.reset();
    record.rClass[2]->sState = "saved";
    gd().userStageData[500] = record;

    const std::shared_ptr<CSData> copy = server().SetUsrStage(500);
    EXPECT_EQ(server().usrStage.at(500), copy);
    EXPECT_EQ(copy->comm.sInfo.lev, 4);
    EXPECT_EQ(copy->comm.sInfo.wEarn, 40);
    EXPECT_EQ(copy->comm.sInfo.umb, -1) << "umb keeps its default";
    EXPECT_EQ(copy->comm.sExt, (StageExtComm{11, 3}));
    EXPECT_EQ(copy->rClass[1]->sInfo.tbm, 5555);
    EXPECT_EQ(copy->rClass[1]->sInfo.jptbm, 0);
    EXPECT_EQ(copy->rClass[1]->sExt->bm, 8);
    EXPECT_EQ(copy->rClass[1]->sExt->bigSelCnt, record.rClass[1]->sExt->bigSelCnt);
    EXPECT_EQ(copy->rClass[1]->sAdd, record.rClass[1]->sAdd);
    EXPECT_FALSE(copy->rClass[2]->sAdd.has_value()) << "no add-on in the record, none in the copy";
    EXPECT_FALSE(copy->rClass[2]->sState.has_value());

    EXPECT_THROW((void)server().SetUsrStage(600), std::out_of_range);
    EXPECT_EQ(server().usrStage.count(600), 0u);
}

TEST_F(LocalHandlerCopy, StoredStagesAreCopiedAtCreation) {
    gd().userStageData[100] = UserStageData::NewRecord(100, 7, 1000, 3, 4);
    EXPECT_EQ(server().usrStage.count(100), 1u);
}

class Dispatcher : public LocalHandlerFixture {
protected:
    Dispatcher() { server(); }
    // A lobby act whose request handler runs `request` and whose result handler notes that it ran.
    void Hook(int act, std::function<void(LocalHandler&)> request) {
        server().SetLobbyAct(act, {std::move(request), [this, act](LocalHandler&) { applied.push_back(act); }});
    }
    std::vector<int> applied;
};

TEST_F(Dispatcher, IsTheOnlyListenerOfSend) {
    int other = 0;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&other] { ++other; });
    server().EventRegister();
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvNet_Send), 1);
    Send(20800);
    EXPECT_EQ(other, 0);
}

TEST_F(Dispatcher, EmptyEntriesAreReportedOnceAsFailed) {
    for (int act : {20800, 29000, 30000, 31000}) {
        gd().ty = 4;
        const auto before = reports().size();
        Send(act);
        const auto all = reports();
        ASSERT_EQ(all.size(), before + 1) << act;
        EXPECT_EQ(all.back(), "local msg false : , actid " + std::to_string(act));
        EXPECT_EQ(gd().ty, 4) << "a failed act leaves ty";
    }
}

TEST_F(Dispatcher, FailingActIsReportedTwiceAndNothingIsApplied) {
    Hook(20200, [](LocalHandler& h) {
        h.usr.uInfo.coin += 5; // a change made before the check stays
        h.Fail("collect failed. cnt 9");
    });
    gd().ty = 2;
    const User before = gd().usr;
    const std::int64_t copyCoin = server().usr.uInfo.coin;
    Send(20200);
    EXPECT_EQ(reports(), (std::vector<std::string>{"collect failed. cnt 9",
                                                   "local msg false : collect failed. cnt 9, actid 20200"}));
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(gd().usr, before);
    EXPECT_EQ(gd().ty, 2);
    EXPECT_EQ(server().usr.uInfo.coin, copyCoin + 5);
    EXPECT_EQ(server().errStr, "collect failed. cnt 9");
}

TEST_F(Dispatcher, FailingLevelUpIsReportedOnce) {
    Hook(11200, [](LocalHandler& h) { h.Fail("level up failed. exp 1/2, lev 3"); });
    Send(11200);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : level up failed. exp 1/2, lev 3, actid 11200"}));
}

TEST_F(Dispatcher, FailureWithoutMessageIsReportedOnlyAsFalse) {
    Hook(23000, [](LocalHandler&) { throw std::out_of_range("index"); });
    Send(23000);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : , actid 23000"}));
    EXPECT_TRUE(applied.empty());
}

TEST_F(Dispatcher, SucceededActIsAppliedAndClearsTy) {
    Hook(23200, [](LocalHandler& h) {
        h.msg.result = true;
        h.msg.data = F23200{3};
    });
    gd().ty = 5;
    Send(23200);
    EXPECT_EQ(applied, (std::vector<int>{23200}));
    EXPECT_EQ(gd().ty, 0);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(server().msg.Get<F23200>()->lbCnt, 3);
}

TEST_F(Dispatcher, ChainedActSettlesInsideTheOuterApplication) {
    std::vector<std::string> order;
    server().SetLobbyAct(20300, {[](LocalHandler& h) { h.msg.result = true; },
                                 [&](LocalHandler& h) {
                                     order.push_back("apply 20300");
                                     h.gData().actID = 11200;
                                     h.EvNet_Send();
                                     order.push_back("after 11200");
                                 }});
    server().SetLobbyAct(11200, {[&](LocalHandler& h) {
                                     order.push_back("F_11200");
                                     h.gData().ty = 7; // ty is cleared by the outer act at its end too
                                     h.msg.result = true;
                                 },
                                 [&](LocalHandler&) { order.push_back("R11200"); }});
    gd().ty = 1;
    Send(20300);
    EXPECT_EQ(order, (std::vector<std::string>{"apply 20300", "F_11200", "R11200", "after 11200"}));
    EXPECT_EQ(gd().ty, 0);
}

TEST_F(Dispatcher, OtherActsGoToTheStageHandlerOrNowhere) {
    gd().ty = 3;
    Send(11000); // no stage handler yet: dropped
    EXPECT_TRUE(reports().empty());
    std::vector<std::string> calls;
    auto stage = std::make_shared<RecordingStageHandler>();
    stage->calls = &calls;
    server().StageIn(stage, 100);
    Send(11000);
    Send(99999);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "send 11000", "send 99999"}));
    EXPECT_EQ(gd().ty, 3) << "stage acts leave ty";
    EXPECT_TRUE(reports().empty());
    // Nothing detaches it: a later act still reaches it.
    Send(10200);
    EXPECT_EQ(calls.back(), "send 10200");
}

TEST_F(Dispatcher, ApplyThatThrowsIsReportedAndEscapesNoFurther) {
    server().SetLobbyAct(
        23700, {[](LocalHandler& h) { h.msg.result = true; }, [](LocalHandler&) { throw std::out_of_range("vip"); }});
    gd().ty = 6;
    Send(23700);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg apply failed : vip, actid 23700"}));
    EXPECT_EQ(gd().ty, 6);
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

using LocalHandlerHelpers = testing::LocalHandlerFixture;

TEST_F(LocalHandlerHelpers, AResultListsEachIndexAsOftenAsItsRowCounts) {
    const std::vector<std::vector<int>> table = {{0, 4}, {3, 0, 1}, {0, 0, 0}};
    gd().rnd = engine::SysRandom(5);
    const std::vector<int> first = server().GetResult(table, 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 3);
    EXPECT_EQ(std::count(first.begin(), first.end(), 2), 1);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(server().GetResult(table, 0), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(server().GetResult(table, 2).empty()) << "an all-zero row gives nothing";
    EXPECT_THROW((void)server().GetResult(table, -1), std::out_of_range);

    gd().rnd = engine::SysRandom(5);
    EXPECT_EQ(server().GetResult(table, 1), first) << "the store's generator draws it";
}

TEST_F(LocalHandlerHelpers, ASocialRoomHandlerWorksOnTheServersPlayerCopy) {
    gd().usr.uInfo.uid = 5;
    LocalHandler& h = server();
    h.usr.uInfo.uid = 41;
    h.usr.uExt.name = "copy";
    LocalHandler20000 social;
    social.Init(h);
    const RoomData room = social.GetRoomData();
    EXPECT_EQ(room.usr, (std::vector<int>{41}));
    ASSERT_EQ(room.usrVal.size(), 1u);
    EXPECT_EQ(room.usrVal[0].name, "copy");
    h.usr.uInfo.uid = 42;
    EXPECT_EQ(social.GetRoomData().usr, (std::vector<int>{42})) << "the very copy, not a further one";
    EXPECT_EQ(social.rInfo, RoomInfo{});
}

} // namespace
} // namespace Tarvo::Lib
