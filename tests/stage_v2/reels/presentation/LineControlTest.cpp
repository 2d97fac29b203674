#include <gtest/gtest.h>

#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/presentation/LineControl.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

constexpr int kReels = 5;

// Two paylines over five reels of three rows: line 0 runs along the middle row, line 1 zigzags.
class LineControlTest : public StageScene_v2::testing::StageHubFixture {
protected:
    LineControlTest() {
        gd().reel.hitLineBlinkTi = 0.5f;
        sd->reelCount = kReels;
        sd->optSlotHeight = 2;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt.assign(kReels, 3);
        for (const auto& rows : {std::vector<int>{1, 1, 1, 1, 1}, std::vector<int>{0, 1, 2, 1, 0}}) {
            IntArray2D line;
            for (int r = 0; r < kReels; ++r) line.SetItem(r, rows[static_cast<std::size_t>(r)]);
            sd->jsonRule_Line.lineNS.push_back(line);
        }
    }

    engine::CanvasGroup* Group(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* g = engine::GameObject::Create(name, parent);
        auto* cg = g->AddComponent<engine::CanvasGroup>();
        for (int r = 0; r < kReels; ++r)
            engine::GameObject::Create("seg" + std::to_string(r), g)->AddComponent<engine::Image>();
        return cg;
    }

    template <class L = LineControl>
    L* Make(bool withHitLook = true, bool withFrames = true) {
        engine::GameObject* go = engine::GameObject::Create("LineControl");
        go->SetActive(false);
        auto* lc = go->AddComponent<L>();
        for (int a = 0; a < 2; ++a) {
            lc->normalLineGroup.emplace_back(Group("normal" + std::to_string(a), go));
            if (withHitLook) lc->hitLineGroup.emplace_back(Group("hit" + std::to_string(a), go));
        }
        for (int r = 0; withFrames && r < kReels; ++r) {
            engine::GameObject* f = engine::GameObject::Create("box" + std::to_string(r), go);
            f->transform()->SetLocalPosition({static_cast<float>(r), 9, 3});
            engine::GameObject::Create("frame", f)->AddComponent<engine::Image>();
            lc->box.emplace_back(f->AddComponent<engine::CanvasGroup>());
            f->SetActive(false);
        }
        lc->colorTable = R"([{"x":1,"y":0,"z":0,"w":1},{"x":0,"y":1,"z":0,"w":0.5}])";
        go->SetActive(true);
        // The scene keeps the segments hidden until a line is shown.
        for (auto* lines : {&lc->normalLines, &lc->hitLines})
            for (auto& l : *lines)
                for (auto& s : l) s->SetActive(false);
        lc->Init();
        return lc;
    }

    static std::vector<bool> Shown(const std::vector<engine::Ref<engine::GameObject>>& segments) {
        std::vector<bool> out;
        for (const auto& s : segments) out.push_back(s->activeSelf());
        return out;
    }
};

