#pragma once
// The stage script of a plot: the part of a machine's side feature that is its own. It sits on the same
// object as the plot component (Plot_Common), which calls these hooks at fixed points.

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "stage_v1/plots/framework/PlotData.h"

namespace Tarvo::StageScene::Play {

class Plot_Common;

class Plot_Base : public engine::Component {
public:
    using Json = nlohmann::ordered_json;

    // Once, at the end of the plot component's set-up.
    virtual void InitPlot(Plot_Common& commonplot) = 0;
    // Action pass: rows of action kind GaugeEx and Etc.
    virtual void PlotAction_Custom(PlotData& data) = 0;
    // Condition kind Etc.
    [[nodiscard]] virtual bool PlotCondition_Custom() = 0;
    // Never called by the plot component.
    virtual void SetExternal() = 0;
    // The script's part of the plot state; null keeps no "custom" key.
    [[nodiscard]] virtual Json Export();
    // The saved "custom" value.
    virtual void Import(const Json& token);
    // Asked on restore whether the script is at its start.
    [[nodiscard]] virtual bool IsInitState();
    // Once for every row whose bonus was played, at the reset.
    virtual void ResetPlot() = 0;
    // The start presentation when the component's st1 is set; started, not awaited.
    virtual engine::Routine PlotStart() = 0;
    // Each move action of a row with ma1, with the spin's collect count; started, not awaited.
    virtual engine::Routine MoveAction(PlotData& data, int val) = 0;
    // Completion of a row with mc1; awaited.
    virtual engine::Routine MoveComplete(PlotData& data) = 0;
    // Before a row's bonus presentation with mb1; awaited.
    virtual engine::Routine MoveBonus(PlotData& data) = 0;

protected:
    Plot_Base() = default;
};

} // namespace Tarvo::StageScene::Play
