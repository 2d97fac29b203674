#include "stage_v2/data/Layout.h"

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

class StageLayout : public Lib::testing::GlobalDataFixture {
protected:
    StageLayout() {
        layout.ratio = {16, 18, 19.5f};
        layout.bodyRate = {0, 10, 20};
        layout.objRate = {{0, 5}, {10, 15}, {20, 30}};
        layout.objPos = {{0, 72}, {36, 144}, {72, 216}};
        (void)gd();
        bg = engine::GameObject::Create("bg")->transform();
        top = engine::GameObject::Create("top")->transform();
        frame = engine::GameObject::Create("ReelFrame")->transform();
        reel = engine::GameObject::Create("reel0")->transform();
        comp = engine::GameObject::Create("layout")->AddComponent<Layout>();
        comp->backgrounds = {bg};
        comp->layoutObj = {top, frame};
        comp->reelObj = {reel};
    }
    void Screen(int w, int h) { engine::Screen::SetResolution(w, h); }

    Lib::CustomLayout layout;
    engine::Transform *bg = nullptr, *top = nullptr, *frame = nullptr, *reel = nullptr;
    Layout* comp = nullptr;
};

TEST_F(StageLayout, ExactlyAtAListedRatioBetweenOthersUsesItsRow) {
    Screen(1800, 900); // 18:9
    comp->ApplyLayout(layout);
    EXPECT_FLOAT_EQ(bg->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(top->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(frame->localScale().x, 1.15f);
    EXPECT_FLOAT_EQ(reel->localScale().x, 1.15f); // the reels follow the frame
    EXPECT_FLOAT_EQ(top->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(frame->localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(reel->localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(bg->localScale().y, 1.0f); // only the width changes
}

TEST_F(StageLayout, BetweenTwoRatiosInterpolates) {
    Screen(1900, 1000); // 17.1:9, halfway between 16 and 18 is 17
    comp->ApplyLayout(layout);
    const float t = (1.9f - 16.0f / 9.0f) / (2.0f - 16.0f / 9.0f);
    EXPECT_NEAR(bg->localScale().x, 1 + 0.1f * t, 1e-5);
    EXPECT_NEAR(frame->localScale().x, 1 + 0.05f + 0.1f * t, 1e-5);
    EXPECT_NEAR(frame->localPosition().x, (72 + 72 * t) / 72, 1e-5);
}

TEST_F(StageLayout, AtOrBeyondTheLastRatioUsesTheLastRates) {
    for (int width : {1950, 2400}) {
        bg->SetLocalScale({1, 1, 1});
        frame->SetLocalScale({1, 1, 1});
        reel->SetLocalScale({1, 1, 1});
        Screen(width, 900);
        comp->ApplyLayout(layout);
        EXPECT_FLOAT_EQ(bg->localScale().x, 1.2f) << width;
        EXPECT_FLOAT_EQ(frame->localScale().x, 1.3f) << width;
        EXPECT_FLOAT_EQ(reel->localScale().x, 1.3f) << width;
        EXPECT_FLOAT_EQ(top->localPosition().x, 1.0f) << width;
        EXPECT_FLOAT_EQ(reel->localPosition().x, 3.0f) << width;
    }
}

TEST_F(StageLayout, NarrowerThanTheFirstRatioExtrapolatesAndSkipsNegativeRates) {
    Screen(1500, 900); // t = -0.5 below 16:9
    comp->ApplyLayout(layout);
    EXPECT_FLOAT_EQ(bg->localScale().x, 1.0f);    // -5 %: left as built
    EXPECT_FLOAT_EQ(frame->localScale().x, 1.0f); // 0 %
    EXPECT_NEAR(frame->localPosition().x, 0.5f, 1e-5);
}

TEST_F(StageLayout, DocumentWithoutALayoutLeavesTheSceneAsBuilt) {
    gd().stageStateString = R"({"sData": {"gen_all": {"a": [], "v": [-1]}}})";
    Screen(1800, 900);
    e.RunFrames(1);
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "layout is null"));
    EXPECT_FLOAT_EQ(bg->localScale().x, 1.0f);
    EXPECT_EQ(e.FindObjectOfType<StageSceneData>(), nullptr); // a layout never makes a hub
}

TEST_F(StageLayout, LayoutOfTheStageInfoDocumentIsAppliedWhenTheSceneStarts) {
    gd().stageStateString = R"({"sData": {"stageLayout": {"ratio": [16, 18], "bodyRate": [0, 10],
        "objRate": [[0, 0], [10, 10]], "objPos": [[0, 0], [72, 72]]}}})";
    Screen(1800, 900);
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(bg->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(top->localPosition().x, 1.0f);
}

TEST_F(StageLayout, MissingLayoutObjectIsSkippedWithAWarning) {
    comp->layoutObj = {nullptr, frame};
    Screen(1800, 900);
    comp->ApplyLayout(layout);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "top layout trans is null"));
    EXPECT_FLOAT_EQ(frame->localScale().x, 1.15f);
}

TEST_F(StageLayout, CheatHidesDeveloperObjectsAndGoesAway) {
    auto* dev = engine::GameObject::Create("dev");
    engine::Ref<engine::GameObject> cheatObj = engine::GameObject::Create("cheat");
    cheatObj->AddComponent<Cheat>()->cheatObjects = {dev};
    e.RunFrames(1);
    EXPECT_FALSE(dev->activeSelf());
    EXPECT_FALSE(cheatObj); // gone once the frame ended
}

} // namespace
} // namespace Tarvo::StageScene_v2
