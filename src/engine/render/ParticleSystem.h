#pragma once
// A particle emitter without particles to draw: it keeps what the game sets (start speed, emission
// rate, cone angle...) and an estimate of how many particles are alive, stepped with the frame.
// Particles are born at rateOverTime while emitting and live startLifetime seconds; the count never
// passes maxParticles. A system that does not loop stops emitting after its duration and stops
// playing once its last particle dies. Play, Stop and Clear reach child systems too unless told not to.

#include "engine/object/Component.h"

#include "engine/base/Math.h"

#include <array>
#include <vector>

namespace engine {

enum class ParticleShape { Cone = 0, Sphere = 1, Circle = 2, Box = 3, Edge = 4 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        float simulationSpeed = 1;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shapeType = ParticleShape::Cone;
        float angle = 25;
        float radius = 1;
    };

    // A live particle as the game reads and writes it. The emitter shoots along its local up axis, so
    // a particle born now moves at the start speed along y.
    struct Particle {
        Vector3 velocity{};
    };

    ParticleSystem() = default;

    [[nodiscard]] MainModule& main() { return main_; }
    [[nodiscard]] const MainModule& main() const { return main_; }
    [[nodiscard]] EmissionModule& emission() { return emission_; }
    [[nodiscard]] const EmissionModule& emission() const { return emission_; }
    [[nodiscard]] ShapeModule& shape() { return shape_; }
    [[nodiscard]] const ShapeModule& shape() const { return shape_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Jumps the simulation ahead by t seconds (from the start when restart), then pauses it. Any t ends
    // soon: all but the last lifetime is skipped in one go, the rest in bounded steps.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isStopped() const { return !playing_ && !paused_ && particleCount() == 0; }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return time_; }
    [[nodiscard]] int particleCount() const;
    // Copies the live particles (oldest first, at most buffer.size()) into buffer and returns how many.
    // The velocities set with SetParticles stay with their particles; the oldest die first.
    int GetParticles(std::vector<Particle>& buffer);
    // Writes the first count particles of buffer back onto the live ones.
    void SetParticles(const std::vector<Particle>& buffer, int count);

    // The engine's presentation step.
    void Advance(float scaledDelta, float unscaledDelta);

    // Its part of the scene dump (the text form as dump::PlainText draws it).
    bool DumpState(nlohmann::ordered_json& part) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int kBuckets = 64;
    static constexpr double kMaxSimulateSteps = 4096;
    template <class Fn>
    void Each(bool withChildren, Fn&& fn);
    void StepOwn(float dt);
    // Moves the clocks on without births: every particle would be gone by the end of a Simulate.
    void SkipAhead(double seconds);
    void ClearOwn();

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0; // in the cycle
    float delayLeft_ = 0;
    float carry_ = 0; // part of a particle owed to the next step
    // Births over the last lifetime, in buckets of lifetime / kBuckets seconds.
    std::array<float, kBuckets> births_{};
    int head_ = 0;
    float bucketAge_ = 0;
    float alive_ = 0;
    std::vector<Vector3> velocities_; // of the live particles that the game has read, oldest first
};

} // namespace engine
