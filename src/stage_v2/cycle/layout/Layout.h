#pragma once
// Fits the spin bar to the phone's screen shape once, when the bar comes up: the stage kernel's layout,
// with the bar's backgrounds widened by the body rate.

#include <vector>

#include "stage_kernel/spinbar/SpinBarLayoutFrame.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::SpinBar {

class Layout : public StageKernel::SpinBarLayoutFrame {
public:
    std::vector<RectRef> background;
    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;

protected:
    void Start() override;
    void ScaleBody(float rate0, float rate1, float t) override;
    void ScaleBodyLast(float rate) override;
};

// Registers Layout for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterLayout(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::SpinBar
