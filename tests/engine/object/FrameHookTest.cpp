// Frame hooks that add or remove hooks while the hooks run, on the real frame loop: who runs in this pass
// and the next, and when a removed hook's captures go.
#include "engine/object/Engine.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;
using engine::FramePhase;
using Journal = std::vector<std::string>;

// Runs its action as it is torn down: a capture whose end does something.
struct OnTeardown {
    std::function<void()> action;
    explicit OnTeardown(std::function<void()> a) : action(std::move(a)) {}
    ~OnTeardown() {
        if (action) action();
    }
};

TEST(FrameHooks, AHookRemovedDuringThePassIsNotCalledAgain) {
    Journal j;
    Engine e;
    int a = 0, c = 0;
    a = e.AddFrameHook(FramePhase::Update, [&](float, float) {
        j.push_back("a");
        e.RemoveFrameHook(a); // itself
        e.RemoveFrameHook(c); // one later in the list, not yet called in this pass
    });
    e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("b"); });
    c = e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("c"); });
    e.Step();
    EXPECT_EQ(j, (Journal{"a", "b"}));
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"b"}));
}

TEST(FrameHooks, AHookRemovedAfterItsCallInThePassIsGoneNextFrame) {
    Journal j;
    Engine e;
    int first = 0;
    first = e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("first"); });
    e.AddFrameHook(FramePhase::Update, [&](float, float) {
        j.push_back("second");
        e.RemoveFrameHook(first);
    });
    e.Step();
    EXPECT_EQ(j, (Journal{"first", "second"}));
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"second"}));
}

// Added during a pass: not in that pass, but in a later phase of the same frame.
TEST(FrameHooks, AHookAddedByAHookWaitsForTheNextPass) {
    Journal j;
    Engine e;
    bool added = false;
    e.AddFrameHook(FramePhase::Update, [&](float, float) {
        j.push_back("update");
        if (added) return;
        added = true;
        e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("new update"); });
        e.AddFrameHook(FramePhase::LateUpdate, [&](float, float) { j.push_back("new late"); });
    });
    e.Step();
    EXPECT_EQ(j, (Journal{"update", "new late"}));
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"update", "new update", "new late"}));
}

// Added and removed within one pass: it never runs, and its captures go as it is removed; the hooks
// added beside it keep their order.
TEST(FrameHooks, AHookAddedAndRemovedInOnePassNeverRuns) {
    Journal j;
    Engine e;
    bool added = false;
    e.AddFrameHook(FramePhase::Update, [&](float, float) {
        j.push_back("update");
        if (added) return;
        added = true;
        e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("one"); });
        auto bye = std::make_shared<OnTeardown>([&j] { j.push_back("gone's captures go"); });
        const int gone = e.AddFrameHook(FramePhase::Update, [&j, bye](float, float) { j.push_back("gone"); });
        bye.reset();
        e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("two"); });
        e.RemoveFrameHook(gone);
    });
    e.Step();
    EXPECT_EQ(j, (Journal{"update", "gone's captures go"}));
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"update", "one", "two"}));
}

// A hook that removes one before it leaves the hooks after it where the pass finds them.
TEST(FrameHooks, AHookRemovingAnEarlierOneLeavesTheLaterOnesInThePass) {
    Journal j;
    Engine e;
    int a = 0;
    a = e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("a"); });
    e.AddFrameHook(FramePhase::Update, [&](float, float) {
        j.push_back("b");
        if (a != 0) e.RemoveFrameHook(a);
        a = 0;
    });
    e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("c"); });
    e.Step();
    EXPECT_EQ(j, (Journal{"a", "b", "c"}));
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"b", "c"}));
}

// A hook that removes itself and then adds many (the list grows under it) still reads its own captures,
// which go only as its call returns.
TEST(FrameHooks, AHookKeepsItsCapturesUntilItsCallReturns) {
    Engine e;
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    std::array<int, 32> big{};
    big.fill(5);
    int id = 0, seen = 0, calls = 0;
    bool aliveAfterRemove = false;
    id = e.AddFrameHook(FramePhase::Update, [&, token = std::move(token), big](float, float) {
        ++calls;
        e.RemoveFrameHook(id);
        for (int i = 0; i < 100; ++i) e.AddFrameHook(FramePhase::Update, [](float, float) {});
        aliveAfterRemove = !watch.expired();
        seen = *token + big[31];
    });
    e.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(aliveAfterRemove);
    EXPECT_EQ(seen, 12);
    EXPECT_TRUE(watch.expired());
    e.Step();
    EXPECT_EQ(calls, 1);
}

// Another hook removed during the pass lets its captures go at once; so does a hook removed outside a
// pass, even when its captures' teardown removes a hook in turn.
TEST(FrameHooks, ARemovedHookLetsItsCapturesGoAtOnce) {
    Journal j;
    Engine e;
    int victim = 0;
    e.AddFrameHook(FramePhase::Update, [&](float, float) {
        if (victim == 0) return;
        e.RemoveFrameHook(victim);
        j.push_back("removed");
        victim = 0;
    });
    auto bye = std::make_shared<OnTeardown>([&j] { j.push_back("victim's captures go"); });
    victim = e.AddFrameHook(FramePhase::Update, [&j, bye](float, float) { j.push_back("victim"); });
    bye.reset();
    e.Step();
    EXPECT_EQ(j, (Journal{"victim's captures go", "removed"}));

    j.clear();
    int other = e.AddFrameHook(FramePhase::LateUpdate, [&j](float, float) { j.push_back("other"); });
    auto chain = std::make_shared<OnTeardown>([&] {
        j.push_back("first's captures go");
        e.RemoveFrameHook(other);
    });
    const int first = e.AddFrameHook(FramePhase::LateUpdate, [&j, chain](float, float) { j.push_back("first"); });
    chain.reset();
    e.RemoveFrameHook(first);
    EXPECT_EQ(j, (Journal{"first's captures go"}));
    e.Step();
    EXPECT_EQ(j, (Journal{"first's captures go"}));
}

TEST(FrameHooks, AnEmptyHookIsSkipped) {
    Journal j;
    Engine e;
    e.AddFrameHook(FramePhase::Update, nullptr);
    e.AddFrameHook(FramePhase::Update, [&](float, float) { j.push_back("b"); });
    e.Step();
    EXPECT_EQ(j, (Journal{"b"}));
}

} // namespace
} // namespace enginetest
