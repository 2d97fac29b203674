#include "stage_v1/plots/PlotComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/plots/framework/Plot_Common.h"
#include "stage_v1/plots/letters/Plot_Mahjong.h"
#include "stage_v1/plots/stage100/Plot_Pig.h"
#include "stage_v1/plots/stage1100/Plot_Tamagotchi.h"
#include "stage_v1/plots/stage1500/Plot1500.h"
#include "stage_v1/plots/stage1800/Plot1800.h"
#include "stage_v1/plots/stage200/Plot_BaseBall.h"
#include "stage_v1/plots/stage300/Plot_Burger.h"
#include "stage_v1/plots/stage400/Plot_Jumbo.h"
#include "stage_v1/plots/stage500/Plot_Don.h"
#include "stage_v1/plots/stage600/Plot_Train.h"
#include "stage_v1/plots/stage700/Plot_Bingo.h"
#include "stage_v1/plots/stage800/Plot800.h"

namespace Tarvo::StageScene::Play {

void RegisterPlotComponents() { RegisterPlotComponents(engine::ComponentRegistry::Global()); }

void RegisterPlotComponents(engine::ComponentRegistry& registry) {
    RegisterPlot_Common(registry);
    RegisterPlot_Jumbo(registry);
    RegisterPlot_Don(registry);
    RegisterPlot_Mahjong(registry);
    RegisterPlot_Train(registry);
    RegisterPlot_Pig(registry);
    RegisterPlot_BaseBall(registry);
    RegisterPlot800(registry);
    RegisterPlot1800(registry);
    RegisterPlot_Bingo(registry);
    RegisterPlot1500(registry);
    RegisterPlot_Tamagotchi(registry);
    RegisterPlot_Burger(registry);
}

} // namespace Tarvo::StageScene::Play
