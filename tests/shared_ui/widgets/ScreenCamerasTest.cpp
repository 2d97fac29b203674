/*
 * Verifies how two camera components fit a fixed picture ratio into screens of other shapes. Each
 * case sets the engine's resolution, brings a component up on an object activated last, and reads
 * the resulting camera rectangle in fractions of the screen. The letter box component also adjusts
 * canvas scalers and creates a second camera that paints the bars. It keeps the screen aspect in
 * static state, so the resolution has to be set before the first one comes up, and a table of
 * screens has to clear that value between rows.
 */
#include "shared_ui/SharedUiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "shared_ui/widgets/CameraResolution.h"
#include "shared_ui/widgets/LetterBoxCamera.h"

namespace Tarvo::Lib {
namespace {

class ScreenCamerasTest : public testing::SharedUiFixture {
protected:
    // Each call builds a new camera and canvas and points main and scaler at them, so checks refer
    // to the latest set. The match value starts at 0.5, which is neither of the expected results 0
    // and 1, so a missing write is noticed. The null entry in scalers must be skipped.
    LetterBoxCamera* LetterBox(engine::Vector2 ratio = {16, 9}) {
        main = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        scaler = engine::GameObject::Create("Canvas")->AddComponent<engine::CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;
        auto* go = engine::GameObject::Create("Fit");
        go->SetActive(false);
        auto* lb = go->AddComponent<LetterBoxCamera>();
        lb->ratio = ratio;
        lb->mainCamera = main;
        lb->scalers = {scaler, nullptr};
        go->SetActive(true);
        return lb;
    }
    engine::Camera* main = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

TEST_F(ScreenCamerasTest, TheViewportIsTheLargestCentredRectangleOfTheRatio) {
    struct Row {
        int w, h;
        bool isWidth;
        engine::Rect rect;
        float match;
    };
    // For 2400x1080 the screen aspect is 2.222 and the target 1.778, so the width is 1.778 / 2.222
    // = 0.8 with 0.1 left at each side. For 1024x768 the screen is narrower, so the height shrinks
    // to 1.333 / 1.778 = 0.75 with 0.125 above and below. An exact fit counts as not width-bound.
    for (const Row& r :
         {Row{2400, 1080, true, {0.1f, 0, 0.8f, 1}, 1}, Row{1024, 768, false, {0, 0.125f, 1, 0.75f}, 0},
          Row{1920, 1080, false, {0, 0, 1, 1}, 0}, Row{1080, 1920, false, {0, 0.3418f, 1, 0.3164f}, 0}}) {
        LetterBoxCamera::screenAspect() = 0; // each row a fresh run
        e.SetResolution(r.w, r.h);
        LetterBoxCamera* lb = LetterBox();
        EXPECT_EQ(lb->isWidth, r.isWidth) << r.w << "x" << r.h;
        EXPECT_NEAR(main->rect.x, r.rect.x, 1e-3f) << r.w << "x" << r.h;
        EXPECT_NEAR(main->rect.y, r.rect.y, 1e-3f) << r.w << "x" << r.h;
        EXPECT_NEAR(main->rect.width, r.rect.width, 1e-3f) << r.w << "x" << r.h;
        EXPECT_NEAR(main->rect.height, r.rect.height, 1e-3f) << r.w << "x" << r.h;
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, r.match) << r.w << "x" << r.h;
    }
}

TEST_F(ScreenCamerasTest, TheBarCameraOnlyClearsToBlackBeforeEveryOther) {
    LetterBoxCamera* lb = LetterBox();
    ASSERT_TRUE(lb->letterBoxCamera);
    const engine::Camera& bars = *lb->letterBoxCamera;
    EXPECT_EQ(bars.gameObject()->name(), "Letter Box Camera");
    EXPECT_EQ(bars.backgroundColor, engine::Color::black());
    EXPECT_EQ(bars.clearFlags, engine::CameraClearFlags::SolidColor);
    // With an empty culling mask the camera draws no objects, and its low depth puts it before
    // cameras of higher depth, so its black stays visible only where they do not draw.
    EXPECT_EQ(bars.cullingMask, 0);
    EXPECT_FLOAT_EQ(bars.depth, -100);
    EXPECT_FLOAT_EQ(bars.farClipPlane, 1);
    EXPECT_FALSE(bars.useOcclusionCulling);
    EXPECT_FALSE(bars.allowHDR);
    EXPECT_FALSE(bars.allowMSAA);
}

TEST_F(ScreenCamerasTest, TheScreenAspectIsTakenOncePerRun) {
    e.SetResolution(2400, 1080);
    (void)LetterBox();
    e.SetResolution(1024, 768); // a later change is not taken into account
    LetterBoxCamera* second = LetterBox();
    EXPECT_TRUE(second->isWidth);
    // At 1024x768 the width would be 1; 0.8 comes from the aspect stored for 2400x1080.
    EXPECT_NEAR(main->rect.width, 0.8f, 1e-3f);
}

TEST_F(ScreenCamerasTest, AZeroRatioHeightIsReportedAndTakenAsZero) {
    e.SetResolution(1920, 1080);
    LetterBoxCamera* lb = LetterBox({16, 0});
    ASSERT_FALSE(channel->reports.empty());
    // rfind with position 0 matches at the start only, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(channel->reports[0].rfind("divide by zero, ", 0), 0u);
    EXPECT_TRUE(lb->isWidth) << "a ratio of 0 is narrower than any screen";
    EXPECT_FLOAT_EQ(main->rect.height, 1);
}

TEST_F(ScreenCamerasTest, CameraResolutionFitsANineBySixteenArea) {
    struct Row {
        int w, h;
        engine::Rect rect;
    };
    // The target here is 9 / 16 = 0.5625. A 1920x1080 screen gives a width of 0.5625 / 1.778 =
    // 0.3164, centred at 0.3418. A 720x1600 screen has aspect 0.45, so the height is 0.45 / 0.5625
    // = 0.8.
    for (const Row& r : {Row{1080, 1920, {0, 0, 1, 1}}, Row{1920, 1080, {0.3418f, 0, 0.3164f, 1}},
                         Row{720, 1600, {0, 0.1f, 1, 0.8f}}}) {
        e.SetResolution(r.w, r.h);
        auto* go = engine::GameObject::Create("Cam");
        go->SetActive(false);
        auto* cam = go->AddComponent<engine::Camera>();
        go->AddComponent<CameraResolution>();
        go->SetActive(true);
        EXPECT_NEAR(cam->rect.x, r.rect.x, 1e-3f) << r.w << "x" << r.h;
        EXPECT_NEAR(cam->rect.y, r.rect.y, 1e-3f) << r.w << "x" << r.h;
        EXPECT_NEAR(cam->rect.width, r.rect.width, 1e-3f) << r.w << "x" << r.h;
        EXPECT_NEAR(cam->rect.height, r.rect.height, 1e-3f) << r.w << "x" << r.h;
    }
}

} // namespace
} // namespace Tarvo::Lib
