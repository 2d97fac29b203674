#pragma once
// The shine of buttons, logos and banners on "UI/Alpha_Mask": a light texture swept along two looping
// curves, turned by `lightRotation`.

#include "shared_ui/widgets/ShinyBase.h"

namespace Tarvo::Lib {

class Alpha_Mask : public ShinyBase {
public:
    static constexpr const char* kShader = "UI/Alpha_Mask";
    Alpha_Mask() : ShinyBase(kShader) {}

    float lightRotation = 0;

protected:
    void DefaultCurves() override;
    void ComputeRatios() override;
    void WriteAfterRatios(engine::Material& target) const override { target.SetFloat("_lightRotation", lightRotation); }
};

} // namespace Tarvo::Lib
