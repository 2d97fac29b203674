#pragma once
// The reflecting shine on "UI/Shiny_Reflect": the light texture swept across an alpha texture along a
// curve that rises, peaks and falls back, with a light-only share and a bump.

#include "shared_ui/widgets/ShinyBase.h"

namespace Tarvo::Lib {

class Shiny_Reflect : public ShinyBase {
public:
    static constexpr const char* kShader = "UI/Shiny_Reflect";
    Shiny_Reflect() : ShinyBase(kShader) {}

    engine::Texture2D __AlphaTex; // set as "_AlphaTex"
    float OnlyLight = 0;
    float LightBump = 0.05f;

    // The curve an empty ShinyLightCurveX becomes.
    [[nodiscard]] static engine::AnimationCurve DefaultCurveX();

protected:
    void SetTextures(engine::Material& target) const override;
    void DefaultCurves() override;
    void ComputeRatios() override;
    void WriteBeforeRatios(engine::Material& target) const override {
        target.SetFloat("_Value4", OnlyLight);
        target.SetFloat("_Value5", LightBump);
    }
};

} // namespace Tarvo::Lib
