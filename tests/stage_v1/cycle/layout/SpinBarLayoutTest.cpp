#include "stage_v1/cycle/layout/Layout.h"

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::SpinBar {
namespace {

engine::RectTransform* Rect(const char* name, float width = 100) {
    auto* rt = engine::EnsureRectTransform(engine::GameObject::Create(name));
    rt->SetSizeDelta({width, 50});
    return rt;
}

class V1SpinBarLayout : public Lib::testing::GlobalDataFixture {
protected:
    V1SpinBarLayout() {
        (void)gd();
        body = Rect("body", 1000);
        lead = Rect("total");
        posMember = Rect("betText");
        rateMember = Rect("spinButton", 200);
        follower = Rect("autoButton");
        comp = engine::GameObject::Create("spinbar")->AddComponent<Layout>();
        comp->parent = body;
        comp->layoutObj = {lead};
        comp->layoutPosObj = {{posMember}};
        comp->layoutRateObj = {{rateMember}};
        comp->layoutRatePosObj = {{follower}};
    }
    static Lib::CustomLayout Table(std::vector<float> ratio, std::vector<float> bodyRate) {
        Lib::CustomLayout l;
        l.ratio = std::move(ratio);
        l.bodyRate = std::move(bodyRate);
        l.objRate = {{0}, {20}};
        l.objPos = {{100}, {200}};
        return l;
    }

    engine::RectTransform *body = nullptr, *lead = nullptr, *posMember = nullptr, *rateMember = nullptr,
                          *follower = nullptr;
    Layout* comp = nullptr;
};

// Breakpoints 16 and 20 on a 1,800 x 1,000 screen: f = 0.05, so a body rate row of 0 and 10 scales 1.005.
TEST_F(V1SpinBarLayout, BetweenBreakpointsTheBodyScalesByTheInterpolatedRate) {
    engine::Screen::SetResolution(1800, 1000);
    comp->SetLayout(Table({16, 20}, {0, 10}));
    EXPECT_NEAR(body->localScale().x, 1.005f, 1e-4);
    EXPECT_FLOAT_EQ(body->sizeDelta().x, 1000); // the body is scaled, not widened
    EXPECT_NEAR(lead->localPosition().x, 105, 1e-2);
    EXPECT_NEAR(posMember->localPosition().x, 105, 1e-2);
    EXPECT_NEAR(rateMember->sizeDelta().x, 200 * 1.01f, 1e-2);
}

TEST_F(V1SpinBarLayout, BelowTheFirstBreakpointExtrapolatesAndARateOfZeroOrLessLeavesTheBody) {
    engine::Screen::SetResolution(1600, 1000); // r = 1.6 against 1.7778 .. 2.2222: f = -0.4
    comp->SetLayout(Table({16, 20}, {0, 10}));
    EXPECT_FLOAT_EQ(body->localScale().x, 1); // -4 % is not applied
    EXPECT_NEAR(posMember->localPosition().x, 100 - 0.4f * 100, 1e-2);
    EXPECT_NEAR(rateMember->sizeDelta().x, 200 * (1 - 0.08f), 1e-2);
    // A positive extrapolated rate is.
    body->SetLocalScale({1, 1, 1});
    comp->SetLayout(Table({16, 20}, {10, 0}));
    EXPECT_NEAR(body->localScale().x, 1.14f, 1e-3);
}

TEST_F(V1SpinBarLayout, AtTheLastBreakpointTheLastRowIsUsedAndFollowersShift) {
    lead->SetLocalPosition({-30, 4, 0});
    rateMember->SetAnchoredPosition({10, 0});
    follower->SetAnchoredPosition({60, 0});
    engine::Screen::SetResolution(2000, 900); // 20:9 exactly
    comp->SetLayout(Table({16, 20}, {0, 10}));
    EXPECT_FLOAT_EQ(body->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(rateMember->sizeDelta().x, 240);
    EXPECT_FLOAT_EQ(posMember->localPosition().x, 200);
    EXPECT_FLOAT_EQ(lead->localPosition().x, -30);
    EXPECT_NEAR(follower->localPosition().x, 60 + 1.2f * 50, 1e-3);
}

TEST_F(V1SpinBarLayout, ComingUpReadsTheStageInfoAndWidensTheTopParent) {
    auto* hub = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
    auto* top = Rect("topParent", 500);
    hub->topParent = top;
    engine::Screen::SetResolution(1800, 1000);
    gd().stageStateString =
        R"({"sData":{"spinbarLayout":{"ratio":[16,20],"bodyRate":[0,10],"objRate":[[0],[20]],"objPos":[[100],[200]]}}})";
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(top->sizeDelta().x, 1800);
    EXPECT_NEAR(body->localScale().x, 1.005f, 1e-4);
}

} // namespace
} // namespace Tarvo::StageScene::SpinBar
