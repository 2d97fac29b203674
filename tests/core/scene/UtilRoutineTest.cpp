#include "core/store/GlobalDataFixture.h"

#include "core/errors/ErrorReport.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/IPopup.h"

#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

namespace Tarvo::Lib {
namespace {

// Counts what the popup wait asks of the watchdog.
struct CountingChannel : IErrorChannel {
    int extendAll = 0;
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string&) override {}
    void ActionStart(EnumActionState, float) override {}
    void ActionExtend(EnumActionState, float) override {}
    void ActionExtendAll(float) override { ++extendAll; }
    void ActionFinish(EnumActionState) override {}
    void AbortAll() override {}
};

struct Popup : engine::Component, IPopup {
    void ClosePopup() override {}
    void DisablePopup() override {}
};

struct Sequence : engine::Component {};

class UtilRoutineTest : public testing::GlobalDataFixture {
protected:
    UtilRoutineTest() { InstallErrorChannel(channel); }
    ~UtilRoutineTest() override { RemoveErrorChannel(channel.get()); }
    std::shared_ptr<CountingChannel> channel = std::make_shared<CountingChannel>();
};

TEST_F(UtilRoutineTest, ThreeWaitersOnOnePopupExtendTheWatchdogOncePerHalfSecond) {
    ASSERT_NE(GlobalData::Instance(), nullptr); // the store comes up with its error channel
    auto* host = engine::GameObject::Create("seq")->AddComponent<Sequence>();
    auto* popup = engine::GameObject::Create("popup")->AddComponent<Popup>();
    gd().PushPopup(popup);
    gd().topState = gd().topState | EnumTopState::Es_Popup; // the opener sets the flag
    int finished = 0;
    auto waiter = [](int& f) -> engine::Routine {
        co_await UtilRoutine::WaitPopup();
        ++f;
    };
    for (int i = 0; i < 3; ++i) host->StartCoroutine(waiter(finished));
    e.RunFor(2.0);
    EXPECT_EQ(finished, 0);
    EXPECT_GE(channel->extendAll, 4);
    EXPECT_LE(channel->extendAll, 5);
    gd().PopupRemove(false);
    e.RunFor(0.55);
    EXPECT_EQ(finished, 3); // each notices the closed popup within half a second
    EXPECT_FALSE(UtilRoutine::playonce());
}

// The waiter holding this half second may die mid-wait (its object destroyed, its routine stopped): the
// hold goes with it, so the next waiter still keeps the watchdog from running out.
TEST_F(UtilRoutineTest, HoldEndsWithTheWaiterThatHeldIt) {
    ASSERT_NE(GlobalData::Instance(), nullptr);
    auto* popup = engine::GameObject::Create("popup")->AddComponent<Popup>();
    gd().PushPopup(popup);
    gd().topState = gd().topState | EnumTopState::Es_Popup;
    auto waiter = []() -> engine::Routine { co_await UtilRoutine::WaitPopup(); };
    for (const bool destroyObject : {true, false}) {
        auto* holder = engine::GameObject::Create("holder")->AddComponent<Sequence>();
        auto h = holder->StartCoroutine(waiter());
        e.RunFor(0.1);
        ASSERT_TRUE(UtilRoutine::playonce());
        if (destroyObject) e.Destroy(holder->gameObject());
        else holder->StopCoroutine(h);
        e.Step();
        EXPECT_FALSE(UtilRoutine::playonce()) << destroyObject;

        const int before = channel->extendAll;
        auto* next = engine::GameObject::Create("next")->AddComponent<Sequence>();
        next->StartCoroutine(waiter());
        e.RunFor(1.0);
        EXPECT_GE(channel->extendAll - before, 2) << destroyObject;
        e.Destroy(next->gameObject());
        e.Step();
    }
}

TEST_F(UtilRoutineTest, NoPopupFinishesAtOnce) {
    ASSERT_NE(GlobalData::Instance(), nullptr); // the store comes up with its error channel
    auto* host = engine::GameObject::Create("seq")->AddComponent<Sequence>();
    bool done = false;
    auto waiter = [](bool& d) -> engine::Routine {
        co_await UtilRoutine::WaitPopup();
        d = true;
    };
    host->StartCoroutine(waiter(done));
    EXPECT_TRUE(done);
    EXPECT_EQ(channel->extendAll, 0);
}

TEST_F(UtilRoutineTest, PlayAniHidesAfterTheStateLength) {
    auto parsed = engine::AnimatorController::Parse(
        R"({"name": "Banner", "defaultState": "show", "states": [{"name": "show", "length": 1.2}]})", "banner");
    ASSERT_TRUE(parsed.controller);
    auto* go = engine::GameObject::Create("banner");
    go->SetActive(false);
    auto* ani = go->AddComponent<engine::Animator>();
    ani->SetController(parsed.controller);
    auto* host = engine::GameObject::Create("seq")->AddComponent<Sequence>();
    host->StartCoroutine(UtilRoutine::PlayAni(ani, 0));
    EXPECT_TRUE(go->activeSelf());
    const auto start = e.time().frameCount;
    e.RunUntil([go] { return !go->activeSelf(); }, 200);
    // One frame to read the length, then 1.2 s.
    EXPECT_EQ(e.time().frameCount - start, 1 + 72);
}

TEST_F(UtilRoutineTest, ChangeTextCountsUpAndEndsOnTheLastValue) {
    auto* text = engine::GameObject::Create("count")->AddComponent<engine::Text>();
    auto* host = engine::GameObject::Create("seq")->AddComponent<Sequence>();
    auto h = host->StartCoroutine(UtilRoutine::ChangeText(text, 0, 1000, 2));
    e.RunFrames(10);
    const int mid = std::stoi(text->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1000);
    e.RunFrames(40);
    EXPECT_EQ(text->text(), "1000");
    EXPECT_FALSE(h.IsRunning());
}

} // namespace
} // namespace Tarvo::Lib
