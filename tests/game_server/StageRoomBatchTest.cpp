// Room in and out and the spin batch of both engines' stage act handlers over fake hubs.

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "StageRoomBatchCases.h"
#include "core/events/EventBag.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture_v1;

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, StageRoom, testing::Engines, testing::EngineName);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, SpinBatch, testing::Engines, testing::EngineName);

using StageRoom_v1 = StageActFixture_v1;

TEST_F(StageRoom_v1, ActsOfTheOtherEngineAreNotAnswered) {
    Enter();
    for (int act : {11500, 16007, 16003, 10100, 10300}) {
        Send(act);
        EXPECT_FALSE(handler->msg.result) << act;
        EXPECT_EQ(handler->msg.act, act);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(handler->msg.data)) << act;
    }
    EXPECT_TRUE(reports().empty());
}

using SpinBatch_v2 = SpinBatch<testing::Engine_v2>;

// The chained acts seen from inside the lobby's player level-up: each raised act is settled before the
// next begins.
TEST_F(SpinBatch_v2, WaitingActsFollowInOrderEachSettledBeforeTheNext) {
    // Enough stage experience for a stage level-up once the batch is in: 60 spins x 200.
    std::vector<std::string> order;
    server().SetLobbyAct(11200, {[&](LocalHandler& h) {
                                     // 11800 ran before: its rates are out; 11400 not yet.
                                     order.push_back("11200 betRate " + std::to_string(gd().currentBetRate) +
                                                     " stage lev " + std::to_string(liveStage().comm.sInfo.lev));
                                     h.usr.uInfo.lev += 1;
                                     h.handler10000->F_11200();
                                     h.msg.result = true;
                                 },
                                 [&](LocalHandler& h) {
                                     order.push_back("R11200");
                                     h.handler10000->R11200();
                                 }});
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { order.push_back("raised " + std::to_string(gd().actID)); });
    liveStage().comm.sInfo.umb = 0;
    hub->bet = 3; // the bet class the spin bar changed to while the batch was open
    gd().waitServer = gd().levUp = gd().bsLevUp = true;
    hub->batch = {100, 0, 0, 60};
    Send(11000);
    // The listener after the dispatcher hears each raise once its act is done, innermost first; the outer
    // raise ends with the act number the last chained act left.
    EXPECT_EQ(order, (std::vector<std::string>{"raised 11800", "11200 betRate 80 stage lev 1", "R11200", "raised 11200",
                                               "raised 11400", "raised 11400"}));
    EXPECT_FALSE(gd().waitServer);
    EXPECT_FALSE(gd().levUp);
    EXPECT_FALSE(gd().bsLevUp);
    EXPECT_TRUE(gd().buLevUp);
    EXPECT_EQ(room().bClass, 3);
    EXPECT_EQ(room().spinExp, 5 * 0 * 41) << "line experience not read yet: 0 per spin";
    EXPECT_EQ(liveStage().comm.sInfo.lev, 2);
    EXPECT_EQ(liveStage().comm.sInfo.exp, 2000);
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
}

} // namespace
} // namespace Tarvo::Lib
