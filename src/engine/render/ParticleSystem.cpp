#include "engine/render/ParticleSystem.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Awake() { RenderSystem::Of(*engine()).Track(this); }

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    playing_ = emitting_ = paused_ = false;
    ClearOwn();
}

template <class Fn>
void ParticleSystem::Each(bool withChildren, Fn&& fn) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (p.paused_) {
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        if (p.playing_ && p.emitting_) return;
        if (!p.playing_) {
            p.time_ = 0;
            p.delayLeft_ = std::max(0.0f, p.main_.startDelay);
        }
        p.playing_ = p.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    Each(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        p.paused_ = false;
        p.carry_ = 0;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.ClearOwn();
        // Still playing while the last particles fade.
        p.playing_ = p.alive_ >= 1;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        p.ClearOwn();
        if (!p.emitting_) p.playing_ = false;
    });
}

void ParticleSystem::ClearOwn() {
    velocities_.clear();
    births_.fill(0);
    alive_ = 0;
    carry_ = 0;
    bucketAge_ = 0;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    Each(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.ClearOwn();
            p.playing_ = false;
            p.Play(false);
        } else if (!p.playing_) {
            p.Play(false);
        }
        double left = t > 0 ? static_cast<double>(t) : 0.0; // NaN too: nothing to simulate
        // A long jump: particles born more than a lifetime before its end are gone by then, so that
        // stretch only moves the clocks. What is left is stepped in at most kMaxSimulateSteps steps.
        const double window = static_cast<double>(std::max(p.main_.startLifetime, 1e-3f)) + 1.0;
        if (left * 60.0 > kMaxSimulateSteps && left > window) {
            p.SkipAhead(left - window);
            left = window;
        }
        const double step = std::max(1.0 / 60.0, left / kMaxSimulateSteps);
        while (left > 0) {
            const double d = std::min(step, left);
            p.StepOwn(static_cast<float>(d));
            left -= d;
        }
        p.paused_ = p.playing_;
    });
}

void ParticleSystem::SkipAhead(double seconds) {
    ClearOwn();
    if (!emitting_) return;
    const double wait = std::min(static_cast<double>(delayLeft_), seconds);
    delayLeft_ -= static_cast<float>(wait);
    seconds -= wait;
    if (!main_.loop && static_cast<double>(time_) + seconds >= static_cast<double>(main_.duration)) {
        time_ = std::max(time_, main_.duration);
        emitting_ = false;
        return;
    }
    double time = static_cast<double>(time_) + seconds;
    if (main_.loop && main_.duration > 0) time = std::fmod(time, static_cast<double>(main_.duration));
    time_ = std::isfinite(time) ? static_cast<float>(time) : 0.0f; // an endless jump has no phase
}

int ParticleSystem::particleCount() const {
    return std::min(main_.maxParticles, static_cast<int>(std::floor(alive_ + 1e-4f)));
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) {
    const auto live = static_cast<std::size_t>(particleCount());
    if (velocities_.size() > live)
        velocities_.erase(velocities_.begin(),
                          velocities_.begin() + static_cast<std::ptrdiff_t>(velocities_.size() - live));
    while (velocities_.size() < live) velocities_.push_back({0, main_.startSpeed, 0});
    const std::size_t n = std::min(live, buffer.size());
    for (std::size_t i = 0; i < n; ++i) buffer[i].velocity = velocities_[i];
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), buffer.size(), velocities_.size()});
    for (std::size_t i = 0; i < n; ++i) velocities_[i] = buffer[i].velocity;
}

void ParticleSystem::Advance(float scaledDelta, float unscaledDelta) {
    if (!playing_ || paused_ || !isActiveAndEnabled()) return;
    StepOwn((main_.useUnscaledTime ? unscaledDelta : scaledDelta) * main_.simulationSpeed);
}

