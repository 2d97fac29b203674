#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMesh.h"
#include "shared_ui/wheel/Wheel.h"
#include "shared_ui/wheel/Wheel1.h"
#include "shared_ui/wheel/WheelFixture.h"
#include "shared_ui/wheel/WheelGeometry.h"

namespace Tarvo::Lib::testing {
namespace {

class OlderWheels : public WheelFixture {
protected:
    Wheel1& Build1(int n) {
        engine::GameObject* root = engine::GameObject::Create("Wheel1");
        root->SetActive(false);
        engine::GameObject* disc = engine::GameObject::Create("Disc", root);
        w1 = root->AddComponent<Wheel1>();
        w1->rainbow = disc->transform();
        w1->unitAngle = 360.0f / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            w1->numbers.emplace_back(engine::GameObject::Create("Number" + k, disc)->AddComponent<engine::TextMesh>());
            w1->slotItemImages.emplace_back(engine::GameObject::Create("Item" + k, disc));
            w1->hitImages.emplace_back(engine::GameObject::Create("Hit" + k, disc));
            w1->hitImages.back()->SetActive(false);
            w1->amounts.push_back(1000 * (i + 1) + 500);
        }
        w1->pointer = engine::GameObject::Create("Pointer", root)->transform();
        w1->lightGroup1 = engine::GameObject::Create("Lights1", root);
        w1->lightGroup2 = engine::GameObject::Create("Lights2", root);
        w1->SpinText = engine::GameObject::Create("SpinText", root)->AddComponent<engine::SpriteRenderer>();
        w1->arrow = engine::GameObject::Create("Arrow", root)->AddComponent<engine::SpriteRenderer>();
        w1->resultPopup = engine::GameObject::Create("Result", root);
        w1->resultPopup->SetActive(false);
        root->SetActive(true);
        return *w1;
    }
    ::Tarvo::Lib::Wheel& Build0(int n) {
        engine::GameObject* root = engine::GameObject::Create("Wheel0");
        root->SetActive(false);
        engine::GameObject* disc = engine::GameObject::Create("Disc", root);
        w0 = root->AddComponent<::Tarvo::Lib::Wheel>();
        w0->rainbow = disc->transform();
        w0->unitAngle = 360.0f / static_cast<float>(n);
        for (int i = 0; i < n; ++i)
            w0->numbers.emplace_back(
                engine::GameObject::Create("Number" + std::to_string(i), disc)->AddComponent<engine::Text>());
        w0->pointer = engine::GameObject::Create("Pointer", root)->transform();
        w0->arrow = engine::GameObject::Create("Arrow", root)->AddComponent<engine::Image>();
        w0->shadowAll = engine::GameObject::Create("ShadowAll", root)->AddComponent<engine::Image>();
        w0->shadowSpin = engine::GameObject::Create("ShadowSpin", root)->AddComponent<engine::Image>();
        w0->shadowSpin->gameObject()->SetActive(false);
        w0->shadowOther = engine::GameObject::Create("ShadowOther", root)->AddComponent<engine::Image>();
        engine::GameObject* effect = engine::GameObject::Create("Finish", root);
        engine::GameObject::Create("Spark", effect)->AddComponent<engine::SpriteRenderer>();
        w0->finishEffect = effect;
        w0->resultPopup = engine::GameObject::Create("Result", root);
        w0->resultPopup->SetActive(false);
        root->SetActive(true);
        return *w0;
    }

