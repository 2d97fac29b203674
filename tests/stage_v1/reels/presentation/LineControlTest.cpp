#include "stage_v1/reels/presentation/LineControl.h"

#include <gtest/gtest.h>

#include "core/settings/ReelSetting.h"
#include "engine/object/GameObject.h"
#include "stage_v1/reels/presentation/PresentationFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

class LineControlV1 : public PresentationFixture {};

TEST_F(LineControlV1, GeometryCentresTheVisibleRowsOfTheHub) {
    LineControl* lc = MakeLines<LineControl>();
    lc->Init();
    EXPECT_EQ(lc->slotHeight, 2.0f);
    EXPECT_EQ(lc->startPositionY, std::vector<float>(5, 2.0f));
}

// A hit count of 0 shows the whole line in the normal look without frames; 3 lights the first three
// reels' hit segments with a frame on the line's row of each.
TEST_F(LineControlV1, HitCountsDecideSegmentsAndFrames) {
    LineControl* lc = MakeLines<LineControl>();
    lc->Init();
    lc->Activate(1, 0);
    EXPECT_EQ(Shown(lc->normalLines[1]), std::vector<bool>(5, true));
    EXPECT_EQ(Shown(lc->hitLines[1]), std::vector<bool>(5, false));
    EXPECT_TRUE(lc->activeBox.empty());
    lc->Deactivate();
    lc->Activate(1, 3);
    EXPECT_EQ(Shown(lc->hitLines[1]), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Shown(lc->normalLines[1]), (std::vector<bool>{false, false, false, true, true}));
    ASSERT_EQ(lc->activeBox.size(), 3u);
    // Rows 0, 1, 2 of the zigzag: 2 - 2 × row.
    EXPECT_EQ(lc->box[0]->transform()->localPosition().y, 2.0f);
    EXPECT_EQ(lc->box[1]->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(lc->box[2]->transform()->localPosition().y, -2.0f);
    EXPECT_EQ(lc->box[2]->transform()->localPosition().x, 2.0f) << "x and depth are kept";
}

TEST_F(LineControlV1, WithoutAHitLookTheNormalGroupsServe) {
    LineControl* lc = MakeLines<LineControl>(false);
    EXPECT_EQ(lc->hitLineGroup.size(), 2u);
    EXPECT_EQ(lc->hitLines[0][0].get(), lc->normalLines[0][0].get());
}

// A blink period of 0 jumps between fully faded and fully shown from one frame to the next.
TEST_F(LineControlV1, ABlinkPeriodOfZeroJumpsBetweenTheEnds) {
    gd().reel.hitLineBlinkTi = 0;
    LineControl* lc = MakeLines<LineControl>();
    lc->Init();
    lc->Activate(0, 0);
    engine::CanvasGroup* g = lc->normalLineGroup[0].get();
    std::vector<float> seen{g->GetAlpha()};
    for (int i = 0; i < 4; ++i) {
        e.RunFrames(1);
        seen.push_back(g->GetAlpha());
    }
    for (float a : seen) EXPECT_TRUE(a == 0.0f || a == 1.0f) << a;
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_EQ(seen[1], 1.0f);
}

// A second line without Deactivate keeps the first line's frames, and they all blink.
TEST_F(LineControlV1, TwoLinesKeepBothSetsOfFrames) {
    LineControl* lc = MakeLines<LineControl>();
    lc->Init();
    lc->Activate(0, 2);
    lc->Activate(1, 1);
    EXPECT_EQ(lc->activeBox.size(), 3u);
    EXPECT_EQ(lc->currentActiveLines, (std::vector<int>{0, 1}));
    e.RunFrames(10);
    EXPECT_LT(lc->box[1]->GetAlpha(), 1.0f);
    lc->Deactivate();
    EXPECT_TRUE(lc->activeBox.empty());
    EXPECT_EQ(lc->normalLineGroup[0]->GetAlpha(), 1.0f);
    lc->Deactivate(); // with nothing shown
    EXPECT_TRUE(lc->currentActiveLines.empty());
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
