#pragma once
// The random sources of the reel draw of both stage engines, injectable for tests: the shared generator (every urn and
// strip draw), the engine's generator (forced placements: saved, re-seeded with the UTC millisecond,
// used and restored), and the clock's UTC millisecond that seeds it and the short-lived generators.

#include <cstdint>
#include <functional>

#include "engine/base/Random.h"

namespace Tarvo::StageKernel {

struct GenRandom {
    // Null: the game's shared generator and the engine's shared source.
    engine::SysRandom* shared = nullptr;
    engine::Random* engineRnd = nullptr;
    // 0 to 999; empty: the millisecond of the current UTC time.
    std::function<int()> utcMillisecond;

    [[nodiscard]] engine::SysRandom& Shared() const;
    [[nodiscard]] engine::Random& Engine() const;
    [[nodiscard]] int Millisecond() const;
};

// x % d for 0 <= x < 2^31 and a divisor 1 <= d < 2^31, with the divisor's reciprocal worked out once:
// a run of draws from one list then costs two multiplications each instead of a division. Exact for
// every such x and d (the remainder is read from the fraction part of x / d in 64-bit fixed point).
class Remainder {
public:
    explicit Remainder(int divisor)
        : divisor_(static_cast<std::uint64_t>(divisor)), reciprocal_(ReciprocalOf(divisor)) {}
    [[nodiscard]] int Of(int x) const { return Of(x, static_cast<int>(divisor_), reciprocal_); }

    [[nodiscard]] static std::uint64_t ReciprocalOf(int divisor) {
        return ~std::uint64_t{0} / static_cast<std::uint64_t>(divisor) + 1;
    }
    // x % divisor with the divisor's ReciprocalOf worked out before.
    [[nodiscard]] static int Of(int x, int divisor, std::uint64_t reciprocal) {
        const std::uint64_t fraction = reciprocal * static_cast<std::uint64_t>(x);
        return static_cast<int>((static_cast<unsigned __int128>(fraction) * static_cast<std::uint64_t>(divisor)) >> 64);
    }

private:
    std::uint64_t divisor_;
    std::uint64_t reciprocal_;
};

// Saves the engine generator's state and seeds it with the UTC millisecond; restores the state when it
// goes, so the rest of the game's sequence is not disturbed.
class EngineRandomScope {
public:
    explicit EngineRandomScope(const GenRandom& sources);
    ~EngineRandomScope();
    EngineRandomScope(const EngineRandomScope&) = delete;
    EngineRandomScope& operator=(const EngineRandomScope&) = delete;

    // [min, max)
    [[nodiscard]] int Range(int min, int max) { return rnd_.Range(min, max); }
    // Puts the saved state back now (the scope then restores nothing more).
    void Restore();

private:
    engine::Random& rnd_;
    engine::Random::State saved_;
    bool restored_ = false;
};

} // namespace Tarvo::StageKernel