    Wheel1* w1 = nullptr;
    ::Tarvo::Lib::Wheel* w0 = nullptr;
};

TEST_F(OlderWheels, Wheel1DrawsItsLandingPointWithinTheSegmentOrAcrossTwoEqualOnes) {
    Wheel1& w = Build1(12); // 30 degrees a segment
    float lo = 360, hi = 0;
    for (int i = 0; i < 300; ++i) {
        w.Init(5); // 150
        EXPECT_FLOAT_EQ(w.targetAngle, 150);
        lo = std::min(lo, w.stopPosition);
        hi = std::max(hi, w.stopPosition);
    }
    EXPECT_GE(lo, 150 - 13.5f);
    EXPECT_LE(hi, 150 + 13.5f);
    EXPECT_LT(lo, 150 - 10.0f);
    EXPECT_GT(hi, 150 + 10.0f);

    // Equal neighbours of any amount share the landing: anywhere across both segments.
    w.amounts[3] = w.amounts[4];
    lo = 360, hi = 0;
    for (int i = 0; i < 300; ++i) {
        w.Init(4);
        EXPECT_FLOAT_EQ(w.targetAngle, 105);
        lo = std::min(lo, w.stopPosition);
        hi = std::max(hi, w.stopPosition);
    }
    EXPECT_GE(lo, 75.0f);
    EXPECT_LE(hi, 135.0f);
    EXPECT_LT(lo, 90.0f);  // inside segment 3
    EXPECT_GT(hi, 120.0f); // inside segment 4
}

TEST_F(OlderWheels, Wheel1LabelsAndItsOneShotResult) {
    Wheel1& w = Build1(12);
    w.amounts[2] = 0;
    w.resultSlot = 7;
    w.Init(1);
    EXPECT_EQ(w.selectedSlot, 7);
    EXPECT_EQ(w.resultSlot, -1);
    EXPECT_EQ(w.numbers[0]->text(), "1.5K");
    EXPECT_FALSE(w.numbers[2]->gameObject()->activeSelf());
    EXPECT_TRUE(w.slotItemImages[2]->activeSelf());
    w.fullText = true;
    w.Init(1);
    EXPECT_EQ(w.selectedSlot, 1);
    EXPECT_EQ(w.numbers[0]->text(), "1,500");
}

TEST_F(OlderWheels, Wheel1StopsOnItsDrawnPointAndFlashesTheSegmentThreeTimes) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        SetFps(fps);
        heard.clear();
        Wheel1& w = Build1(20);
        w.Init(13);
        w.spin = true;
        w.OnMouseUpAsButton();
        EXPECT_FALSE(w.spin);
        e.RunFor(0.3);
        EXPECT_NEAR(w.Angle(), 3.0f, 0.4f); // half the newer wheel's wind-up speed
        std::vector<double> shows;
        bool was = false;
        const bool ended = e.RunUntil(
            [&] {
                const bool now = w.hitImages[13]->activeSelf();
                if (now && !was) shows.push_back(e.time().unscaledTime);
                was = now;
                return w.resultPopup->activeSelf();
            },
            30 * fps);
        ASSERT_TRUE(ended);
        EXPECT_EQ(w.Angle(), w.stopPosition);
        ASSERT_EQ(shows.size(), 3u);
        EXPECT_NEAR(shows[2] - shows[0], 2.0, 1.5 / fps);
        EXPECT_NEAR(endAt, shows[2], 1.5 / fps);
        // No sound, no skip, one end event.
        EXPECT_EQ(heard, std::vector<std::string>{"endWheel"});
        engine::Engine::Get().Destroy(w.gameObject());
        e.RunFrames(1);
    }
}

TEST_F(OlderWheels, Wheel1IgnoresPopups) {
    Wheel1& w = Build1(20);
    w.Init(3);
    w.spin = true;
    w.StartSpin();
    e.RunFor(1);
    OpenPopup(true);
    const float before = w.Angle();
    e.RunFrames(3);
    EXPECT_NE(w.Angle(), before);
}

TEST_F(OlderWheels, WheelCountsSegmentsFromAngleZeroAndSettlesExactlyOnTheSegment) {
    ::Tarvo::Lib::Wheel& w = Build0(12);
    w.Init(4, {500, 1500, 250000, 600000, 2000000, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(w.targetAngle, 120);
    EXPECT_GE(w.stopPosition, 110.0f);
    EXPECT_LE(w.stopPosition, 123.0f);
    EXPECT_EQ(w.numbers[0]->text(), "500");
    EXPECT_EQ(w.numbers[1]->text(), "1.5 K");
    EXPECT_EQ(w.numbers[3]->text(), "0.6 M");
    auto* spark = w.finishEffect->GetComponentInChildren<engine::SpriteRenderer>(true);
    EXPECT_EQ(spark->sortingLayerName(), "top");
    EXPECT_EQ(spark->sortingOrder, 3);

    w.StartSpin();
    EXPECT_TRUE(w.shadowSpin->gameObject()->activeSelf());
    e.RunFor(0.2);
    EXPECT_FALSE(w.arrow->gameObject()->activeSelf());
    EXPECT_FALSE(w.shadowAll->gameObject()->activeSelf());
    ASSERT_TRUE(e.RunUntil([&w] { return w.resultPopup->activeSelf(); }, 20 * 60));
    EXPECT_EQ(w.Angle(), 120);
    EXPECT_FALSE(w.finishEffect->activeSelf());
    EXPECT_TRUE(heard.empty());
}

TEST_F(OlderWheels, WheelTurnsAtFullSpeedForItsSecondsAndCanBeStartedAgain) {
    ::Tarvo::Lib::Wheel& w = Build0(20);
    w.wheelRevCount = 1;
    w.Init(2, std::vector<int>(20, 100));
    w.StartSpin();
    // The wind-up to 7.2 degrees at 10 a second, then a second at 360 a second.
    e.RunFor(0.8);
    const float a = w.Angle();
    e.RunFor(0.5);
    EXPECT_NEAR(WheelGeometry::SignedGap(a, w.Angle()), 180.0f, 7.0f);
    w.StartSpin(); // no spin flag: it starts over at once
    ASSERT_TRUE(e.RunUntil([&w] { return w.resultPopup->activeSelf(); }, 20 * 60));
    EXPECT_EQ(w.Angle(), 36);
}

} // namespace
} // namespace Tarvo::Lib::testing
