/*
 * Tests two shine components that put their own shader on a sprite or UI image and feed it with
 * values each frame. Coming up swaps the target's material, each update writes properties such as
 * alpha, intensity and distortion, and a curve time moves the light along two curves. The tests
 * set fields before activation, step the engine and then read the values back from the material,
 * since that is where the effect shows. Pause, Stop, Resume, a forced material and disabling are
 * checked for what they hold, reset or restore.
 */
#include "shared_ui/SharedUiFixture.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "shared_ui/widgets/Alpha_Mask.h"
#include "shared_ui/widgets/Shiny_Reflect.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {
namespace {

class ShineTest : public testing::SharedUiFixture {
protected:
    // The shaders are registered before any shine exists, as the components look for theirs when
    // they come up. The texture sizes are chosen for the ratio test: logo is four times the light
    // in both directions, alphaTex half of it.
    ShineTest() {
        AddSharedUiShaders(engine::RenderSystem::Of(e).shaders());
        auto& textures = engine::RenderSystem::Of(e).textures();
        light = textures.Add("light", 128, 64);
        alpha = textures.Add("alphaTex", 64, 32);
        textures.Add("logo", 512, 256);
    }
    // A shine on a sprite, brought up with its fields set.
    template <class T>
    T* OnSprite(const std::function<void(T&)>& set = {}) {
        // The object is off while the fields are set, and renderer is replaced on each call. Mat
        // and F therefore read the sprite made last, and a test that calls this twice can no
        // longer reach the first one through them.
        auto* go = engine::GameObject::Create("Logo");
        go->SetActive(false);
        renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* s = go->AddComponent<T>();
        s->__LightTex = light;
        if (set) set(*s);
        go->SetActive(true);
        return s;
    }
    [[nodiscard]] const engine::Material& Mat() const { return renderer->sharedMaterials().at(0); }
    [[nodiscard]] float F(const char* p) const { return Mat().GetFloat(p); }