void ParticleSystem::StepOwn(float dt) {
    if (dt <= 0) return;
    // Age the buckets: those older than a lifetime die. The game may change the lifetime at any time.
    const float bucketWidth = std::max(main_.startLifetime, 1e-3f) / kBuckets;
    bucketAge_ += dt;
    if (bucketAge_ >= bucketWidth * kBuckets) {
        // A whole lifetime went by in one step: every particle died.
        births_.fill(0);
        alive_ = 0;
        bucketAge_ = std::fmod(bucketAge_, bucketWidth);
    }
    while (bucketAge_ >= bucketWidth) {
        bucketAge_ -= bucketWidth;
        head_ = (head_ + 1) % kBuckets;
        alive_ -= births_[static_cast<std::size_t>(head_)];
        births_[static_cast<std::size_t>(head_)] = 0;
    }
    if (alive_ < 1e-4f) alive_ = 0;
    if (emitting_) {
        float emitDt = dt;
        if (delayLeft_ > 0) {
            const float wait = std::min(delayLeft_, emitDt);
            delayLeft_ -= wait;
            emitDt -= wait;
        }
        if (!main_.loop && time_ + emitDt >= main_.duration) {
            emitDt = std::max(0.0f, main_.duration - time_);
            emitting_ = false;
        }
        time_ += emitDt;
        if (main_.loop && main_.duration > 0) time_ = std::fmod(time_, main_.duration);
        if (emission_.enabled && emission_.rateOverTime > 0 && emitDt > 0) {
            carry_ += emission_.rateOverTime * emitDt;
            float born = std::floor(carry_ + 1e-4f);
            carry_ = std::max(0.0f, carry_ - born);
            born = std::min(born, std::max(0.0f, static_cast<float>(main_.maxParticles) - alive_));
            births_[static_cast<std::size_t>(head_)] += born;
            alive_ += born;
        }
    }
    if (!emitting_ && alive_ < 1) playing_ = false;
}

// ---- scene descriptions -----------------------------------------------------------------------------

template <>
struct RecordFields<ParticleSystem::MainModule> {
    using M = ParticleSystem::MainModule;
    static void Fields(FieldTable<M>& f) {
        f.Field("duration", &M::duration)
            .Field("loop", &M::loop)
            .Field("startDelay", &M::startDelay)
            .Field("startLifetime", &M::startLifetime)
            .Field("startSpeed", &M::startSpeed)
            .Field("startSize", &M::startSize)
            .Field("maxParticles", &M::maxParticles)
            .Field("playOnAwake", &M::playOnAwake)
            .Field("useUnscaledTime", &M::useUnscaledTime)
            .Field("simulationSpeed", &M::simulationSpeed);
    }
};

template <>
struct RecordFields<ParticleSystem::EmissionModule> {
    using M = ParticleSystem::EmissionModule;
    static void Fields(FieldTable<M>& f) { f.Field("enabled", &M::enabled).Field("rateOverTime", &M::rateOverTime); }
};

template <>
struct RecordFields<ParticleSystem::ShapeModule> {
    using M = ParticleSystem::ShapeModule;
    static void Fields(FieldTable<M>& f) {
        f.Field("enabled", &M::enabled)
            .Field("shapeType", &M::shapeType)
            .Field("angle", &M::angle)
            .Field("radius", &M::radius);
    }
};

void RegisterParticleSystem(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem", [](ComponentBuilder<ParticleSystem>& b) {
        using P = ParticleSystem;
        b.Property<P::MainModule>(
            "main", [](const P& p) { return p.main(); }, [](P& p, const P::MainModule& v) { p.main() = v; });
        b.Property<P::EmissionModule>(
            "emission", [](const P& p) { return p.emission(); },
            [](P& p, const P::EmissionModule& v) { p.emission() = v; });
        b.Property<P::ShapeModule>(
            "shape", [](const P& p) { return p.shape(); }, [](P& p, const P::ShapeModule& v) { p.shape() = v; });
    });
}

bool ParticleSystem::DumpState(nlohmann::ordered_json& part) const {
    if (isPlaying()) part["particles"] = particleCount();
    return true;
}

} // namespace engine
