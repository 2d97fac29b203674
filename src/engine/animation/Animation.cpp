#include "engine/animation/Animation.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Events fired in one step at most, for a short looping clip stepped by a huge delta.
constexpr int kMaxEventsPerStep = 1000;
// Summed frame steps land on event times within this many seconds.
constexpr double kTimeTolerance = 1e-5;

} // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name) {
    if (!c || name.empty()) return;
    if (AnimationState* s = State(name)) {
        s->clip = std::move(c);
        s->time = 0;
        const auto i = static_cast<std::size_t>(s - states_.data());
        samplers_[i].Unbind();
        fresh_[i] = true;
        return;
    }
    states_.push_back(AnimationState{name, std::move(c)});
    samplers_.emplace_back();
    fresh_.push_back(true);
    if (defaultName_.empty()) defaultName_ = name;
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    const AnimationState* s = State(name);
    return s ? s->clip : nullptr;
}

AnimationState* Animation::State(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::State(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play() {
    if (defaultName_.empty()) {
        Log::Warning("animation on '" + (gameObject() ? gameObject()->Path() : std::string()) +
                     "' has no clip to play");
        return false;
    }
    return Play(defaultName_);
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) {
        Log::Warning("animation on '" + (gameObject() ? gameObject()->Path() : std::string()) + "' has no clip '" +
                     std::string(name) + "'");
        return false;
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (&s == target) continue;
        s.enabled = false;
        s.time = 0;
    }
    if (!target->enabled) {
        const auto i = static_cast<std::size_t>(target - states_.data());
        target->enabled = true;
        target->time = 0;
        fresh_[i] = true;
        samplers_[i].Unbind(); // sprites are set again from the first key
    }
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->enabled;
}

WrapMode Animation::ModeOf(const AnimationState& s) const {
    WrapMode m = s.wrapMode != WrapMode::Default ? s.wrapMode : wrapMode;
    if (m == WrapMode::Default && s.clip) m = s.clip->wrapMode();
    return m == WrapMode::Default ? WrapMode::Once : m;
}

bool Animation::FireEvents(std::size_t index, double from, double to, bool fresh) {
    const AnimationState& s = states_[index];
    const auto& events = s.clip->events();
    if (events.empty()) return true;
    const WrapMode mode = ModeOf(s);
    const double length = s.clip->length();
    const bool cyclic = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
    const Ref<Animation> self(this);
    std::shared_ptr<const AnimationClip> keep = s.clip; // an event may swap the clip
    int budget = kMaxEventsPerStep;
    const auto fire = [&](const AnimatorEvent& ev) {
        SendAnimationEvent(gameObject(), this, ev);
        return self.get() && states_.size() > index && states_[index].enabled && states_[index].clip == keep &&
               --budget > 0;
    };
    if (!cyclic) {
        const double lo = from + kTimeTolerance, hi = std::min(to, length) + kTimeTolerance;
        for (const AnimatorEvent& ev : events)
            if ((ev.time > lo || (fresh && ev.time >= from)) && ev.time <= hi && !fire(ev)) return false;
        return true;
    }
    // Cycle by cycle; a ping-pong clip's odd cycles run backwards.
    const auto first = static_cast<long long>(std::floor(from / length));
    const auto last = static_cast<long long>(std::floor(to / length));
    for (long long k = first; k <= last; ++k) {
        const double start = static_cast<double>(k) * length;
        const double lo = std::max(from, start) - start + kTimeTolerance;
        const double hi = std::min(to, start + length) - start + kTimeTolerance;
        const bool withStart = (fresh && k == first) || start > from;
        if (mode == WrapMode::PingPong && (k % 2) != 0) {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double t = length - it->time;
                if ((t > lo || (withStart && t >= lo - 2 * kTimeTolerance)) && t <= hi && !fire(*it)) return false;
            }
        } else {
            for (const AnimatorEvent& ev : events)
                if ((ev.time > lo || (withStart && ev.time >= lo - 2 * kTimeTolerance)) && ev.time <= hi && !fire(ev))
                    return false;
        }
    }
    return true;
}

