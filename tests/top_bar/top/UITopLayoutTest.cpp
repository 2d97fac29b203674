#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/settings/CommonSetting.h"
#include "core/settings/CustomLayout.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {
namespace {

using Top::UITop;

engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, float x, float width) {
    auto* rt = engine::EnsureRectTransform(engine::GameObject::Create(name, parent));
    rt->SetSizeDelta({width, 40});
    rt->SetAnchoredPosition({x, 0});
    return rt;
}

// One column: its main rect, a rect that follows its x, a rect that widens and one that keeps its
// distance to the widening one; breakpoints 16 and 19.5.
class TopLayout : public testing::TopBarFixture {
protected:
    TopLayout() {
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        CustomLayout lay;
        lay.ratio = {16, 19.5f};
        lay.objPos = {{10}, {40}};
        lay.objRate = {{0}, {30}};
        gd().topLayout = lay;
        gd().common.fadeout = 16;
        bar = Top::testing::MakeBar(gd());
        engine::GameObject* root = bar->gameObject();
        main = Rect("main", root, 5, 100);
        follow = Rect("follow", root, 6, 50);
        widen = Rect("widen", root, 100, 100);
        keep = Rect("keep", root, 160, 30);
        engine::GameObject* sides = engine::GameObject::Create("sides", root);
        sides->SetActive(false);
        left = Rect("left", sides, 0, 10);
        right = Rect("right", sides, 0, 10);
        bar->layoutObj = {main};
        bar->layoutPosObj = {{follow}};
        bar->layoutRateObj = {{widen}};
        bar->layoutRatePosObj = {{keep}};
        bar->leftFadeout = left;
        bar->rightFadeout = right;
    }
    void Screen(int w, int h) { engine::Screen::SetResolution(w, h); }

    engine::Ref<UITop> bar;
    engine::RectTransform *main = nullptr, *follow = nullptr, *widen = nullptr, *keep = nullptr, *left = nullptr,
                          *right = nullptr;
};

TEST_F(TopLayout, SixteenNinthsTakesTheFirstRowUnchanged) {
    Screen(1920, 1080);
    bar->EvTop_Layout();
    EXPECT_FLOAT_EQ(main->localPosition().x, 10);
    EXPECT_FLOAT_EQ(follow->localPosition().x, 10);
    EXPECT_FLOAT_EQ(widen->sizeDelta().x, 100);
    EXPECT_FLOAT_EQ(keep->localPosition().x, 160) << "only the last row moves these";
    EXPECT_FALSE(left->parent()->gameObject()->activeSelf()) << "not wider than the side-bar threshold";
}

TEST_F(TopLayout, EighteenNinthsInterpolatesAndShowsTheSideBars) {
    Screen(2160, 1080);
    bar->EvTop_Layout();
    const float p = 2.0f / 3.5f;
    EXPECT_NEAR(main->localPosition().x, 10 + 30 * p, 1e-3);
    EXPECT_NEAR(follow->localPosition().x, 10 + 30 * p, 1e-3);
    EXPECT_NEAR(widen->sizeDelta().x, 100 * (1 + 0.3f * p), 1e-3);
    EXPECT_TRUE(left->parent()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(left->sizeDelta().x, 72) << "UI width 18, threshold 16: 2 x 72 x 0.5";
    EXPECT_FLOAT_EQ(right->sizeDelta().x, 72);
    EXPECT_FLOAT_EQ(right->sizeDelta().y, 40) << "the left bar's height";
}

TEST_F(TopLayout, TheLastBreakpointTakesTheLastRowsAndLeavesTheMainRect) {
    Screen(2340, 1080); // 19.5 : 9
    bar->EvTop_Layout();
    EXPECT_FLOAT_EQ(main->localPosition().x, 5) << "not moved at the last breakpoint";
    EXPECT_FLOAT_EQ(follow->localPosition().x, 40);
    EXPECT_FLOAT_EQ(widen->sizeDelta().x, 130);
    EXPECT_FLOAT_EQ(keep->localPosition().x, 160 + 1.3f * (160 - 100)) << "its distance scaled with the width";
}

TEST_F(TopLayout, ANarrowerScreenExtrapolatesFromTheFirstTwoRows) {
    Screen(1440, 1080); // 12 : 9
    bar->EvTop_Layout();
    const float p = (12.0f - 16) / 3.5f;
    EXPECT_NEAR(follow->localPosition().x, 10 + 30 * p, 1e-3);
    EXPECT_NEAR(widen->sizeDelta().x, 100 * (1 + 0.3f * p), 1e-3);
}

TEST_F(TopLayout, RunningTwiceWidensTwice) {
    Screen(2340, 1080);
    bar->EvTop_Layout();
    bar->EvTop_Layout();
    EXPECT_NEAR(widen->sizeDelta().x, 169, 1e-3);
}

TEST_F(TopLayout, TheParticleTrailSpansTheBar) {
    Screen(1920, 1080);
    bar->EvTop_Layout();
    EXPECT_FLOAT_EQ(bar->maxParticlePos, 100);
    EXPECT_FLOAT_EQ(bar->particleStartPos, -100);
}

} // namespace
} // namespace Tarvo::Lib
