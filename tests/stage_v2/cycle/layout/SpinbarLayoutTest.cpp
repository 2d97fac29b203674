#include "stage_v2/cycle/layout/Layout.h"

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::SpinBar {
namespace {

engine::RectTransform* Rect(const char* name, float width = 100, engine::GameObject* parent = nullptr) {
    auto* rt = engine::EnsureRectTransform(engine::GameObject::Create(name, parent));
    rt->SetSizeDelta({width, 50});
    return rt;
}

class SpinbarLayout : public Lib::testing::GlobalDataFixture {
protected:
    SpinbarLayout() {
        (void)gd();
        bg = Rect("bg", 1000);
        lead = Rect("total");
        posMember = Rect("betText");
        rateMember = Rect("spinButton", 200);
        follower = Rect("autoButton");
        comp = engine::GameObject::Create("spinbar")->AddComponent<Layout>();
        comp->background = {bg};
        comp->layoutObj = {lead};
        comp->layoutPosObj = {{posMember}};
        comp->layoutRateObj = {{rateMember}};
        comp->layoutRatePosObj = {{follower}};
    }
    void Screen(int w, int h) { engine::Screen::SetResolution(w, h); }

    engine::RectTransform *bg = nullptr, *lead = nullptr, *posMember = nullptr, *rateMember = nullptr,
                          *follower = nullptr;
    Layout* comp = nullptr;
};

Lib::CustomLayout Table(std::vector<float> ratio) {
    Lib::CustomLayout l;
    l.ratio = std::move(ratio);
    l.bodyRate = {0, 10, 30};
    l.objRate = {{0}, {20}, {40}};
    l.objPos = {{100}, {200}, {400}};
    return l;
}

TEST_F(SpinbarLayout, BetweenTwoBreakpointsInterpolatesRowsOneAndTwo) {
    Screen(1950, 900); // 19.5:9 between 18 and 20: t = 0.75
    comp->SetLayout(Table({16, 18, 20}));
    EXPECT_NEAR(bg->sizeDelta().x, 1000 * (1 + 0.10f + 0.20f * 0.75f), 1e-2);
    EXPECT_NEAR(rateMember->sizeDelta().x, 200 * (1 + 0.20f + 0.20f * 0.75f), 1e-2);
    EXPECT_NEAR(lead->localPosition().x, 200 + 200 * 0.75f, 1e-3);
    EXPECT_NEAR(posMember->localPosition().x, 350, 1e-3);
    EXPECT_FLOAT_EQ(follower->localPosition().x, 0); // followers move only beyond the last breakpoint
    EXPECT_FLOAT_EQ(bg->sizeDelta().y, 50);
}

TEST_F(SpinbarLayout, OnTheFirstBreakpointRowZeroIsUsedUnchanged) {
    Screen(1600, 900);
    comp->SetLayout(Table({16, 18}));
    EXPECT_FLOAT_EQ(bg->sizeDelta().x, 1000);
    EXPECT_FLOAT_EQ(rateMember->sizeDelta().x, 200);
    EXPECT_FLOAT_EQ(posMember->localPosition().x, 100);
    EXPECT_FLOAT_EQ(lead->localPosition().x, 100);
}

TEST_F(SpinbarLayout, BeyondTheLastBreakpointUsesTheLastRowAndLeavesTheLeadObject) {
    lead->SetLocalPosition({-30, 4, 0});
    rateMember->SetAnchoredPosition({10, 0});
    follower->SetAnchoredPosition({60, 0});
    Screen(2400, 900);
    comp->SetLayout(Table({16, 18, 20}));
    EXPECT_FLOAT_EQ(bg->sizeDelta().x, 1300);
    EXPECT_FLOAT_EQ(rateMember->sizeDelta().x, 280);
    EXPECT_FLOAT_EQ(posMember->localPosition().x, 400);
    EXPECT_FLOAT_EQ(lead->localPosition().x, -30);
    // 50 units right of the widened piece's lead: shifted by 1.4 times that distance.
    EXPECT_NEAR(follower->localPosition().x, 60 + 1.4f * 50, 1e-3);
}

TEST_F(SpinbarLayout, BelowTheFirstBreakpointExtrapolatesWithANegativeFraction) {
    Screen(1600, 900); // 16:9 against a table from 18: t = -1
    comp->SetLayout(Table({18, 20, 22}));
    EXPECT_NEAR(bg->sizeDelta().x, 1000 * (1 + 0.0f - 0.10f), 1e-2);
    EXPECT_NEAR(posMember->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(rateMember->sizeDelta().x, 200 * (1 - 0.20f), 1e-2);
}

TEST_F(SpinbarLayout, MissingMembersAreSkipped) {
    comp->layoutRateObj = {{engine::Ref<engine::RectTransform>{}, rateMember}};
    comp->background.clear();
    Screen(1950, 900);
    comp->SetLayout(Table({16, 18, 20}));
    EXPECT_GT(rateMember->sizeDelta().x, 200);
}

TEST_F(SpinbarLayout, ComingUpStretchesTheTopParentAndReadsTheStageInfo) {
    auto* hub = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
    auto* top = Rect("topParent", 500);
    hub->topParent = top;
    Screen(1950, 900);
    gd().stageStateString =
        R"({"sData":{"spinbarLayout":{"ratio":[16,18,20],"bodyRate":[0,10,30],"objRate":[[0],[20],[40]],)"
        R"("objPos":[[100],[200],[400]]}}})";
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(top->sizeDelta().x, 1950);
    EXPECT_NEAR(posMember->localPosition().x, 350, 1e-3);
}

TEST_F(SpinbarLayout, AStageInfoWithoutTheTableLeavesTheBarAndWarns) {
    gd().stageStateString = R"({"sData":{}})";
    posMember->SetLocalPosition({7, 0, 0});
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(posMember->localPosition().x, 7);
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "layout is null"));
}

} // namespace
} // namespace Tarvo::StageScene_v2::SpinBar
