#pragma once
// Random sources. `Random` is the engine's source (integer range with the maximum excluded, float range
// inclusive, seed, state save and restore); each engine has one, Engine::random(). `SysRandom` is the
// game's own seeded generator (Next, Next(n), NextDouble). Neither reproduces any other generator's
// sequence; both are repeatable for a seed. Main thread only.

#include <cstdint>

namespace engine {

class Random {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(std::int32_t seed = 0x5eed);

    void InitState(std::int32_t seed);
    [[nodiscard]] State GetState() const { return state_; }
    void SetState(const State& s);

    // [min, max): returns min when max <= min.
    [[nodiscard]] int Range(int min, int max);
    // [min, max], both ends reachable.
    [[nodiscard]] float Range(float min, float max);
    // [0, 1]
    [[nodiscard]] float Value();

private:
    std::uint32_t NextU32();
    State state_{};
};

class SysRandom {
public:
    explicit SysRandom(std::int32_t seed);
    // Seeded from the wall clock's milliseconds.
    SysRandom();

    [[nodiscard]] int Next();             // [0, 2^31 - 1)
    [[nodiscard]] int Next(int maxValue); // [0, maxValue); 0 when maxValue <= 0
    [[nodiscard]] int Next(int minValue, int maxValue);
    [[nodiscard]] double NextDouble(); // [0, 1)

private:
    std::uint64_t NextU64();
    std::uint64_t state_;
};

} // namespace engine
