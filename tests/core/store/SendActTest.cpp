#include "core/store/SendAct.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"

namespace Tarvo::Lib {
namespace {

using testing::GlobalDataFixture;

// What the server's place on the bus sees when the act is raised: the request fields as they stand then.
class SendActTest : public GlobalDataFixture {
protected:
    void SetUp() override {
        GlobalData& g = gd();
        g.actID = 7; // left by an earlier act
        g.ty = 9;
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            const GlobalData* s = GlobalData::Instance();
            heard.push_back(std::to_string(s->actID) + " ty " + std::to_string(s->ty));
        });
    }
    std::vector<std::string> heard;
};

TEST_F(SendActTest, WritesTheRequestFieldsThenRaisesOnce) {
    struct Case {
        const char* what;
        ActArgs args;
        const char* expected;
    };
    const Case cases[] = {
        {"no kind: the last kind stays", {}, "11000 ty 9"},
        {"a kind", {.ty = 1500}, "11000 ty 1500"},
        {"kind zero is written, not skipped", {.ty = 0}, "11000 ty 0"},
    };
    for (const Case& c : cases) {
        heard.clear();
        gd().ty = 9;
        SendAct(gd(), kActSpinBatch, c.args);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected}) << c.what;
    }
}

// A reply that chains another act inside the raise sees its own number; the outer act's fields are not
// written back afterwards.
TEST_F(SendActTest, AnActChainedInsideTheRaiseKeepsItsOwnFields) {
    EventBag::ListenerId chain = 0;
    chain = EventBag::AddListening(EnumEvent::EvNet_Send, [&chain] {
        EventBag::RemoveListening(EnumEvent::EvNet_Send, chain);
        SendAct(*GlobalData::Instance(), kActLevelUp);
    });
    SendAct(gd(), kActSpinBatch, {.ty = 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"11000 ty 3", "11200 ty 3"}));
    EXPECT_EQ(gd().actID, kActLevelUp);
}

TEST_F(SendActTest, NextFrameWritesNowAndRaisesAFrameLater) {
    SendAct(gd(), kActBigBonusSelect, {.ty = 2, .raise = ActRaise::NextFrame});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(gd().actID, kActBigBonusSelect);
    EXPECT_EQ(gd().ty, 2);
    e.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"15000 ty 2"});
}

// Without a store nothing is written, and the raise still reaches the listeners.
TEST_F(SendActTest, WithoutAStoreStillRaises) {
    int raised = 0;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&raised] { ++raised; });
    SendAct(nullptr, kActSpinBatch, {.ty = 4});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"7 ty 9"});
}

} // namespace
} // namespace Tarvo::Lib