    engine::Texture2D light, alpha;
    engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(ShineTest, ComingUpPutsAMaterialOfItsShaderWithTheLightTexture) {
    auto* s = OnSprite<Shiny_Reflect>([this](Shiny_Reflect& r) { r.__AlphaTex = alpha; });
    EXPECT_EQ(Mat().shader, "UI/Shiny_Reflect");
    EXPECT_EQ(Mat().GetTexture("_MainTex2"), light);
    EXPECT_EQ(Mat().GetTexture("_AlphaTex"), alpha);
    // The component was given a copy of this handle, yet the repeat mode is visible here, so
    // copies share the texture's settings and the change affects other users of that texture.
    EXPECT_EQ(light.wrapMode(), engine::TextureWrapMode::Repeat);
    ASSERT_TRUE(s->defaultMaterial);
    EXPECT_EQ(s->defaultMaterial->shader, engine::kDefaultSpriteShader);
    EXPECT_TRUE(s->tempMaterial);
    auto* m = OnSprite<Alpha_Mask>();
    EXPECT_EQ(Mat().shader, "UI/Alpha_Mask");
    EXPECT_EQ(m->shader, "UI/Alpha_Mask");
}

TEST_F(ShineTest, EachFrameWritesItsPropertiesAndRunsTheCurveTime) {
    auto* s = OnSprite<Shiny_Reflect>([](Shiny_Reflect& r) {
        r._Alpha = 0.75f;
        r.Intensity = 2;
        r.OnlyLight = 0.4f;
        r.AnimationSpeedReduction = 0.5f;
    });
    e.Step();
    // The shader receives 1 - _Alpha, so 0.75 arrives as 0.25. Keep this inversion in mind when
    // comparing the field with the property.
    EXPECT_FLOAT_EQ(F("_Alpha"), 0.25f);
    EXPECT_FLOAT_EQ(F("_Value3"), 2);
    EXPECT_FLOAT_EQ(F("_Value4"), 0.4f);
    EXPECT_FLOAT_EQ(F("_Value5"), 0.05f);
    EXPECT_FLOAT_EQ(F("_DistortionY"), 0.5f);
    e.RunFor(1);
    // The curve time advances by the frame time multiplied by AnimationSpeedReduction, so 1 s of
    // running gives about 0.5.
    EXPECT_NEAR(s->ShinyLightCurveTime, 0.5f, 0.01f);
    // A frame writes the distortion first and moves the time afterwards. The property therefore
    // belongs to the time one step earlier, and a step is 0.5 / 60 at 60 frames a second.
    EXPECT_FLOAT_EQ(F("_Distortion"), s->ShinyLightCurveX.Evaluate(s->ShinyLightCurveTime - 0.5f / 60));
}

TEST_F(ShineTest, TheReflectingShineDefaultsToItsSixKeyCurve) {
    auto* s = OnSprite<Shiny_Reflect>();
    // The defaults are examined after a frame has run, so it does not matter to this test whether
    // they are filled in on activation or in the first update.
    e.Step();
    const auto& keys = s->ShinyLightCurveX.keys();
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_FLOAT_EQ(keys[0].time, 0.000007780734f);
    EXPECT_FLOAT_EQ(keys[2].value, 1.229086f);
    EXPECT_FLOAT_EQ(keys[4].inTangent, -3.890693f);
    EXPECT_FLOAT_EQ(keys[4].outTangent, -3.890693f);
    EXPECT_FLOAT_EQ(keys[5].time, 1.144408f);
    EXPECT_EQ(s->ShinyLightCurveX.postWrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(s->ShinyLightCurveY.postWrapMode, engine::WrapMode::Clamp) << "its straight line does not loop";
    EXPECT_FLOAT_EQ(s->ShinyLightCurveY.Evaluate(1.3f), 0.5f);
    // The light sweeps: low at the start, highest near the middle.
    EXPECT_LT(s->ShinyLightCurveX.Evaluate(0.05f), 0);
    // This is a key's own time, where the curve must return that key's value exactly, whatever the
    // tangents.
    EXPECT_NEAR(s->ShinyLightCurveX.Evaluate(0.5258899f), 1.229086f, 1e-5f);
}

TEST_F(ShineTest, TheMaskShineDefaultsToTwoLoopingStraightLines) {
    auto* s = OnSprite<Alpha_Mask>([](Alpha_Mask& m) { m.lightRotation = 30; });
    e.Step();
    EXPECT_EQ(s->ShinyLightCurveX.length(), 2);
    EXPECT_EQ(s->ShinyLightCurveX.preWrapMode, engine::WrapMode::Loop);
    // 3.7 lies far outside a curve of two keys, so the result depends on the looping wrap mode.
    EXPECT_FLOAT_EQ(s->ShinyLightCurveX.Evaluate(3.7f), 0.5f);
    EXPECT_FLOAT_EQ(F("_lightRotation"), 30);
    // Curves set in the scene are kept.
    auto* kept = OnSprite<Alpha_Mask>(
        [](Alpha_Mask& m) { m.ShinyLightCurveX = engine::AnimationCurve::Linear(0, 0, 1, 1); });
    e.Step();
    EXPECT_FLOAT_EQ(kept->ShinyLightCurveX.Evaluate(0.25f), 0.25f);
}

TEST_F(ShineTest, WithoutTheCurvesBothDistortionsAreTheLight) {
    OnSprite<Alpha_Mask>([](Alpha_Mask& m) {
        m.UseShinyCurve = false;
        m.Light = 0.3f;
    });
    // Several frames are compared so that a value creeping along with the curve time would be
    // caught.
    for (int i = 0; i < 3; ++i) {
        e.Step();
        EXPECT_FLOAT_EQ(F("_Distortion"), 0.3f);
        EXPECT_FLOAT_EQ(F("_DistortionY"), 0.3f);
    }
}

TEST_F(ShineTest, PauseFreezesTheDistortionStopRewindsResumeRunsOn) {
    // On this line the value equals the time, so any movement of the curve time shows directly in
    // the distortion. It ends at 10, far beyond the few seconds the test runs, so no wrapping
    // interferes.
    auto* s = OnSprite<Alpha_Mask>(
        [](Alpha_Mask& m) { m.ShinyLightCurveX = engine::AnimationCurve::Linear(0, 0, 10, 10); });
    e.RunFor(1);
    s->Pause();
    const float frozen = F("_Distortion");
    const float t = s->ShinyLightCurveTime;
    // These are changed during the pause, because pausing holds the curve time and not the
    // updates. An _Alpha of 0.4 arrives as 0.6.
    s->_Alpha = 0.4f;
    s->Intensity = 3;
    e.RunFor(0.5);
    EXPECT_FLOAT_EQ(F("_Distortion"), frozen);
    EXPECT_FLOAT_EQ(s->ShinyLightCurveTime, t);
    EXPECT_FLOAT_EQ(F("_Alpha"), 0.6f) << "alpha and intensity are still written";
    EXPECT_FLOAT_EQ(F("_Value3"), 3);
    s->Resume();
    e.RunFor(0.5);
    EXPECT_NEAR(s->ShinyLightCurveTime, t + 0.5f, 0.02f);
    s->Stop();
    // Checked before any frame, since Stop rewinds at once. The frames that follow show that the
    // time also stays at 0 until Resume, which then counts from 0 again.
    EXPECT_FLOAT_EQ(s->ShinyLightCurveTime, 0);
    e.RunFor(0.5);
    EXPECT_FLOAT_EQ(s->ShinyLightCurveTime, 0);
    EXPECT_FLOAT_EQ(F("_Distortion"), 0);
    s->Resume();
    e.RunFor(0.5);
    EXPECT_GT(s->ShinyLightCurveTime, 0.4f);
}

TEST_F(ShineTest, AutoPlayOffHoldsTheCurveTimeAndActiveChangeOffWritesNothing) {
    auto* s = OnSprite<Alpha_Mask>([](Alpha_Mask& m) { m.autoPlay = false; });
    e.RunFor(1);
    EXPECT_FLOAT_EQ(s->ShinyLightCurveTime, 0);
    s->ActiveChange = false;
    // Were this written, the property would become 1 - 0 = 1. It stays at 0, and a direct
    // CallUpdate must respect the switch as well.
    s->_Alpha = 0;
    e.Step();
    EXPECT_FLOAT_EQ(F("_Alpha"), 0) << "the last written value stays";
    s->CallUpdate();
    EXPECT_FLOAT_EQ(F("_Alpha"), 0);
}

TEST_F(ShineTest, AForcedMaterialTakesOverAndGivesWayAtRunTime) {
    auto* s = OnSprite<Alpha_Mask>();
    e.Step();
    // The forced material arrives with the plain sprite shader. It keeps its name when taken over,
    // but its shader is replaced by that of the component.
    s->ForceMaterial = engine::Material("Forced", engine::kDefaultSpriteShader);
    e.Step();
    EXPECT_EQ(s->ShaderChange, 1);
    EXPECT_FALSE(s->tempMaterial);
    EXPECT_EQ(Mat().name, "Forced");
    EXPECT_EQ(Mat().shader, "UI/Alpha_Mask");
    // Clearing the field is enough to go back: the next frame notices it, makes a temporary
    // material again and sets ShaderChange to 0.
    s->ForceMaterial.reset();
    e.Step();
    EXPECT_EQ(s->ShaderChange, 0);
    EXPECT_TRUE(s->tempMaterial);
    EXPECT_NE(Mat().name, "Forced");
    EXPECT_EQ(Mat().shader, "UI/Alpha_Mask");
}

TEST_F(ShineTest, DisablingOnALiveObjectPutsThePlainMaterialBack) {
    auto* s = OnSprite<Shiny_Reflect>();
    e.Step();
    // The checks follow each call without a step in between, so the exchange of materials must
    // happen during the call itself.
    s->SetEnabled(false);
    EXPECT_EQ(Mat().shader, engine::kDefaultSpriteShader);
    s->SetEnabled(true);
    EXPECT_EQ(Mat().shader, "UI/Shiny_Reflect");
}

// On a UI image: the image's material is the target, and the ratios compare the textures' sizes.
TEST_F(ShineTest, OnAnImageTheRatiosCompareItsTextureWithTheLight) {
    struct Row {
        bool reflect;
        bool alphaTex;
        float x, y;
    };
    // Without an alpha texture the image's own texture is compared with the light: 512 / 128 = 4
    // and 256 / 64 = 4. With one, the alpha texture takes its place: 64 / 128 and 32 / 64 both
    // give 0.5. The mask shine has no such field and is tested with the image alone.
    for (const Row& r : {Row{false, false, 4, 4}, Row{true, false, 4, 4}, Row{true, true, 0.5f, 0.5f}}) {
        auto* go = engine::GameObject::Create("Banner");
        go->SetActive(false);
        auto* img = go->AddComponent<engine::Image>();
        engine::Sprite sprite;
        sprite.name = "logo";
        sprite.texture = "logo";
        img->SetSprite(sprite);
        ShinyBase* s = nullptr;
        if (r.reflect) {
            auto* sr = go->AddComponent<Shiny_Reflect>();
            if (r.alphaTex) sr->__AlphaTex = alpha;
            s = sr;
        } else {
            s = go->AddComponent<Alpha_Mask>();
        }
        // Set before activation through the common base, so the ratios can be worked out from the
        // first frame.
        s->__LightTex = light;
        go->SetActive(true);
        e.Step();
        EXPECT_EQ(s->CanvasImage.get(), img);
        EXPECT_FLOAT_EQ(s->xRatio, r.x) << r.reflect << r.alphaTex;
        EXPECT_FLOAT_EQ(s->yRatio, r.y) << r.reflect << r.alphaTex;
        EXPECT_FLOAT_EQ(img->material.GetFloat("_xRatio"), r.x);
        EXPECT_EQ(img->material.shader, s->shader);
    }
}

TEST_F(ShineTest, WithNoSpriteAndNoImageNothingIsWritten) {
    auto* go = engine::GameObject::Create("Empty");
    auto* s = go->AddComponent<Alpha_Mask>();
    // The frames must pass without a target; a null Target is a normal state and not an error.
    e.RunFrames(3);
    EXPECT_EQ(s->Target(), nullptr);
}

} // namespace
} // namespace Tarvo::Lib
