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

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
