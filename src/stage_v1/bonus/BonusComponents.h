#pragma once
// Scene registrations of this engine's pick-bonus components, under the stage's scope "v1": each type
// registers its fields and scene-bound operations beside its class; RegisterBonusComponents calls them,
// bases first. The multi-bonus controller registers beside its class (RegisterMultiBonusController).

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Bonus {

void RegisterBonusComponents();
void RegisterBonusComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Bonus
