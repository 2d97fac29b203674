#pragma once
// Scene registrations of this engine's plot components, under the scope "v1": the plot framework, the
// jackpot plot of stage 400, the multi-bonus plot of stage 500, the bonus-letters plot and the stage
// scripts of stages 800, 1800, 700, 1500, 1100 and 300.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

void RegisterPlotComponents();
void RegisterPlotComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Play
