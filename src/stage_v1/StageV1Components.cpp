#include "stage_v1/StageV1Components.h"

#include "stage_v1/plots/PlotComponents.h"

namespace Tarvo::StageScene {

void RegisterStageV1Components() { Play::RegisterPlotComponents(); }

} // namespace Tarvo::StageScene
