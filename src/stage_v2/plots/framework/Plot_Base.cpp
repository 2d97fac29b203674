#include "stage_v2/plots/framework/Plot_Base.h"

#include "stage_kernel/plots/PlotStateText.h"

namespace Tarvo::StageScene_v2::Play {

void Plot_Base::PlotCheck_Custom(PlotData&) {}
void Plot_Base::PlotAction_Custom(PlotData&) {}
void Plot_Base::PlotAction_MidAction(PlotData&) {}
bool Plot_Base::PlotCondition_Custom() { return true; }
void Plot_Base::SetExternal() {}
Plot_Base::Json Plot_Base::Export() { return nullptr; }
bool Plot_Base::PutExport(std::string& out) {
    const Json custom = Export();
    if (custom.is_null()) return false;
    StageKernel::PlotStateText::PutJson(out, custom);
    return true;
}
std::string Plot_Base::ImportProblem(const Json&) const { return {}; }
void Plot_Base::Import(const Json&) {}
engine::Routine Plot_Base::ImportCor() { co_return; }
bool Plot_Base::IsInitState() { return false; }
engine::Routine Plot_Base::PlotStart() { co_return; }
engine::Routine Plot_Base::MoveAction(PlotData&, int) { co_return; }
engine::Routine Plot_Base::MoveComplete(PlotData&) { co_return; }
engine::Routine Plot_Base::MoveBonus(PlotData&) { co_return; }
engine::Routine Plot_Base::CollectAction(PlotData&) { co_return; }

} // namespace Tarvo::StageScene_v2::Play
