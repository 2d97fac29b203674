#include "stage_kernel/reels/highlight/Effect_Prefab.h"

#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

void Effect_Prefab::Awake() {
    if (!thisAnimation) thisAnimation = gameObject()->GetComponentInChildren<engine::Animator>(true);
    gameObject()->SetActive(false);
}

void Effect_Prefab::StartHighlight() { gameObject()->SetActive(true); }

void Effect_Prefab::StopHighlight() { gameObject()->SetActive(false); }

void Effect_Prefab::CheckEndTime() {
    const std::vector<OnTimeEnd> subscribers = OnPlayFinish;
    for (const auto& f : subscribers)
        if (f) f();
}

} // namespace Tarvo::StageKernel
