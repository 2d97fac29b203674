#pragma once
// The top bar's mission badge: up while missions wait to be collected, with a completion animation when
// one completes. While the bar is switched on it also asks the daily missions once a minute whether a
// new mission day has begun. It sits on the top bar's object.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace Tarvo::Top {

class TopMissionBadge : public engine::Component {
public:
    engine::Ref<engine::GameObject> missionIconComplete;
    engine::Ref<engine::Animator> missionCompleteAni;
    float waitmin = 60;

    void EvMs_Mission();
    void EvMs_Complete();
    void EvMs_MissionClear();
    // The completion animation off and its flag cleared (the bar does it when switched on in the lobby).
    void HideCompleteAni();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    friend void RegisterTopMissionBadge(engine::ComponentRegistry& registry);
    engine::Routine DayCheck();
    void ShowBadge(bool hideWhenEmpty);
};

void RegisterTopMissionBadge(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
