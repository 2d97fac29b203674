#pragma once
// The jackpot part of a stage, whichever engine plays it, as far as both engines' parts show a win alike:
// the two presentation steps the stage's hit rule picks (the win's show, and what follows its highlight),
// the step of a stage without a jackpot rule and that of a collect rule. Each engine's Jackpot derives from
// it and picks the steps. Main thread only.

#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace Tarvo::StageKernel {

class JackpotSteps : public engine::Component {
public:
    using Action = std::function<engine::Routine()>;

    Action JackpotAction, JackpotActionAfter;

    // The win's highlight has ended: what the rule shows after it.
    void EvRgJp_PlayHighlightEn() {
        if (JackpotActionAfter) StartCoroutine(JackpotActionAfter());
    }
    engine::Routine JackpotActionNone() { co_return; }
    // A collect rule shows nothing of its own; the collect goes on the next frame.
    engine::Routine JackpotActionCollect() { co_await engine::NextFrame{}; }
};

} // namespace Tarvo::StageKernel
