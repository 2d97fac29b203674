#pragma once
// Fits the spin bar to the phone's screen shape once, when the bar comes up: the stage's top parent takes
// the screen width, then the bar's pieces are widened and moved by the spin-bar layout table of the stage
// info ("sData" -> "spinbarLayout"). Shapes between two listed ratios are interpolated (extrapolated below
// the first); shapes at or beyond the last use the last row.

#include <vector>

#include "core/settings/CustomLayout.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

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

class Layout : public engine::Component {
public:
    using RectRef = engine::Ref<engine::RectTransform>;
    using RectArray2D = std::vector<RectRef>;

    RectRef parent;
    std::vector<RectRef> background;
    std::vector<RectArray2D> layoutPosObj;     // group k goes to column k of objPos
    std::vector<RectArray2D> layoutRateObj;    // group k is widened by column k of objRate
    std::vector<RectArray2D> layoutRatePosObj; // group k follows the first member of layoutRateObj[k]
    std::vector<RectRef> layoutObj;            // the leading object of each position group
    RectRef totalMenu, autoMenu, autoText;
    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;

    void SetLayout(const Lib::CustomLayout& data);
    // The older layout step, kept for scenes that were laid out with it; nothing calls it.
    void SetLayout1(const Lib::CustomLayout& data);

protected:
    void Start() override;
};

// Registers Layout for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterLayout(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::SpinBar
