#include "stage_v2/plots/PlotComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage100/Plot100.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "stage_v2/plots/stage1200/Plot1200.h"
#include "stage_v2/plots/stage1500/Plot1500.h"
#include "stage_v2/plots/stage1800/Plot1800.h"
#include "stage_v2/plots/stage200/Plot200.h"
#include "stage_v2/plots/stage300/Plot300.h"
#include "stage_v2/plots/stage600/Plot600.h"
#include "stage_v2/plots/stage700/Plot700.h"
#include "stage_v2/plots/stage800/Plot800.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterPlotComponents() { RegisterPlotComponents(engine::ComponentRegistry::Global()); }

void RegisterPlotComponents(engine::ComponentRegistry& registry) {
    RegisterPlot_Common(registry);
    RegisterPlot100(registry);
    RegisterPlot1100(registry);
    RegisterPlot1200(registry);
    RegisterPlot1500(registry);
    RegisterPlot1800(registry);
    RegisterPlot200(registry);
    RegisterPlot300(registry);
    RegisterPlot600(registry);
    RegisterPlot700(registry);
    RegisterPlot800(registry);
}

} // namespace Tarvo::StageScene_v2::Play
