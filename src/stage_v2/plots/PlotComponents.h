#pragma once
// Scene registrations of the plot components: the plot framework and the stage scripts.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

void RegisterPlotComponents();
void RegisterPlotComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene_v2::Play
