#pragma once
// Random sources. `Random` is the engine's source (integer range with the maximum excluded, float range
// inclusive, seed, state save and restore); each engine has one, Engine::random(). `SysRandom` is the
// game's own seeded generator (Next, Next(n), NextDouble). Neither reproduces any other generator's
// sequence; both are repeatable for a seed. Main thread only.

#include <cstdint>

namespace engine {

// One step of SplitMix64: advances `x` and returns its mixed value.
inline std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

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

    // [0, 2^31 - 1); inline, as every reel cell of a spin draws through it.
    [[nodiscard]] int Next() { return static_cast<int>(NextU64() % 0x7FFFFFFFull); }
    [[nodiscard]] int Next(int maxValue); // [0, maxValue); 0 when maxValue <= 0
    [[nodiscard]] int Next(int minValue, int maxValue);
    [[nodiscard]] double NextDouble(); // [0, 1)
    // Moves on by `n` values without making them: value k is a function of the seed and k alone, so
    // this costs one multiplication, and the next value is the one the n-th call from here would follow.
    void Skip(std::uint64_t n) { state_ += n * kGamma; }

private:
    static constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull; // SplitMix64's step
    std::uint64_t NextU64() { return SplitMix64(state_); }
    std::uint64_t state_;
};

} // namespace engine
