#pragma once
// Fits the engine-v1 spin bar to the phone's screen shape once, when the bar comes up: the stage kernel's
// layout, with the bar's body scaled across by the body rate (a rate of 0 or below between two listed
// ratios leaves it as it is).

#include "stage_kernel/spinbar/SpinBarLayoutFrame.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::SpinBar {

class Layout : public StageKernel::SpinBarLayoutFrame {
protected:
    void Start() override;
    void ScaleBody(float rate0, float rate1, float t) override;
    void ScaleBodyLast(float rate) override;
};

// Registers Layout under the scope "v1" for scene descriptions.
void RegisterLayout(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::SpinBar
