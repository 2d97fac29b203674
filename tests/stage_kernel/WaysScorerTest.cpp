#include "stage_kernel/WaysScorer.h"

#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/ScoringRules.h"

namespace Tarvo::StageKernel {
namespace {

using testing::Columns;
using testing::Grid;

// A 0, B 1, G 2 (in A's pay group), W 3 (wild), S 4 (scatter), D 5 (pays nothing), K 6 (bonus).
constexpr int A = 0, B = 1, G = 2, W = 3, S = 4, D = 5, K = 6;

class WaysScorerTest : public ::testing::Test {
protected:
    WaysScorerTest() {
        rules.symbols.WildID = {W};
        rules.symbols.ScatterID = S;
        rules.symbols.BonusID = K;
        rules.Build({{0}, {1}, {0, 2}, {3}, {4}, {5}, {6}}, {{0, 0, 0, 2, 5, 20},
                                                             {0, 0, 0, 1, 3, 9},
                                                             {0, 0, 0, 4, 8, 16},
                                                             {0, 0, 0, 4, 8, 16},
                                                             {0, 0, 0, 50, 50, 50},
                                                             {0},
                                                             {0, 0, 0, 50, 50, 50}});
    }
    struct Scored {
        std::vector<int> pays;
        std::vector<Grid> records;
    };
    Scored Score(const Grid& cells, WaysScorer::Options options = {}) {
        WaysScorer scorer;
        scorer.Build(5, rules.symbols, rules.pay, options);
        std::vector<int> pays(7, 9); // unlike any result
        std::vector<const Grid*> hits{nullptr};
        scorer.Score(Columns(cells), {pays, hits});
        Scored out{pays, {}};
        for (const Grid* rec : hits) out.records.push_back(*rec);
        return out;
    }

    testing::ScoringRules rules;
};

TEST_F(WaysScorerTest, ASymbolPaysItsWaysOverTheReelsInARow) {
    struct Case {
        const char* name;
        Grid cells; // cells[row][reel]
        std::vector<int> pays;
        std::vector<Grid> records;
    } cases[] = {
        // One A on reel 0, two on reel 1, an A and a wild on reel 2, none on reel 3: 2 x (1 x 2 x 2).
        {"three reels",
         {{D, A, W, D, D}, {A, D, D, D, D}, {D, A, A, D, D}},
         {8, 0, 0, 0, 0, 0, 0},
         {{{1}, {0, 2}, {0, 2}, {}, {}}}},
        {"every reel",
         {{A, A, A, A, A}, {D, D, D, D, A}, {D, D, D, D, D}},
         {40, 0, 0, 0, 0, 0, 0},
         {{{0}, {0}, {0}, {0}, {0, 1}}}},
        {"run of two: below the first pay",
         {{A, A, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}},
         {0, 0, 0, 0, 0, 0, 0},
         {}},
        // G stands in A's pay group, so it carries A's run; on the first reel it leads A's run too.
        {"pay groups",
         {{G, G, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}},
         {2, 0, 0, 0, 0, 0, 0},
         {{{0}, {0}, {0}, {}, {}}}},
        {"scatter and bonus lead nothing",
         {{S, S, S, D, D}, {K, K, K, D, D}, {D, D, D, D, D}},
         {0, 0, 0, 0, 0, 0, 0},
         {}},
        // The wild lead adopts B on reel 1; its record keeps the wild's row on reel 0.
        {"wild lead",
         {{W, B, B, D, D}, {D, D, D, D, D}, {D, D, D, D, D}},
         {0, 1, 0, 0, 0, 0, 0},
         {{{0}, {0}, {0}, {}, {}}}},
        // A on two rows of the first reel is walked once, with both rows.
        {"two rows of the first reel",
         {{A, A, A, D, D}, {A, D, D, D, D}, {D, D, D, D, D}},
         {4, 0, 0, 0, 0, 0, 0},
         {{{0, 1}, {0}, {0}, {}, {}}}},
        {"no win", {{A, B, D, A, B}, {B, D, A, B, A}, {D, D, D, D, D}}, {0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scored s = Score(c.cells);
        EXPECT_EQ(s.pays, c.pays);
        EXPECT_EQ(s.records, c.records);
    }
}

// The other engine's ways: the first reel's own symbol leads, cells match by id or a wild only, and the
// last reel of the run is not counted.
TEST_F(WaysScorerTest, TheOtherEnginesWaysAreOptions) {
    const Grid cells = {{D, A, W, D, D}, {A, D, D, D, D}, {D, A, A, D, D}};
    EXPECT_EQ(Score(cells, {.byGroups = true, .waysOverLastReel = false}).pays[A], 4); // 2 x (1 x 2)
    const Grid grouped = {{G, G, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}};
    const Scored own = Score(grouped, {.byGroups = false, .waysOverLastReel = true});
    EXPECT_EQ(own.pays, (std::vector<int>{0, 0, 0, 0, 0, 0, 0})); // G leads G: two reels pay nothing
    EXPECT_EQ(Score({{A, G, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, {.byGroups = false}).pays[A], 0);
    EXPECT_EQ(Score({{A, W, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, {.byGroups = false}).pays[A], 2);
    // G leads its own run there, A's run here.
    const Grid gs = {{G, G, G, D, D}, {D, D, D, D, D}, {D, D, D, D, D}};
    EXPECT_EQ(Score(gs, {.byGroups = false}).pays, (std::vector<int>{0, 0, 4, 0, 0, 0, 0}));
    EXPECT_EQ(Score(gs).pays, (std::vector<int>{2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WaysScorerTest, WalkingOneSymbolAddsItsWinsOnly) {
    WaysScorer scorer;
    scorer.Build(5, rules.symbols, rules.pay, {});
    std::vector<int> pays(7, 9);
    std::vector<const Grid*> hits{nullptr};
    scorer.ScoreSymbol(Columns({{B, B, B, D, D}, {A, A, A, D, D}, {D, D, D, D, D}}), A, {pays, hits});
    EXPECT_EQ(pays, (std::vector<int>{2, 9, 9, 9, 9, 9, 9})); // the other pays are left as they stand
    ASSERT_EQ(hits.size(), 3u);                               // once per row of the first reel
    EXPECT_EQ(*hits[0], (Grid{{1}, {1}, {1}, {}, {}}));
}

} // namespace
} // namespace Tarvo::StageKernel
