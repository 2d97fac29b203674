#pragma once
// The stage script of a plot: the part of a machine's side feature that is its own. It sits on the same
// object as the plot component (Plot_Common), which does the generic work of every spin and calls these
// hooks; a hook the script does not override does nothing (or answers its stated default).

#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "stage_v2/plots/framework/PlotData.h"

namespace Tarvo::StageScene_v2::Play {

class Plot_Common;

class Plot_Base : public engine::Component {
public:
    using Json = nlohmann::ordered_json;

    // Once, at the end of the plot component's set-up; the script keeps the component.
    virtual void InitPlot(Plot_Common& commonplot) = 0;
    // Check pass: rows of check kind Request (after the line check) and Etc.
    virtual void PlotCheck_Custom(PlotData& data);
    // Action pass: rows of action kind GaugeEx, Etc and GaugeCountEx; also after a social arrival.
    virtual void PlotAction_Custom(PlotData& data);
    // An increasing gauge crossed the row's next mid-action threshold.
    virtual void PlotAction_MidAction(PlotData& data);
    // Condition kind Etc.
    [[nodiscard]] virtual bool PlotCondition_Custom();
    // The stage's plot tuning arrived.
    virtual void SetExternal();
    // The script's part of the plot state; null keeps no "custom" key.
    [[nodiscard]] virtual Json Export();
    // Export's compact text appended to `out`; false, with nothing appended, where Export is null. A
    // script may write its part straight into the text, as the save asks for it at every spin.
    virtual bool PutExport(std::string& out);
    // Why the saved "custom" value cannot be taken (a kind, an index or a count outside the script's
    // tables, a value of the wrong type); empty when it can. Asked before anything is imported: a value
    // refused leaves the whole plot as it starts.
    [[nodiscard]] virtual std::string ImportProblem(const Json& token) const;
    // The saved "custom" value (null when absent), once ImportProblem found none.
    virtual void Import(const Json& token);
    // Last step of an import that did not find the plot in its initial state; awaited.
    virtual engine::Routine ImportCor();
    // Agrees that the plot is in its initial state, once the common test passed.
    [[nodiscard]] virtual bool IsInitState();
    // After the bonus game of a row ended; true makes the intro follow the reset.
    virtual bool ResetPlot() = 0;
    // The intro when the component's st1 is set; started, not awaited.
    virtual engine::Routine PlotStart();
    // The Move action when the row's ma1 is set, with the symbols collected this spin plus social arrivals.
    virtual engine::Routine MoveAction(PlotData& data, int val);
    // Completion of a row with mc1 set; awaited.
    virtual engine::Routine MoveComplete(PlotData& data);
    // Before the row's letter effect and before its bonus game, with mb1 set; awaited.
    virtual engine::Routine MoveBonus(PlotData& data);
    // The CoinSave action after the saved coins grew; awaited before the coin text counts up.
    virtual engine::Routine CollectAction(PlotData& data);

protected:
    Plot_Base() = default;
};

} // namespace Tarvo::StageScene_v2::Play
