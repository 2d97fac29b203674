#include "stage_kernel/plots/BaseballGame.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/GlobalDataFixture.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageKernel::Baseball::testing {
namespace {

Lib::IntArray2D Line(std::vector<int> rows) {
    Lib::IntArray2D l;
    l.col = std::move(rows);
    return l;
}

TEST(BaseballGame, TheHalfInningIndexGivesTheInningAndTheSideAtBat) {
    struct Case {
        int h, inning;
        bool homeBats;
    };
    for (const Case c :
         {Case{2, 1, false}, Case{5, 2, true}, Case{7, 3, true}, Case{0, 0, false}, Case{-1, 0, false}}) {
        const HalfInning half = Split(c.h);
        EXPECT_EQ(half.inning, c.inning) << c.h;
        EXPECT_EQ(half.homeBats, c.homeBats) << c.h;
    }
}

TEST(BaseballGame, EachPlaySymbolRunsItsBasesAndOthersPlayNothing) {
    struct Case {
        int symbol, bases;
    };
    for (const Case c : {Case{15, 4}, Case{16, 0}, Case{17, 1}, Case{18, 2}, Case{19, 3}, Case{14, -1}, Case{20, -1}})
        EXPECT_EQ(BasesOf(c.symbol), c.bases) << c.symbol;
}

TEST(BaseballGame, TheOutWeightFollowsTheLeadOfTheSideAtBat) {
    struct Case {
        int lead, shift;
    };
    // Gap 3, one per run: the weight moves from a lead of 3 and from a trail of 3, not between.
    for (const Case c : {Case{3, 1}, Case{5, 3}, Case{2, 0}, Case{0, 0}, Case{-2, 0}, Case{-3, -1}, Case{-4, -2}}) {
        const OutWeight w = WeighOut(10, OutRule{}, {0, 1, false, 4, 4 + c.lead});
        EXPECT_EQ(w.shift, c.shift) << c.lead;
        EXPECT_EQ(w.weight, 10 + c.shift) << c.lead;
        EXPECT_FALSE(w.sideRetires);
    }
}

TEST(BaseballGame, TheHomeHalfOfTheLastInningTakesOffForEveryOutMade) {
    const OutRule rule{3, 1, 1, 2};
    // One out made and the coming one: two outs at dec9 2.
    EXPECT_EQ(WeighOut(10, rule, {2, 3, true, 1, 1}).shift, -4);
    // The same in inning 2 takes nothing off.
    EXPECT_EQ(WeighOut(10, rule, {2, 2, true, 1, 1}).shift, 0);
    // A third out: the visitor of inning 4 comes up, with no outs and no last-inning term; the visitors
    // lead by 3 there.
    const OutWeight w = WeighOut(10, rule, {3, 3, true, 1, 4});
    EXPECT_TRUE(w.sideRetires);
    EXPECT_EQ(w.shift, 1);
    // A visitor's third out in inning 3 brings the home half: one out counts no more.
    EXPECT_EQ(WeighOut(10, rule, {3, 3, false, 1, 1}).shift, 0);
}

TEST(BaseballGame, AWeightNeverGoesBelowZeroAndTheTotalDropsOnlyByWhatWasThere) {
    const OutWeight w = WeighOut(10, OutRule{3, 1, 1, 1}, {0, 1, false, 14, 0}); // trail by 14: -12
    EXPECT_EQ(w.weight, 0);
    EXPECT_EQ(w.shift, -10);
    const OutWeight edge = WeighOut(10, OutRule{3, 1, 1, 1}, {0, 1, false, 12, 0}); // -10 exactly
    EXPECT_EQ(edge.weight, 0);
    EXPECT_EQ(edge.shift, -10);
}

TEST(BaseballGame, ThePlayedLinesGiveEachRowOnceInTheirOrder) {
    const std::vector<Lib::IntArray2D> lines{Line({1, 1, 1, 1, 1}), Line({0, 0, 0, 2, 0}), Line({2, 2, 2, 2, 2}),
                                             Line({0, 0})};
    EXPECT_EQ(PayingRows(lines, {2, 0, 1, 7}, 3), (std::vector<int>{2, 1}));
    // A reel past a line's length reads as row 0; a line past the table is left out.
    EXPECT_EQ(PayingRows(lines, {3, 0}, 3), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowsShowing({2, 1, 5}, {9, 14, 14}, 14), 2);
    EXPECT_EQ(Runs({1, 2, 3, 4}, 2), 6);
    EXPECT_EQ(Runs({1, 2, 3, 4}, -1), 0);
}

class BaseballBoardTest : public Lib::testing::GlobalDataFixture {
protected:
    BaseballBoardTest() {
        for (int d = 0; d < 10; ++d) {
            engine::Sprite s;
            s.name = "digit" + std::to_string(d);
            digits.Add(std::to_string(d), s);
        }
    }
    engine::SpriteRenderer* Cell(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        engine::GameObject::Create(name + "tens", go)->AddComponent<engine::SpriteRenderer>();
        return go->AddComponent<engine::SpriteRenderer>();
    }
    static engine::SpriteRenderer* Tens(engine::SpriteRenderer* c) {
        return c->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
    }
    Lib::ImageDictionary digits;
};

TEST_F(BaseballBoardTest, ACellShowsItsTensDigitOnlyAboveNine) {
    engine::SpriteRenderer* c = Cell("cell");
    SetScoreBoard(c, 12, digits);
    EXPECT_EQ(c->sprite().name, "digit2");
    EXPECT_TRUE(Tens(c)->gameObject()->activeSelf());
    EXPECT_EQ(Tens(c)->sprite().name, "digit1");
    SetScoreBoard(c, 7, digits);
    EXPECT_EQ(c->sprite().name, "digit7");
    EXPECT_FALSE(Tens(c)->gameObject()->activeSelf());
    SetScoreBoard(c, 10, digits);
    EXPECT_EQ(c->sprite().name, "digit0");
    EXPECT_TRUE(Tens(c)->gameObject()->activeSelf());
}

TEST_F(BaseballBoardTest, ABlinkPausesForAPopupAndEndsMarkedOnceTheBatterIsUp) {
    engine::SpriteRenderer* c = Cell("cell");
    bool up = false;
    engine::GameObject* host = engine::GameObject::Create("host");
    auto* runner = host->AddComponent<engine::SpriteRenderer>(); // any component runs the routine
    runner->StartCoroutine(BlinkCell(
        c, [&up] { return up; }, &gd()));
    e.RunFor(0.1);
    EXPECT_LT(c->color().b, 1.0f);
    // A popup holds the blink between its cycles.
    gd().topState |= Lib::EnumTopState::Es_Popup;
    e.RunFor(1);
    const float held = c->color().b;
    e.RunFor(1);
    EXPECT_FLOAT_EQ(c->color().b, held);
    gd().topState &= ~Lib::EnumTopState::Es_Popup;
    up = true;
    e.RunFor(1);
    EXPECT_EQ(c->color(), kMarked);
    EXPECT_EQ(Tens(c)->color(), kMarked);
}

} // namespace
} // namespace Tarvo::StageKernel::Baseball::testing
