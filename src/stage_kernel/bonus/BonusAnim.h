#pragma once
// Small animator steps the bonus parts share. Every set tests first that the animator has the parameter
// (an animator built without it is left alone); a missing animator is skipped.

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::StageKernel::PickBonus {

using AnimRef = engine::Ref<engine::Animator>;

inline int Hash(std::string_view name) { return engine::Animator::StringToHash(name); }

inline bool HasParam(const engine::Animator* a, int hash) { return a && a->HasParameter(hash); }

inline bool IsTrigger(const engine::Animator* a, int hash) {
    return a && a->ParameterType(hash) == engine::AnimatorParameterType::Trigger;
}

inline bool IsInt(const engine::Animator* a, int hash) {
    return a && a->ParameterType(hash) == engine::AnimatorParameterType::Int;
}

inline void Trigger(engine::Animator* a, int hash) {
    if (HasParam(a, hash)) a->SetTrigger(hash);
}

inline void ClearTrigger(engine::Animator* a, int hash) {
    if (HasParam(a, hash)) a->ResetTrigger(hash);
}

inline void SetInt(engine::Animator* a, int hash, int value) {
    if (HasParam(a, hash)) a->SetInteger(hash, value);
}

inline void SetBool(engine::Animator* a, int hash, bool value) {
    if (HasParam(a, hash)) a->SetBool(hash, value);
}

inline bool HasState(const engine::Animator* a, int hash) { return a && a->HasState(0, hash); }

// Plays the state when layer 0 has it.
inline void PlayState(engine::Animator* a, int hash) {
    if (HasState(a, hash)) a->Play(hash, 0);
}

// The trigger when the animator has that parameter, else the state of the same name.
inline void TriggerOrPlay(engine::Animator* a, int hash) {
    if (!a) return;
    if (HasParam(a, hash)) a->SetTrigger(hash);
    else PlayState(a, hash);
}

inline float StateLength(const engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f; }

inline float LongestState(const std::vector<AnimRef>& list) {
    float longest = 0;
    for (const AnimRef& a : list) longest = std::max(longest, StateLength(a.get()));
    return longest;
}

inline void Activate(engine::Animator* a) {
    if (a && a->gameObject()) a->gameObject()->SetActive(true);
}

inline void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get()) go->SetActive(on);
}

} // namespace Tarvo::StageKernel::PickBonus
