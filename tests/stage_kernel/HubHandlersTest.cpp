#include "stage_kernel/hub/HubHandlers.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

TEST(HubHandlers, TopExpChangeRateFollowsTheLastReelAndTheNormalSpeed) {
    struct Row {
        std::vector<int> slotCnt;
        int normalSpeed;
        float rate;
    };
    const Row rows[] = {
        {{20, 24, 30}, 10, 1.75f}, // the last reel's length, not the first's
        {{30, 24, 20}, 10, 1.25f},
        {{40}, 0, 0.25f}, // no speed: the spin counts as none
        {{}, 8, 0.25f},   // no reels
        {{9, 9, 9, 9, 12}, 48, 0.375f},
    };
    for (const Row& row : rows) {
        ReelOption reel;
        reel.slotCnt = row.slotCnt;
        reel.normalSpeed = row.normalSpeed;
        EXPECT_FLOAT_EQ(TopExpChangeRate(reel), row.rate) << row.slotCnt.size() << " reels at " << row.normalSpeed;
    }
}

TEST(HubHandlers, TakeJackpotRedistReadsListsAndTextsAndEmptiesTheSlot) {
    struct Row {
        nlohmann::ordered_json received;
        std::optional<std::vector<float>> values;
    };
    const Row rows[] = {
        {nlohmann::ordered_json::array({1.5, 2, 3}), std::vector<float>{1.5f, 2.0f, 3.0f}},
        {"[4,5.25]", std::vector<float>{4.0f, 5.25f}},
        {nlohmann::ordered_json::array(), std::vector<float>{}},
        {"not json", std::vector<float>{}}, // a text that does not read is an empty list: nothing moves
        {nlohmann::ordered_json{{"a", 1}}, std::nullopt},
        {nlohmann::ordered_json::array({1, "x"}), std::nullopt},
    };
    for (const Row& row : rows) {
        nlohmann::ordered_json slot = row.received;
        EXPECT_EQ(TakeJackpotRedist(slot), row.values) << row.received.dump();
        EXPECT_EQ(slot, nlohmann::ordered_json("")) << row.received.dump();
    }
}

TEST(HubHandlers, PlaceJackpotRedistIsRightAligned) {
    struct Row {
        std::vector<float> values;
        std::vector<float> after;
    };
    const std::vector<float> before = {10, 20, 30, 40};
    const Row rows[] = {
        {{1, 2}, {10, 20, 1, 2}},           // fewer values: the first grades keep theirs
        {{1, 2, 3, 4}, {1, 2, 3, 4}},       // one value a grade
        {{0, 1, 2, 3, 4, 5}, {2, 3, 4, 5}}, // more values: the first ones are dropped
        {{}, {10, 20, 30, 40}},             // nothing sent
    };
    for (const Row& row : rows) {
        std::vector<float> saveMoney = before;
        PlaceJackpotRedist(saveMoney, row.values);
        EXPECT_EQ(saveMoney, row.after) << row.values.size() << " values";
    }
    std::vector<float> none;
    PlaceJackpotRedist(none, {1, 2});
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace Tarvo::StageKernel