TEST_F(LineControlTest, TheColourTableColoursEachLinesSegments) {
    LineControl* lc = Make();
    ASSERT_EQ(lc->colors.size(), 2u);
    EXPECT_EQ(lc->colors[0], (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(lc->colors[1], (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(lc->normalLines[1][3]->GetComponent<engine::Image>()->color(), (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(lc->hitLines[0][0]->GetComponent<engine::Image>()->color(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(LineControlTest, ABrokenColourTableIsReported) {
    EXPECT_TRUE(LineControl::ParseColorTable("{").empty());
    EXPECT_TRUE(Reported("colour table"));
}

TEST_F(LineControlTest, GeometryCentresTheVisibleRows) {
    LineControl* lc = Make();
    EXPECT_EQ(lc->startPositionY, (std::vector<float>(kReels, 2.0f)));
}

TEST_F(LineControlTest, AHitLineShowsHitSegmentsWithFramesOnItsRowsAndNormalOnesAfter) {
    LineControl* lc = Make();
    lc->Activate(1, 3);
    EXPECT_EQ(Shown(lc->hitLines[1]), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Shown(lc->normalLines[1]), (std::vector<bool>{false, false, false, true, true}));
    ASSERT_EQ(lc->activeBox.size(), 3u);
    // Rows 0, 1, 2 of the zigzag: y = 2 - 2 * row, x and z kept.
    for (int r = 0; r < 3; ++r) {
        engine::CanvasGroup* f = lc->box[static_cast<std::size_t>(r)].get();
        EXPECT_TRUE(f->gameObject()->activeSelf());
        EXPECT_EQ(f->transform()->localPosition(),
                  (engine::Vector3{static_cast<float>(r), 2.0f - 2.0f * static_cast<float>(r), 3}));
        EXPECT_EQ(f->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color(),
                  (engine::Color{0, 1, 0, 0.5f}));
    }
    EXPECT_FALSE(lc->box[3]->gameObject()->activeSelf());
    EXPECT_EQ(lc->currentActiveLines, (std::vector<int>{1}));
}

TEST_F(LineControlTest, AHitCountOfZeroShowsThePlainLineWithoutFrames) {
    LineControl* lc = Make();
    lc->Activate(0, 0);
    EXPECT_EQ(Shown(lc->normalLines[0]), (std::vector<bool>(kReels, true)));
    EXPECT_EQ(Shown(lc->hitLines[0]), (std::vector<bool>(kReels, false)));
    EXPECT_TRUE(lc->activeBox.empty());
}

TEST_F(LineControlTest, BlinkFollowsTheCubicEaseEachWay) {
    LineControl* lc = Make();
    lc->Activate(0, 0);
    engine::CanvasGroup* g = lc->normalLineGroup[0].get();
    auto ease = [](int frames) { return LineControl::EaseInOutCubic(static_cast<float>(frames) / 60, 0, 1, 0.5f); };
    // The first step ran inside Activate.
    EXPECT_NEAR(g->GetAlpha(), 1 - ease(1), 1e-5);
    e.RunFrames(14); // 15 frames: a quarter second, half way down the curve
    EXPECT_NEAR(g->GetAlpha(), 0.5f, 1e-4);
    e.RunFrames(5); // 20 frames
    EXPECT_NEAR(g->GetAlpha(), 1 - ease(20), 1e-4);
    e.RunFrames(10 + 15); // 30 frames out, then 15 back in
    EXPECT_NEAR(g->GetAlpha(), 0.5f, 0.02f);
}

TEST_F(LineControlTest, EasingFormulasAtTheEndsAndTheMiddle) {
    struct Case {
        float t, cubic, sine;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0.5f, 0.5f, 0.5f}, Case{1, 1, 1}, Case{0.25f, 0.0625f, 0.14644661f}}) {
        EXPECT_NEAR(LineControl::EaseInOutCubic(c.t, 0, 1, 1), c.cubic, 1e-6) << c.t;
        EXPECT_NEAR(LineControl::EaseInOutSine(c.t, 0, 1, 1), c.sine, 1e-6) << c.t;
    }
    EXPECT_GT(LineControl::EaseInOutCubic(1.2f, 0, 1, 1), 1.0f) << "not clamped past the duration";
}

TEST_F(LineControlTest, DeactivateHidesEverythingAtFullAlpha) {
    LineControl* lc = Make();
    lc->Activate(0, 2);
    lc->Activate(1, 5);
    e.RunFrames(10);
    lc->Deactivate();
    for (auto* groups : {&lc->normalLineGroup, &lc->hitLineGroup})
        for (const auto& g : *groups) EXPECT_FLOAT_EQ(g->GetAlpha(), 1.0f);
    for (auto* lines : {&lc->normalLines, &lc->hitLines})
        for (const auto& l : *lines) EXPECT_EQ(Shown(l), (std::vector<bool>(kReels, false)));
    for (const auto& f : lc->box) EXPECT_FALSE(f->gameObject()->activeSelf());
    EXPECT_TRUE(lc->activeBox.empty());
    EXPECT_TRUE(lc->currentActiveLines.empty());
    e.RunFrames(5);
    EXPECT_FLOAT_EQ(lc->normalLineGroup[0]->GetAlpha(), 1.0f) << "no blink left running";
}

TEST_F(LineControlTest, WithoutAHitLookTheNormalGroupsServe) {
    LineControl* lc = Make(false, false);
    EXPECT_EQ(lc->hitLineGroup.size(), 2u);
    lc->Activate(0, 2);
    EXPECT_EQ(Shown(lc->normalLines[0]), (std::vector<bool>(kReels, true)));
}

TEST_F(LineControlTest, AnUnknownLineIsReportedAndShowsNothing) {
    LineControl* lc = Make();
    lc->Activate(7, 3);
    EXPECT_TRUE(Reported("no line 7"));
    EXPECT_TRUE(lc->currentActiveLines.empty());
}

TEST_F(LineControlTest, TheLineRendererVariantBlinksBothColoursAndRestoresThem) {
    engine::GameObject* go = engine::GameObject::Create("LineControl1");
    auto* lc = go->AddComponent<LineControl1>();
    engine::GameObject* l = engine::GameObject::Create("line", go);
    auto* r = l->AddComponent<engine::LineRenderer>();
    r->startColor = {0.5f, 0.25f, 1, 1};
    r->endColor = {0, 0, 0, 1};
    l->SetActive(false);
    lc->lines.emplace_back(r);
    lc->Activate(0, 4);
    EXPECT_TRUE(l->activeSelf());
    e.RunFrames(8); // 9 frames of a 0.6 s phase: 0.15 s, a quarter of the fade-out
    const float a = 1 - LineControl::EaseInOutCubic(9.0f / 60, 0, 1, 0.6f);
    EXPECT_NEAR(r->startColor.a, a, 1e-4);
    EXPECT_EQ(r->endColor, (engine::Color{0.5f, 0.25f, 1, r->startColor.a})) << "both ends take the start colour";
    lc->Deactivate();
    EXPECT_FALSE(l->activeSelf());
    EXPECT_FLOAT_EQ(r->startColor.a, 1.0f);
    EXPECT_EQ(r->startColor, r->endColor);
}

// The builder lays out lines the scene did not carry; a built line shows and hides like a scene one.
TEST_F(LineControlTest, TheBuilderMakesOneGroupPerLineAndOneHiddenReelOfStripsPerReel) {
    engine::GameObject* go = engine::GameObject::Create("LineControl");
    auto* lc = go->AddComponent<LineControl>();
    for (int a = 0; a < LineControl::kStripAngles; ++a) {
        lc->strips[static_cast<std::size_t>(a)].name = "strip_" + std::to_string(a);
        lc->strips[static_cast<std::size_t>(a)].rect = {0, 0, 40, 12};
        lc->strips[static_cast<std::size_t>(a)].pixelsPerUnit = 100;
    }
    const engine::Color gold{1, 0.8f, 0, 1};
    LineData line;
    line.color = gold;
    // Reel 0 flat, reel 1 down then back up (the second strip mirrored), reel 2 up.
    line.normalStrips = {
        {StripData{{0, 0}, {10, 0}, StripAngle::Normal}},
        {StripData{{10, 0}, {20, -10}, StripAngle::D45}, StripData{{20, -10}, {30, 0}, StripAngle::U45}},
        {StripData{{30, 0}, {40, 10}, StripAngle::U45}}};
    line.hitStrips = line.normalStrips;
    LineData second = line;
    second.hitStrips.pop_back();
    lc->SetLine(std::vector<LineData>{line, second});

    engine::GameObject* normal = go->FindChild("normal");
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(go->FindChild("hit"), nullptr);
    EXPECT_EQ(normal->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    ASSERT_EQ(lc->normalLineGroup.size(), 2u);
    ASSERT_EQ(lc->hitLineGroup.size(), 2u);
    EXPECT_EQ(lc->normalLineGroup[1]->gameObject()->name(), "Line1");
    EXPECT_EQ(lc->normalLineGroup[1]->transform()->parent(), normal->transform());
    ASSERT_EQ(lc->normalLines.size(), 2u);
    ASSERT_EQ(lc->normalLines[0].size(), 3u);
    EXPECT_EQ(lc->hitLines[1].size(), 2u) << "each look has as many reels as its record";
    EXPECT_EQ(Shown(lc->normalLines[0]), (std::vector<bool>(3, false)));
    EXPECT_EQ(lc->normalLines[0][1]->name(), "Reel1");
    ASSERT_EQ(lc->normalLines[0][1]->transform()->childCount(), 2);

    struct Case {
        int reel, strip;
        engine::Vector2 mid;
        float width, degrees, xScale;
        std::string sprite;
    };
    for (const Case& c :
         {Case{0, 0, {5, 0}, 10, 0, 1, "strip_0"}, Case{1, 0, {15, -5}, 14.142136f, -45, 1, "strip_3"},
          Case{1, 1, {25, -5}, 14.142136f, 45, -1, "strip_4"}, Case{2, 0, {35, 5}, 14.142136f, 45, 1, "strip_4"}}) {
        auto* t = dynamic_cast<engine::RectTransform*>(
            lc->normalLines[0][static_cast<std::size_t>(c.reel)]->transform()->GetChild(c.strip));
        ASSERT_NE(t, nullptr) << c.reel << "/" << c.strip;
        EXPECT_EQ(t->gameObject()->name(), "strip");
        EXPECT_NEAR(t->anchoredPosition().x, c.mid.x, 1e-4) << c.reel << "/" << c.strip;
        EXPECT_NEAR(t->anchoredPosition().y, c.mid.y, 1e-4) << c.reel << "/" << c.strip;
        EXPECT_NEAR(t->rect().width, c.width, 1e-3) << c.reel << "/" << c.strip;
        EXPECT_NEAR(t->rect().height, 12, 1e-4) << "the sprite's own height";
        EXPECT_NEAR(t->localRotation(), c.degrees, 1e-3) << c.reel << "/" << c.strip;
        EXPECT_EQ(t->localScale().x, c.xScale) << c.reel << "/" << c.strip;
        const auto* img = t->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(img->sprite().name, c.sprite);
        EXPECT_EQ(img->type, engine::ImageType::Sliced);
        EXPECT_EQ(img->color(), gold);
    }

    lc->colors = {gold, gold};
    lc->Activate(0, 2);
    EXPECT_EQ(Shown(lc->hitLines[0]), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Shown(lc->normalLines[0]), (std::vector<bool>{false, false, true}));
    lc->Deactivate();
    EXPECT_EQ(Shown(lc->hitLines[0]), (std::vector<bool>(3, false)));
}

TEST_F(LineControlTest, AStripWithNoSpriteForItsAngleIsReportedAndDrawnBlank) {
    engine::GameObject* go = engine::GameObject::Create("LineControl");
    auto* lc = go->AddComponent<LineControl>();
    engine::GameObject* s = lc->SetLine(StripData{{0, 0}, {0, 0}, StripAngle::ERROR}, {1, 1, 1, 1}, false,
                                        go->transform());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Reported("no strip sprite for angle 255"));
    EXPECT_FALSE(s->GetComponent<engine::Image>()->sprite().valid());
    EXPECT_EQ(s->transform()->localRotation(), 0.0f) << "a strip of no length lies flat";
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
