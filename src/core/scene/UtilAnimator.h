#pragma once
// Sets of animator parameters happen only where the animator has them, so an animator built without a
// parameter is left alone instead of failing.

#include "engine/animation/Animator.h"

namespace Tarvo::Lib {

class UtilAnimator {
public:
    // False when the animator's own object is switched off (its own flag, whatever its parents).
    [[nodiscard]] static bool HasParameter(const engine::Animator* ani, int paramhash) {
        return ani && ani->HasParameter(paramhash);
    }
    [[nodiscard]] static engine::AnimatorParameterType ParamType(const engine::Animator* ani, int paramhash) {
        return ani ? ani->ParameterType(paramhash) : engine::AnimatorParameterType::None;
    }
};

} // namespace Tarvo::Lib
