#pragma once
// The standard easing set: pure functions of progress, shared by tweens and any hand-stepped motion.

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1] (t outside is clamped). Every ease maps 0 to 0 and 1 to 1; Back and
// Elastic overshoot in between (Penner's formulas: overshoot 1.70158; elastic period 0.3 of the
// duration, 0.45 of each doubled half for InOutElastic).
[[nodiscard]] float Evaluate(Ease ease, float t);

// The ease's name as written here ("OutQuad"); for logs and test traces.
[[nodiscard]] std::string_view EaseName(Ease ease);

} // namespace engine
