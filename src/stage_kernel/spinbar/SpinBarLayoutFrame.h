#pragma once
// Fits the spin bar to the phone's screen shape once, when the bar comes up, whichever engine plays the
// stage: the stage's top parent takes the screen width, then the bar's pieces are widened and moved by the
// spin-bar layout table of the stage info ("sData" -> "spinbarLayout"). Shapes between two listed ratios
// are interpolated (extrapolated below the first); shapes at or beyond the last use the last row. Each
// engine says how the bar's body is stretched.

#include <optional>
#include <string>
#include <vector>

#include "core/settings/CustomLayout.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

// The layout table the stage info document (`stageInfoText`) holds under sData.<key>: none when the
// document does not read, has no such key or holds null there (`present` false); a table that does not
// read as a layout answers none with `present` true.
[[nodiscard]] std::optional<Lib::CustomLayout> StageInfoLayout(const std::string& stageInfoText, const std::string& key,
                                                               bool& present);

class SpinBarLayoutFrame : public engine::Component {
public:
    using RectRef = engine::Ref<engine::RectTransform>;
    using RectArray2D = std::vector<RectRef>;

    RectRef parent;
    std::vector<RectArray2D> layoutPosObj;     // group k goes to column k of objPos
    std::vector<RectArray2D> layoutRateObj;    // group k is widened by column k of objRate
    std::vector<RectArray2D> layoutRatePosObj; // group k follows the first member of layoutRateObj[k]
    std::vector<RectRef> layoutObj;            // the leading object of each position group
    RectRef totalMenu, autoMenu, autoText;

    void SetLayout(const Lib::CustomLayout& data);
    // The older layout step, kept for scenes that were laid out with it; nothing calls it.
    void SetLayout1(const Lib::CustomLayout& data);

protected:
    // The top parent takes the screen width.
    static void FitTop(engine::Transform* topParent);
    // The stage info's layout is applied; without one the bar stays as the scene has it.
    void ApplyStageInfo(const std::string& stageInfoText);
    // The body's stretch between two rows' body rates (percent) at share t, and at the last row's rate.
    virtual void ScaleBody(float rate0, float rate1, float t) = 0;
    virtual void ScaleBodyLast(float rate) = 0;
};

// Registers the fields both engines' layouts share, on the engine's builder.
template <class S>
void RegisterSpinBarLayoutFields(engine::ComponentBuilder<S>& b) {
    b.Field("parent", &S::parent)
        .Field("layoutPosObj", &S::layoutPosObj)
        .Field("layoutRateObj", &S::layoutRateObj)
        .Field("layoutRatePosObj", &S::layoutRatePosObj)
        .Field("layoutObj", &S::layoutObj)
        .Field("totalMenu", &S::totalMenu)
        .Field("autoMenu", &S::autoMenu)
        .Field("autoText", &S::autoText);
}

} // namespace Tarvo::StageKernel
