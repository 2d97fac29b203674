#pragma once
// Scene registrations of this engine's plot components, under the scope "v1": the plot framework, the
// jackpot plot of stage 400, the multi-bonus plot of stage 500 and the bonus-letters plot.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

void RegisterPlotComponents();
void RegisterPlotComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Play
