#pragma once
// The random sources of the result generator, injectable for tests: the shared generator (every urn and
// strip draw), the engine's generator (forced placements: saved, re-seeded with the UTC millisecond,
// used and restored), and the clock's UTC millisecond that seeds it and the short-lived generators.

#include <functional>

#include "engine/base/Random.h"

namespace Tarvo::StageScene_v2::Play {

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

} // namespace Tarvo::StageScene_v2::Play
