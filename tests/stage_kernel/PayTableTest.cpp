#include "stage_kernel/PayTable.h"

#include <vector>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

Lib::IntArray2D Row(const std::vector<int>& pays) {
    Lib::IntArray2D row;
    for (std::size_t k = 0; k < pays.size(); ++k) row.SetItem(static_cast<std::int32_t>(k), pays[k]);
    return row;
}

// Symbols 0 to 4 with their pay groups; 0 is wild, 4 has no group; bonus 5, scatter 6 and jackpot 8
// stand past the grouped symbols, and a negative id is no symbol.
class PayTableTest : public ::testing::Test {
protected:
    PayTableTest() {
        table.Build({0, -1}, 5, 6, {8}, {{0, 1, 2, 3}, {1, 10}, {2, 10}, {3}, {}},
                    {Row({0, 0, 5, 20, 100}), Row({0, 0, 3}), Row({}), Row({0, 1, 2, 4})});
    }
    PayTable table;
};

TEST_F(PayTableTest, RolesStandOnTheirIdsOnly) {
    struct Case {
        int id;
        bool wild, special;
    };
    const Case cases[] = {{0, true, false},  {1, false, false}, {4, false, false}, {5, false, true},  {6, false, true},
                          {7, false, false}, {8, false, true},  {9, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.IsWild(c.id), c.wild) << c.id;
        EXPECT_EQ(table.IsSpecial(c.id), c.special) << c.id;
    }
}

TEST_F(PayTableTest, SymbolsMatchWhenTheirGroupsShareAMember) {
    struct Case {
        int a, b;
        bool match;
    };
    const Case cases[] = {
        {1, 2, true},                                                              // through group 10
        {2, 1, true},   {1, 3, false},  {0, 3, true}, {3, 3, true}, {4, 4, false}, // no group: not even itself
        {1, 5, false},                                                             // past the grouped symbols
        {-1, 1, false}, {1, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(table.Matches(c.a, c.b), c.match) << c.a << " " << c.b;
}

// A row shorter than the widest reads 0 past its end, and HasPayEntry tells that apart from a paid 0.
TEST_F(PayTableTest, PaysReadZeroOutsideTheRowsAndEntries) {
    struct Case {
        int id, k, pay;
        bool row, entry;
    };
    const Case cases[] = {
        {0, 4, 100, true, true}, {0, 5, 0, true, false},   {0, -1, 0, true, false}, {1, 2, 3, true, true},
        {1, 3, 0, true, false},  {1, 4, 0, true, false},   {2, 0, 0, true, false},  {3, 3, 4, true, true},
        {4, 0, 0, false, false}, {-1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.Pay(c.id, c.k), c.pay) << c.id << " " << c.k;
        EXPECT_EQ(table.HasPayRow(c.id), c.row) << c.id;
        EXPECT_EQ(table.HasPayEntry(c.id, c.k), c.entry) << c.id << " " << c.k;
    }
    EXPECT_EQ(table.PayRowCount(), 4u);
}

// A second build starts from nothing: no role, group or pay of the first stays.
TEST_F(PayTableTest, ABuildReplacesTheLastOne) {
    table.Build({3}, -1, -1, {}, {{1}, {1}}, {Row({7})});
    EXPECT_FALSE(table.IsWild(0));
    EXPECT_TRUE(table.IsWild(3));
    EXPECT_FALSE(table.IsSpecial(5));
    EXPECT_TRUE(table.Matches(0, 1));
    EXPECT_FALSE(table.Matches(2, 3));
    EXPECT_EQ(table.Pay(0, 0), 7);
    EXPECT_EQ(table.Pay(0, 4), 0);
    EXPECT_EQ(table.PayRowCount(), 1u);
}

} // namespace
} // namespace Tarvo::StageKernel
