#include <gtest/gtest.h>

#include "stage_v2/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

// The operations the scenes or no code at all call.
class PlotHelpersTest : public PlotFixture {};

TEST_F(PlotHelpersTest, ASocialArrivalMovesTheFirstRowByOneSymbol) {
    plot->plotData.push_back(MoveRow({7}, Mover("wolf", 0), 0, 10, 5));
    Up();
    engine::Transform* from = engine::GameObject::Create("friend")->transform();
    plot->PlotAction_Social(from); // no effect pool: nothing flies, the row moves at once
    EXPECT_EQ(RowAt(0).socialCnt, 0);
    EXPECT_FLOAT_EQ(RowAt(0).currentPos, 2.0f);
    EXPECT_TRUE(RowAt(0).moveCor);
}

TEST_F(PlotHelpersTest, BonusLevelUpCountsALetterWithoutLightingIt) {
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* l = engine::GameObject::Create("letter");
        l->SetActive(false);
        plot->bonusLetters.push_back(l);
    }
    Up();
    for (int i = 0; i < 3; ++i) plot->BonusLevelUp();
    EXPECT_EQ(plot->bonusLevel, 3);
    EXPECT_EQ(plot->bonusIdx, 1);
    EXPECT_FALSE(plot->bonusLetters[0]->activeSelf());
    EXPECT_FALSE(plot->isBonus);
}

TEST_F(PlotHelpersTest, CollectGaugeTextCountsToItsCappedEnd) {
    Up();
    engine::Text* t = engine::GameObject::Create("count")->AddComponent<engine::Text>();
    plot->StartCoroutine(plot->CollectGaugeText(t, 2, 5, 4));
    EXPECT_EQ(t->text(), "2/4");
    // Two a second: the capped end sets the pace.
    e.RunFor(0.3);
    EXPECT_EQ(t->text(), "2/4");
    e.RunFor(0.3);
    EXPECT_EQ(t->text(), "3/4");
    e.RunFor(0.5);
    EXPECT_EQ(t->text(), "4/4");
    e.RunFor(2.0);
    EXPECT_EQ(t->text(), "4/4");
}

TEST_F(PlotHelpersTest, CollectGaugeMovesStopAtTheirCappedEnd) {
    Up();
    engine::Transform* t = engine::GameObject::Create("mark")->transform();
    plot->StartCoroutine(plot->CollectGaugeMoveX(t, 3, 2, 1));
    plot->StartCoroutine(plot->CollectGaugeMoveY(t, 1, 5, 2));
    e.RunFor(1.0);
    EXPECT_GT(t->position().x, 0.9f);
    EXPECT_LT(t->position().x, 1.1f);
    EXPECT_FLOAT_EQ(t->position().y, 1.0f);
    e.RunFor(2.0);
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