void Animation::Step(float delta) {
    GameObject* go = gameObject();
    if (!go) return;
    const Ref<Animation> self(this);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled || !states_[i].clip) continue;
        AnimationState& s = states_[i];
        const double from = s.time;
        s.time += delta * s.speed;
        const bool fresh = fresh_[i];
        fresh_[i] = false;
        const float length = s.length();
        const WrapMode mode = ModeOf(s);
        float at = s.time;
        bool ends = false;
        if (mode == WrapMode::Loop || mode == WrapMode::PingPong) at = WrapTime(s.time, 0, length, mode);
        else if (s.time >= length) {
            at = length;
            ends = mode != WrapMode::ClampForever;
        }
        if (!samplers_[i].IsBoundTo(s.clip.get(), go)) samplers_[i].Bind(s.clip, go);
        samplers_[i].Sample(at, 1);
        if (!FireEvents(i, from, s.time, fresh)) {
            if (!self.get()) return;
            continue;
        }
        if (ends) {
            states_[i].enabled = false;
            states_[i].time = 0;
        }
    }
}

void Animation::Awake() {
    RegisterAnimationClipLoader(); // an animation made in code, without the floor's list
    const auto load = [this](const std::string& path) {
        auto c = Assets::Get().Load<AnimationClip>(kAnimationClipKind, path);
        if (!c) {
            Log::Error("animation on '" + gameObject()->Path() + "': " + c.error());
            return std::string();
        }
        AddClip(c.value(), c.value()->name());
        return c.value()->name();
    };
    std::string first;
    if (!clip.empty()) first = load(clip);
    for (const std::string& path : clips)
        if (path != clip) load(path);
    if (!first.empty()) defaultName_ = first;
}

void Animation::OnEnable() {
    Engine::Get().System<AnimationSystem>().Add(this);
    if (playAutomatically && !defaultName_.empty()) Play();
}

void Animation::OnDisable() {
    if (Engine* e = Engine::Current()) e->System<AnimationSystem>().Remove(this);
}

void Animation::OnDestroy() {
    if (Engine* e = Engine::Current())
        if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(this);
}

// The playing clip: "animation": name, "animationTime": seconds; " anim=<name>@<seconds>".
bool Animation::DumpState(nlohmann::ordered_json& part) const {
    for (const auto& s : states_)
        if (s.enabled) {
            part["animation"] = s.name;
            part["animationTime"] = s.time;
            break;
        }
    return true;
}

std::string Animation::DumpText(const nlohmann::ordered_json& part) const {
    if (!part.contains("animation")) return {};
    return " anim=" + part["animation"].get<std::string>() + "@" + dump::Number(part["animationTime"].get<float>());
}

void RegisterAnimation(ComponentRegistry& registry) {
    registry.Register<Animation>("Animation", [](ComponentBuilder<Animation>& b) {
        b.Field("clip", &Animation::clip).Field("clips", &Animation::clips);
        b.Field("playAutomatically", &Animation::playAutomatically).Field("wrapMode", &Animation::wrapMode);
    });
    RegisterAnimationClipLoader();
}

// ---- system -----------------------------------------------------------------------------------------

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    animations_.reserve(32);
    hook_ = engine_.AddFrameHook(FramePhase::Presentation, [this](float scaled, float) { Step(scaled); });
}

AnimationSystem::~AnimationSystem() {
    if (Engine::Current() == &engine_) engine_.RemoveFrameHook(hook_);
}

void AnimationSystem::Add(Animation* a) {
    for (auto& r : animations_)
        if (r.get() == a) return;
    animations_.emplace_back(a);
}

void AnimationSystem::Remove(Animation* a) {
    for (auto& r : animations_)
        if (r.get() == a) r.Reset();
}

void AnimationSystem::Step(float delta) {
    // Index loop: an event may enable another animation, which joins next frame.
    const std::size_t n = animations_.size();
    bool dead = false;
    for (std::size_t i = 0; i < n; ++i) {
        Animation* a = animations_[i].get();
        if (!a) {
            dead = true;
            continue;
        }
        if (a->isActiveAndEnabled()) a->Step(delta);
    }
    if (dead) std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

} // namespace engine
