/*
 * Runs one animator as a state machine over a controller it only reads. Update cuts the frame's
 * time into hops: TryTransition may switch state or start a crossfade, NextExit shortens the hop
 * so it ends on an exit point, and Advance moves a clock and hands the passed events to the sink.
 * A sink may call back into Play or Rebind; both go through Enter, which raises epoch_, and Update
 * stops once it sees that. Parameter writes raise paramsChanged_, which reopens a state whose
 * transitions were last found shut.
 */
#include "engine/animation/AnimatorControllerRunner.h"

#include "engine/base/Log.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Exit points are compared with this slack so that summed frame steps land on them.
constexpr double kTimeTolerance = 1e-6;
// Transitions and exit points handled in one step at most: a ring of zero-length states cannot hang a frame.
constexpr int kMaxHopsPerStep = 32;
// Events fired in one step at most, for a short looping state stepped by a huge delta.
constexpr int kMaxEventsPerStep = 1000;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    // Leaves the switch for the shared return, so a value outside the enum also gets a name.
    case AnimatorParameterType::None: break;
    }
    return "none";
}

} // namespace

AnimatorControllerRunner::AnimatorControllerRunner(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    assert(controller_ && "an animator needs a controller");
    // Sized before Rebind, which writes the slots by index.
    values_.resize(controller_->Parameters().size());
    timed_.assign(controller_->States().size(), false);
    // TransitionsFrom also lists the any-state transitions, so one of those with an exit time
    // marks the state as timed too.
    for (std::size_t si = 0; si < timed_.size(); ++si)
        for (int ti : controller_->TransitionsFrom(static_cast<int>(si)))
            if (controller_->Transitions()[static_cast<std::size_t>(ti)].hasExitTime) timed_[si] = true;
    Rebind();
}

void AnimatorControllerRunner::Rebind() {
    const auto& params = controller_->Parameters();
    for (std::size_t i = 0; i < params.size(); ++i)
        values_[i] = Value{params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool};
    // The values above are written without Slot, so the change is counted here; otherwise
    // TryTransition could trust a result found with the old values.
    ++paramsChanged_;
    Enter(controller_->DefaultState(), 0);
}

// Drops a crossfade in progress and raises epoch_, which tells an Update further up the call stack
// to give up its step. Events at time 0 are owed only when entering at exactly 0; entering a 1 s
// state at 0.5 skips an event at 0.5 and fires only later ones.
void AnimatorControllerRunner::Enter(int state, double time) {
    current_ = state;
    time_ = time;
    fresh_ = time == 0;
    next_ = -1;
    fadeLeft_ = 0;
    ++epoch_;
}

bool AnimatorControllerRunner::Play(std::string_view state, std::optional<float> normalizedTime) {
    const int i = controller_->FindState(StringToHash(state));
    constexpr std::string_view kLayer = "Base Layer.";
    // Two names can share a 32-bit hash, so the found state's name is compared as well, with or
    // without the layer prefix.
    const bool named = i >= 0 && (State(i).name == state ||
                                  (state.starts_with(kLayer) && state.substr(kLayer.size()) == State(i).name));
    if (!named) {
        Log::Warning("animator " + controller_->Name() + ": no state '" + std::string(state) + "' to play");
        return false;
    }
    return Play(State(i).hash, normalizedTime);
}

bool AnimatorControllerRunner::Play(int stateHash, std::optional<float> normalizedTime) {
    const int i = controller_->FindState(stateHash);
    if (i < 0) {
        Log::Warning("animator " + controller_->Name() + ": no state with hash " + std::to_string(stateHash) +
                     " to play");
        return false;
    }
    // Only a settled state goes on as it is. During a crossfade the same call falls through and
    // restarts the current state at 0, without the fade.
    if (!normalizedTime && i == current_ && next_ < 0) return true;
    // Normalized time becomes state seconds: 0.5 in a 2 s state starts at 1. Negative values start
    // at 0, and values above 1 are kept, so a looping state can start in a later loop.
    Enter(i, static_cast<double>(std::max(normalizedTime.value_or(0.0f), 0.0f)) * State(i).length);
    return true;
}

