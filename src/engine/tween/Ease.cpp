#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = period / 4;
    const float u = t - 1;
    return -(std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / period));
}

float OutElastic(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = period / 4;
    return std::exp2(-10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// In-out forms built from the in form: first half eases in, second half mirrors it.
template <class F>
float InOut(float t, F in) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOut(t, [](float u) { return u * u; });
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return InOut(t, [](float u) { return u * u * u; });
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return InOut(t, [](float u) { return u * u * u * u; });
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return InOut(t, [](float u) { return u * u * u * u * u; });
    // The exponential forms never reach their ends by formula; the ends are pinned so a tween lands exactly.
    case Ease::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return InOut(t, [](float u) { return std::exp2(10 * u - 10); });
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc: return InOut(t, [](float u) { return 1 - std::sqrt(1 - u * u); });
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1;
        return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
        constexpr float s = kBack * 1.525f;
        return InOut(t, [](float u) { return u * u * ((s + 1) * u - s); });
    }
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic: {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        // Penner's form: over the doubled time the period is one and a half times as long.
        constexpr float p = kElasticPeriod * 1.5f;
        const float u = 2 * t - 1;
        const float wave = std::sin((u - p / 4) * 2 * kPi / p);
        return u < 0 ? -0.5f * std::exp2(10 * u) * wave : 0.5f * std::exp2(-10 * u) * wave + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, [](float u) { return 1 - OutBounce(1 - u); });
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    static constexpr std::string_view kNames[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
    };
    const auto i = static_cast<std::size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "?";
}

} // namespace engine
