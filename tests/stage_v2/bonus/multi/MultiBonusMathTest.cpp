#include <algorithm>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "stage_v2/bonus/multi/MultiBonusMath.h"

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

TEST(MultiBonusMath, APlanTakesItsKindsFromTheBagAndRefillsItOnce) {
    engine::Random rnd;
    rnd.InitState(7);
    std::deque<std::int32_t> rt;
    std::vector<std::int32_t> bag = {3};
    int changes = 0;
    // Outcome 2 (the only one): three spins; the bag's one entry, then a refill of [0, 0, 4].
    const auto plan = DrawMultiPlan(rt, {0, 0, 1}, bag, {2, 0, 0, 0, 1}, rnd, 1500, [&changes] { ++changes; });
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0], (MultiStepResult{3, 1500}));
    // The other two and the one left make up the refill.
    std::vector<std::int32_t> refill = {plan[1].gNo, plan[2].gNo};
    ASSERT_EQ(bag.size(), 1u);
    refill.push_back(bag[0]);
    std::sort(refill.begin(), refill.end());
    EXPECT_EQ(refill, (std::vector<std::int32_t>{0, 0, 4}));
    EXPECT_EQ(changes, 4) << "three takes and one refill";
    EXPECT_TRUE(rt.empty());
    std::vector<std::int32_t> empty;
    std::deque<std::int32_t> none;
    EXPECT_TRUE(DrawMultiPlan(none, {}, empty, {1}, rnd, 1, {}).empty()) << "no outcome counts";
    EXPECT_TRUE(DrawMultiPlan(none, {1}, empty, {0, 0}, rnd, 1, {}).empty()) << "no kind counts";
}

TEST(MultiBonusMath, CoinSegmentsTakeTheirSharesInOrderAndTheRestStays) {
    std::vector<int> amounts = {0, 1, -1, 1, 1, 0};
    SetWheelCoinAmounts(amounts, {0.5f, 1.2345f}, 10000);
    // 12,345 keeps its three leading digits; a segment past the shares pays nothing.
    EXPECT_EQ(amounts, (std::vector<int>{0, 5000, -1, 12300, 0, 0}));
    EXPECT_EQ(MultiConsolation(1.0f, 10.0f, 20), 200);
    EXPECT_EQ(MultiCoinBase(10.0f, 20), 200);
}

// The retrigger game's slots: entry 1 of its selects becomes the consolation coin, and the steering lands
// every pick on the first slot whose grade is 0 or less.
TEST(MultiBonusMath, TheRetriggerPickLandsOnTheSlotThatGoesOnAndPaysItsCoin) {
    std::vector<float> selects = {0};
    SetRetriggerSelects(selects, 200);
    EXPECT_EQ(selects, (std::vector<float>{0, 200}));
    selects = {75, 50, 10};
    SetRetriggerSelects(selects, 1234);
    EXPECT_EQ(selects, (std::vector<float>{75, 1234, 10}));
    struct Case {
        std::vector<float> grades;
        int slot;
    };
    for (const Case& c : {Case{{0, 1}, 0}, Case{{1, 0}, 1}, Case{{1, -1, 0}, 1}, Case{{1, 2}, -1}, Case{{}, -1}})
        EXPECT_EQ(RetriggerSteeredSlot(c.grades), c.slot) << c.grades.size() << " grades";
    // A coin keeps its three leading digits; a slot outside the selects holds nothing.
    EXPECT_EQ(RetriggerSlotCoin(selects, 0), 75);
    EXPECT_EQ(RetriggerSlotCoin(selects, 1), 1230);
    EXPECT_EQ(RetriggerSlotCoin(selects, 2), 10);
    EXPECT_EQ(RetriggerSlotCoin(selects, 3), 0);
    EXPECT_EQ(RetriggerSlotCoin(selects, -1), 0);
    // The slot just past the last holds nothing, whatever the memory beyond the selects still holds.
    std::vector<float> shrunk{75, 50, 999};
    shrunk.pop_back();
    EXPECT_EQ(RetriggerSlotCoin(shrunk, 2), 0);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
