/*
 * Two repeatable generators, each advancing its own state with every draw. Random spreads a seed
 * over four words with SplitMix64 and steps them by xorshift; SysRandom runs SplitMix64 directly
 * on one word. The range methods scale or reduce those raw draws, and empty integer ranges return
 * early without drawing.
 */
#include "engine/base/Random.h"

#include "engine/base/Clock.h"

namespace engine {

Random::Random(std::int32_t seed) { InitState(seed); }

void Random::InitState(std::int32_t seed) {
    // Going through uint32 keeps a negative seed from sign-extending into the upper half.
    std::uint64_t x = static_cast<std::uint32_t>(seed);
    const std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
              static_cast<std::uint32_t>(b >> 32)};
    // Xorshift maps an all-zero state to itself and would return 0 for ever.
    if ((state_.s0 | state_.s1 | state_.s2 | state_.s3) == 0) state_.s0 = 1;
}

void Random::SetState(const State& s) {
    state_ = s;
    if ((state_.s0 | state_.s1 | state_.s2 | state_.s3) == 0) state_.s0 = 1;
}

// xorshift128
std::uint32_t Random::NextU32() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, as max - min can overflow int. With Range(10, 20) the span is 10, and a draw
    // of 0x80000000 gives r = 5, so 15.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use and never divides.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

// 23 bits fit a float exactly, and dividing by the largest of them makes 1 reachable.
float Random::Value() { return static_cast<float>(NextU32() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

SysRandom::SysRandom(std::int32_t seed)
    : state_(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0x2545F4914F6CDD1Dull + 1) {}

SysRandom::SysRandom() : SysRandom(static_cast<std::int32_t>(Clock::UtcNowMs() & 0x7FFFFFFF)) {}

int SysRandom::Next(int maxValue) {
    if (maxValue <= 0) return 0;
    return static_cast<int>(NextU64() % static_cast<std::uint64_t>(maxValue));
}

int SysRandom::Next(int minValue, int maxValue) {
    if (maxValue <= minValue) return minValue;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
    return static_cast<int>(static_cast<std::int64_t>(minValue) + static_cast<std::int64_t>(NextU64() % span));
}

// The top 53 bits over 2^53 fill a double's precision, and the largest result stays below 1.
double SysRandom::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

} // namespace engine