// An empty name means the caller had only a hash; the collision check is then skipped and warnings
// show the number.
int AnimatorControllerRunner::Param(int hash, AnimatorParameterType type, std::string_view name,
                                    const char* call) const {
    const int i = controller_->FindParameter(hash);
    // Built only for a warning, so setting parameters allocates nothing.
    const auto label = [&] {
        return name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    };
    if (i < 0 || (!name.empty() && Parameter(i).name != name)) {
        Log::Warning("animator " + controller_->Name() + ": " + call + ": no parameter " + label());
        return -1;
    }
    if (Parameter(i).type != type) {
        Log::Warning("animator " + controller_->Name() + ": " + call + ": parameter " + label() + " is a " +
                     TypeName(Parameter(i).type));
        return -1;
    }
    return i;
}

void AnimatorControllerRunner::SetTrigger(int hash, std::string_view name) {
    // Slot on a non-const runner counts a parameter change even if the value stays the same, so
    // the next check looks at the transitions again.
    if (const int i = Param(hash, AnimatorParameterType::Trigger, name, "SetTrigger"); i >= 0) Slot(i).b = true;
}

void AnimatorControllerRunner::ResetTrigger(int hash, std::string_view name) {
    if (const int i = Param(hash, AnimatorParameterType::Trigger, name, "ResetTrigger"); i >= 0) Slot(i).b = false;
}

void AnimatorControllerRunner::SetBool(int hash, bool v, std::string_view name) {
    if (const int i = Param(hash, AnimatorParameterType::Bool, name, "SetBool"); i >= 0) Slot(i).b = v;
}

void AnimatorControllerRunner::SetInteger(int hash, int v, std::string_view name) {
    if (const int i = Param(hash, AnimatorParameterType::Int, name, "SetInteger"); i >= 0) Slot(i).i = v;
}

void AnimatorControllerRunner::SetFloat(int hash, float v, std::string_view name) {
    if (const int i = Param(hash, AnimatorParameterType::Float, name, "SetFloat"); i >= 0) Slot(i).f = v;
}

int AnimatorControllerRunner::FindParam(std::string_view name) const {
    const int i = controller_->FindParameter(StringToHash(name));
    // Unlike Param, this logs nothing, so a caller may probe for a parameter that may not exist.
    return i >= 0 && Parameter(i).name == name ? i : -1;
}

bool AnimatorControllerRunner::GetBool(std::string_view name) const {
    const int i = FindParam(name);
    return i >= 0 && Parameter(i).type == AnimatorParameterType::Bool && Slot(i).b;
}

int AnimatorControllerRunner::GetInteger(std::string_view name) const {
    const int i = FindParam(name);
    return i >= 0 && Parameter(i).type == AnimatorParameterType::Int ? Slot(i).i : 0;
}

float AnimatorControllerRunner::GetFloat(std::string_view name) const {
    const int i = FindParam(name);
    return i >= 0 && Parameter(i).type == AnimatorParameterType::Float ? Slot(i).f : 0.0f;
}

bool AnimatorControllerRunner::IsTriggerSet(std::string_view name) const {
    const int i = FindParam(name);
    return i >= 0 && Parameter(i).type == AnimatorParameterType::Trigger && Slot(i).b;
}

bool AnimatorControllerRunner::HasParameter(std::string_view name) const { return FindParam(name) >= 0; }

AnimatorParameterType AnimatorControllerRunner::ParameterType(int hash) const {
    const int i = controller_->FindParameter(hash);
    return i < 0 ? AnimatorParameterType::None : Parameter(i).type;
}

float AnimatorControllerRunner::CurrentNormalizedTime() const {
    const float length = CurrentStateLength();
    // A state without length counts as finished, which also avoids dividing by zero.
    return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

bool AnimatorControllerRunner::IsName(std::string_view name) const {
    const std::string& n = CurrentStateName();
    constexpr std::string_view kLayer = "Base Layer.";
    // Compares without building a string. The size test comes first so that prefix and name cannot
    // overlap: "Base Layer.idle" must be 11 + 4 characters.
    return name == n || (name.size() == kLayer.size() + n.size() && name.starts_with(kLayer) && name.ends_with(n));
}

const std::string& AnimatorControllerRunner::NextStateName() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string kNone;
    return next_ >= 0 ? State(next_).name : kNone;
}

