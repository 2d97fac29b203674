/*
 * Checks three kinds of helper: adding experience to a level, packing mission counters as
 * two-digit pairs in one 64-bit number, and reading the network state. The counters are written
 * through SetMission, either on a bare number or on a map entry, and read back through GetMission
 * with the same step count, which fixes where each pair sits. Refused writes must leave the data
 * as it was and send a report, which the tests collect with an ErrorCapture.
 */
#include "core/util/UtilNet.h"
#include "core/util/UtilNetwork.h"

#include "core/errors/ErrorCapture.h"
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

TEST(UtilNet, AddExpRaisesAtMostOneLevel) {
    struct Row {
        int level;
        std::int64_t exp;
        int add;
        std::int64_t nexp;
        int levelAfter;
        std::int64_t expAfter;
    };
    // 90 + 250 = 340 passes 100 several times, yet only one level is taken and 240 remains.
    // Reaching the threshold exactly also raises the level: 70 + 30 leaves 0. A threshold of 0 is
    // met at once.
    const std::vector<Row> rows = {
        {3, 90, 30, 100, 4, 20}, {3, 90, 250, 100, 4, 240}, {3, 10, 30, 100, 3, 40},
        {3, 70, 30, 100, 4, 0},  {1, 0, 0, 0, 2, 0},
    };
    for (const Row& r : rows) {
        // AddExp changes both arguments in place, so it works on copies of the row.
        int level = r.level;
        std::int64_t exp = r.exp;
        UtilNet::AddExp(level, exp, r.add, r.nexp);
        EXPECT_EQ(level, r.levelAfter);
        EXPECT_EQ(exp, r.expAfter);
    }
}

TEST(UtilNet, MissionCountersPackedInPairs) {
    std::int64_t set = 0;
    UtilNet::SetMission(set, 3, 0, 5);
    UtilNet::SetMission(set, 3, 1, 7);
    UtilNet::SetMission(set, 3, 2, 12);
    // Step 0 is the leftmost pair, so the weights are 10000, 100 and 1: 5 * 10000 + 7 * 100 + 12.
    EXPECT_EQ(set, 50712);
    struct Row {
        std::int64_t set;
        int maxlen, index;
        std::int64_t expected;
    };
    // An index past the last step reads the last pair: step 5 of 3 gives 12, in line with the
    // weight of 1 expected from StepWeight below.
    const std::vector<Row> rows = {
        {50712, 3, 0, 5},
        {50712, 3, 1, 7},
        {50712, 3, 2, 12},
        {50712, 3, 5, 12},
        {0, 3, 1, 0},
        {99'0000'0000'0000'0000LL, 9, 0, 99}, // nine pairs fill 64 bits
        {1'02'03'04'05'06'07'08'09LL, 9, 8, 9},
        {1'02'03'04'05'06'07'08'09LL, 9, 3, 4},
    };
    for (const Row& r : rows) EXPECT_EQ(UtilNet::GetMission(r.set, r.maxlen, r.index), r.expected);
    EXPECT_EQ(UtilNet::StepWeight(3, 0), 10000);
    EXPECT_EQ(UtilNet::StepWeight(3, 7), 1);
    EXPECT_EQ(UtilNet::GetMission(5, 40, 0), 0); // past what a number holds: no division by zero

    std::int64_t carry = 99;
    // The value is added, not stored over the old one: 99 + 1 = 100, which reads as 1 for step 0
    // and 0 for step 1.
    UtilNet::SetMission(carry, 2, 1, 1); // a counter past 99 carries into the step before it
    EXPECT_EQ(carry, 100);
}

// A 64-bit number holds nine pairs: a mission of more steps (or a step before the first) is refused and
// reported, never packed into a wrapped number.
TEST(UtilNet, MissionOfMoreStepsThanANumberHoldsIsRefused) {
    std::vector<std::string> reports;
    testing::ErrorCapture capture([&](const std::string& text) { reports.push_back(text); });
    struct Row {
        int maxlen, index;
        bool refused;
    };
    const std::vector<Row> rows = {
        {9, 0, false}, {9, 8, false}, {10, 0, true}, {10, 9, true}, {40, 39, true}, {3, -1, true}, {9, -1, true},
    };
    for (const Row& r : rows) {
        reports.clear();
        std::int64_t set = 1'02'03'04'05'06'07'08'09LL;
        const std::int64_t before = set;
        UtilNet::SetMission(set, r.maxlen, r.index, 1);
        // Reads the untouched copy, so the result does not depend on what the write above did.
        const std::int64_t read = UtilNet::GetMission(before, r.maxlen, r.index);
        if (r.refused) {
            EXPECT_EQ(set, before) << r.maxlen << " " << r.index;
            EXPECT_EQ(read, 0) << r.maxlen << " " << r.index;
            // One report comes from the write and one from the read, in that order, so reports[0]
            // is the write's.
            ASSERT_EQ(reports.size(), 2u) << r.maxlen << " " << r.index;
            EXPECT_NE(reports[0].find("steps"), std::string::npos) << reports[0];
        } else {
            EXPECT_NE(set, before);
            EXPECT_TRUE(reports.empty());
        }
    }
    RecordMap<int, std::int64_t> miSet;
    miSet[100] = 5;
    reports.clear();
    // Twelve steps exceed the nine pairs, so the map form must refuse as well and keep the stored
    // 5.
    UtilNet::SetMission(miSet, 100, 12, 0, 1);
    EXPECT_EQ(*miSet.Find(100), 5);
    EXPECT_EQ(reports.size(), 1u);
}

TEST(UtilNet, MissionSetOfAStage) {
    RecordMap<int, std::int64_t> miSet;
    miSet[0] = 0;
    miSet[500] = 10203;
    UtilNet::SetMission(miSet, 500, 3, 2, 4);
    // Only the last pair moves: 03 + 4 = 07.
    EXPECT_EQ(*miSet.Find(500), 10207);

    std::vector<std::string> reports;
    {
        testing::ErrorCapture capture([&](const std::string& text) { reports.push_back(text); });
        // Stage 600 has no entry. The write must not create one, and the report has to name the
        // missing key.
        UtilNet::SetMission(miSet, 600, 3, 0, 1);
    }
    EXPECT_FALSE(miSet.Contains(600));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("600"), std::string::npos);
}

TEST(UtilNetwork, OnlineAndWifiFollowReachability) {
    struct Row {
        platform::NetworkReachability reach;
        bool online, wifi;
    };
    const std::vector<Row> rows = {
        {platform::NetworkReachability::NotReachable, false, false},
        {platform::NetworkReachability::ReachableViaCarrierDataNetwork, true, false},
        {platform::NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
    };
    for (const Row& r : rows) {
        // Set before both reads, so each answer must follow the current state and not one kept
        // from an earlier row.
        platform::Reachability::Force(r.reach);
        EXPECT_EQ(UtilNetwork::IsOnline(), r.online);
        EXPECT_EQ(UtilNetwork::IsWifi(), r.wifi);
    }
}

} // namespace
} // namespace Tarvo::Lib
