#pragma once
// Scene registrations of the pick-bonus components: each type registers its fields and its
// scene-bound operations beside its class; RegisterStageV2Components calls them, bases first.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Bonus {

void RegisterSelectObject(engine::ComponentRegistry& registry);
void RegisterActionObject(engine::ComponentRegistry& registry);
void RegisterRollObject(engine::ComponentRegistry& registry);
void RegisterGameLevel(engine::ComponentRegistry& registry);
void RegisterBigBonusLevel(engine::ComponentRegistry& registry); // after GameLevel
void RegisterBonusGame(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene_v2::Bonus