// All conditions must hold, and an empty list holds. Being const, it reads through the const Slot,
// so looking at conditions does not count as a parameter change. Greater and Less are strict:
// "greater 2" on an int needs 3.
bool AnimatorControllerRunner::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = Slot(c.parameter);
        const AnimatorParameterType type = Parameter(c.parameter).type;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::Trigger: ok = v.b; break;
        case AnimatorConditionMode::Equals:
            ok = type == AnimatorParameterType::Bool ? v.b == c.boolValue : v.i == c.intValue;
            break;
        case AnimatorConditionMode::Greater:
            ok = type == AnimatorParameterType::Int ? v.i > c.intValue : v.f > c.floatValue;
            break;
        case AnimatorConditionMode::Less:
            ok = type == AnimatorParameterType::Int ? v.i < c.intValue : v.f < c.floatValue;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes the first open transition in the controller's order and returns true. The early exit skips
// the scan when neither state nor parameters changed since everything was shut; timed states are
// always scanned, as their clock alone can open a transition.
bool AnimatorControllerRunner::TryTransition() {
    if (current_ == shutState_ && paramsChanged_ == shutParams_ && !timed_[static_cast<std::size_t>(current_)])
        return false;
    const auto& transitions = controller_->Transitions();
    const AnimatorState& state = State(current_);
    for (int ti : controller_->TransitionsFrom(current_)) {
        const AnimatorTransition& t = transitions[static_cast<std::size_t>(ti)];
        if (t.from < 0 && t.to == current_ && !t.toSelf) continue;
        // The clock is not wrapped on loops, so once an exit point is reached it stays open. With
        // exitTime 1 and length 0.5, a clock at 0.4999995 already passes.
        if (t.hasExitTime && time_ + kTimeTolerance < static_cast<double>(t.exitTime) * state.length) continue;
        if (!ConditionsHold(t)) continue;
        // The triggers this transition used are spent; others stay set for a later transition.
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == AnimatorConditionMode::Trigger) Slot(c.parameter).b = false;
        // Neither branch raises epoch_: Update made this change itself and goes on to spend its
        // remaining time in the new state.
        if (t.duration <= 0) {
            current_ = t.to;
            time_ = 0;
            fresh_ = true;
        } else {
            next_ = t.to;
            nextTime_ = 0;
            nextFresh_ = true;
            fadeLeft_ = t.duration;
            fadeDuration_ = t.duration;
        }
        return true;
    }
    shutState_ = current_;
    shutParams_ = paramsChanged_;
    return false;
}

std::pair<double, double> AnimatorControllerRunner::NextExit() const {
    const AnimatorState& state = State(current_);
    double best = std::numeric_limits<double>::infinity();
    double at = 0;
    if (state.speed <= 0 || !timed_[static_cast<std::size_t>(current_)]) return {best, at};
    for (int ti : controller_->TransitionsFrom(current_)) {
        const AnimatorTransition& t = controller_->Transitions()[static_cast<std::size_t>(ti)];
        if (!t.hasExitTime || t.from < 0) continue;
        const double exitAt = static_cast<double>(t.exitTime) * state.length;
        // Skips points already reached. One whose conditions failed would otherwise give a wait of
        // 0 again and use up the hops without moving the clock.
        if (exitAt <= time_ + kTimeTolerance) continue;
        // State time divided by speed: from 0.5 to an exit at 1 with speed 2 is a wait of 0.25.
        const double wait = (exitAt - time_) / state.speed;
        if (wait < best) {
            best = wait;
            at = exitAt;
        }
    }
    return {best, at};
}

