// The two shine drivers' own steps and their scene fields.

#include <type_traits>

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/UiFields.h"
#include "shared_ui/widgets/Alpha_Mask.h"
#include "shared_ui/widgets/Shiny_Reflect.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

namespace {

// Both keys, at times 0 and 2, hold 0.5, so the light does not move between them; loop repeats the
// curve before its first key and after its last.
engine::AnimationCurve Flat(bool loop) {
    engine::AnimationCurve c = engine::AnimationCurve::Linear(0, 0.5f, 2, 0.5f);
    if (loop) c.preWrapMode = c.postWrapMode = engine::WrapMode::Loop;
    return c;
}

// The casts come before the division, so 128 over 256 gives 0.5 and not 0. A zero divisor gives 0.
float Ratio(int a, int b) { return b != 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f; }

} // namespace

// Only a curve without keys is replaced, so one set in the scene is kept. ShinyBase::Start calls
// this before play begins.
void Alpha_Mask::DefaultCurves() {
    if (ShinyLightCurveY.length() == 0) ShinyLightCurveY = Flat(true);
    if (ShinyLightCurveX.length() == 0) ShinyLightCurveX = Flat(true);
}

// Image size over light texture size for each axis: a 512 wide image with a 256 wide light gives
// xRatio 2. ShinyBase::Start calls this only when a light texture is set.
void Alpha_Mask::ComputeRatios() {
    const engine::Texture2D main = ImageTexture();
    xRatio = Ratio(main.width(), __LightTex.width());
    yRatio = Ratio(main.height(), __LightTex.height());
}

// Each key is time, value, then incoming and outgoing slope. The value starts near -0.44, peaks at
// about 1.23 at time 0.526 and is back near -0.5 at 1.144, where the loop starts over. With
// AnimationSpeedReduction at 1, one sweep lasts about 1.14 s.
engine::AnimationCurve Shiny_Reflect::DefaultCurveX() {
    engine::AnimationCurve c({{0.000007780734f, -0.4416301f, 0, 0},
                              {0.4310643f, 1.113406f, 0.2280953f, 0.2280953f},
                              {0.5258899f, 1.229086f, -0.1474274f, -0.1474274f},
                              {0.6136486f, 1.113075f, 0.005268873f, 0.005268873f},
                              {0.9367767f, -0.4775873f, -3.890693f, -3.890693f},
                              {1.144408f, -0.4976555f, 0, 0}});
    c.preWrapMode = c.postWrapMode = engine::WrapMode::Loop;
    return c;
}

void Shiny_Reflect::SetTextures(engine::Material& target) const {
    // The override replaces the base version, so without this call the light texture would not
    // reach "_MainTex2".
    ShinyBase::SetTextures(target);
    target.SetTexture("_AlphaTex", __AlphaTex);
}

void Shiny_Reflect::DefaultCurves() {
    // The default Y curve holds still at 0.5 while the default X curve does the sweeping.
    if (ShinyLightCurveY.length() == 0) ShinyLightCurveY = Flat(false);
    if (ShinyLightCurveX.length() == 0) ShinyLightCurveX = DefaultCurveX();
}

void Shiny_Reflect::ComputeRatios() {
    // The alpha texture, when set, takes the place of the image's own.
    const engine::Texture2D base = __AlphaTex ? __AlphaTex : ImageTexture();
    xRatio = Ratio(base.width(), __LightTex.width());
    yRatio = Ratio(base.height(), __LightTex.height());
}

namespace {

// One list serves both drivers, as most of these members come from ShinyBase. Members that only
// one driver has sit under if constexpr, which discards the branch for the other; a plain if would
// not compile.
template <class T>
void ShinyFields(engine::ComponentBuilder<T>& b) {
    b.Field("ForceMaterial", &T::ForceMaterial)
        .Field("ActiveChange", &T::ActiveChange)
        .Field("__LightTex", &T::__LightTex);
    if constexpr (std::is_same_v<T, Shiny_Reflect>) b.Field("__AlphaTex", &T::__AlphaTex);
    if constexpr (std::is_same_v<T, Alpha_Mask>) b.Field("lightRotation", &T::lightRotation);
    b.Field("shader", &T::shader)
        .Field("_Alpha", &T::_Alpha)
        .Field("Light", &T::Light)
        .Field("UseShinyCurve", &T::UseShinyCurve)
        .Field("ShinyLightCurveX", &T::ShinyLightCurveX)
        .Field("ShinyLightCurveY", &T::ShinyLightCurveY)
        .Field("autoPlay", &T::autoPlay)
        .Field("AnimationSpeedReduction", &T::AnimationSpeedReduction)
        .Field("Intensity", &T::Intensity);
    if constexpr (std::is_same_v<T, Shiny_Reflect>)
        b.Field("OnlyLight", &T::OnlyLight).Field("LightBump", &T::LightBump);
    b.Field("ShinyLightCurveTime", &T::ShinyLightCurveTime)
        .Field("ShaderChange", &T::ShaderChange)
        .Field("CanvasImage", &T::CanvasImage)
        .Field("xRatio", &T::xRatio)
        .Field("yRatio", &T::yRatio)
        .Field("isPlaying", &T::isPlaying)
        .Field("pause", &T::pause);
    // CallUpdate runs the same step as Update, so an extra call while the curves play moves their
    // time on by another deltaTime.
    b.Method("Pause", &T::Pause)
        .Method("Stop", &T::Stop)
        .Method("Resume", &T::Resume)
        .Method("CallUpdate", &T::CallUpdate);
}

} // namespace

void RegisterAlpha_Mask(engine::ComponentRegistry& registry) {
    registry.Register<Alpha_Mask>("Alpha_Mask", [](engine::ComponentBuilder<Alpha_Mask>& b) { ShinyFields(b); });
}

void RegisterShiny_Reflect(engine::ComponentRegistry& registry) {
    registry.Register<Shiny_Reflect>("Shiny_Reflect",
                                     [](engine::ComponentBuilder<Shiny_Reflect>& b) { ShinyFields(b); });
}

} // namespace Tarvo::Lib