bool AnimatorControllerRunner::Advance(int stateIndex, double& time, bool& fresh, double newTime) {
    const AnimatorState& s = State(stateIndex);
    const double t0 = time;
    const double t1 = newTime;
    // A clock that does not move keeps its fresh flag, so events at time 0 wait for the first real
    // movement.
    if (t1 <= t0) return true;
    const bool inclusive = fresh;
    // The clock and flag are stored before the sink runs, because they refer to the runner's own
    // fields; stored afterwards, they would overwrite what a Play from the sink had set.
    fresh = false;
    time = t1;
    if (s.events.empty() || !sink_) return true;
    const std::uint32_t epoch = epoch_;
    // The span excludes its start and includes its end, so an event on the border of two steps
    // fires once. A fresh clock includes the start too.
    const auto due = [&](double at) { return (at > t0 || (inclusive && at >= t0)) && at <= t1; };
    int fired = 0;
    if (!s.loop || s.length <= 0) {
        for (const AnimatorEvent& e : s.events) {
            if (!due(e.time)) continue;
            sink_(e);
            if (epoch_ != epoch) return false;
        }
        return true;
    }
    const double length = s.length;
    const auto firstLoop = static_cast<long long>(std::floor(t0 / length));
    // Each loop shifts the events by its number times the length. With length 1 and an event at
    // 0.25, moving from 0.9 to 2.3 visits loops 0 to 2 and fires at 1.25 and 2.25.
    const auto lastLoop = static_cast<long long>(std::floor(t1 / length));
    for (long long k = firstLoop; k <= lastLoop && fired < kMaxEventsPerStep; ++k) {
        for (const AnimatorEvent& e : s.events) {
            if (!due(static_cast<double>(k) * length + e.time)) continue;
            sink_(e);
            if (epoch_ != epoch) return false;
            // Past the cap the rest of this move's events are dropped, not postponed, since the
            // clock already stands at its end.
            if (++fired >= kMaxEventsPerStep) break;
        }
    }
    return true;
}

void AnimatorControllerRunner::Update(float delta) {
    // Time never runs backwards here; a negative speed holds the animator still.
    double budget = std::max(static_cast<double>(delta) * speed_, 0.0);
    const std::uint32_t epoch = epoch_;
    // Transitions are looked at when the step starts and where the clock lands on an exit point, so
    // a state entered in this step plays out the step and is never passed through unseen, while a long
    // step still follows exit times from state to state.
    bool check = true;
    // Example: a 0.5 s state with exitTime 1 into "idle", stepped by 0.7, first runs to 0.5, then
    // switches, then plays "idle" for the remaining 0.2.
    for (int hop = 0; hop < kMaxHopsPerStep; ++hop) {
        // Runs before the budget test, so a step of zero time can still take a transition. No
        // transition is looked at during a crossfade.
        if (next_ < 0 && check && TryTransition()) {
            check = false;
            continue;
        }
        check = false;
        if (budget <= 0) break;
        double step = budget;
        double stateSpeed = State(current_).speed;
        double newTime = time_ + step * stateSpeed;
        if (next_ >= 0) {
            // Ends the hop where the fade ends, leaving the rest of the budget to the target
            // alone.
            if (fadeLeft_ < step) {
                step = fadeLeft_;
                newTime = time_ + step * stateSpeed;
            }
        } else if (const auto [wait, exitAt] = NextExit(); wait <= step) {
            step = wait;
            newTime = exitAt; // land on the exit point exactly so the events there fire before leaving
            check = true;
        }
        if (!Advance(current_, time_, fresh_, newTime) || epoch_ != epoch) return;
        if (next_ >= 0) {
            const double nextSpeed = State(next_).speed;
            // The target runs for the same time at its own speed, and its events come after the
            // outgoing state's for this hop.
            if (!Advance(next_, nextTime_, nextFresh_, nextTime_ + step * nextSpeed) || epoch_ != epoch) return;
            fadeLeft_ -= step;
            if (fadeLeft_ <= kTimeTolerance) {
                // The target keeps the time it gained while fading in, and its fresh flag, so its
                // events at 0 do not fire again.
                current_ = next_;
                time_ = nextTime_;
                fresh_ = nextFresh_;
                next_ = -1;
                fadeLeft_ = 0;
            }
        }
        budget -= step;
    }
}

} // namespace engine
