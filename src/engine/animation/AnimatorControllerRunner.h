#pragma once
// One animator's running state over a shared controller: the current state and its clock, parameter
// values, a crossfade in progress, and the animation events its clock passes. The component wrapper
// steps it once a frame (after late update) while the animator is enabled and routes events to a named
// method on a component of the same object. Main thread only; allocates nothing while it runs.

#include "engine/animation/AnimatorController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AnimatorControllerRunner {
public:
    // Receives each event its clock passes, in time order. The event is the controller's and lives as
    // long as the controller. The sink may set parameters (they count from the next transition check)
    // or Play / Rebind (the rest of that step is then dropped). It must not destroy the runner.
    using EventSink = std::function<void(const AnimatorEvent&)>;

    // Keeps the controller alive for the runner's life. Starts in the default state with default values.
    explicit AnimatorControllerRunner(std::shared_ptr<const AnimatorController> controller);

    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
    [[nodiscard]] const AnimatorController& Controller() const { return *controller_; }

    // Advances by delta seconds (the game's scaled frame time) times Speed(). Transitions fire at the
    // exact time they become due, so the result does not depend on how the time was cut into steps.
    void Update(float delta);
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] float Speed() const { return speed_; }

    // Plays a state from normalizedTime (0 = its start). Without a time, a state that is already
    // current goes on as it is. An unknown state is a warning and false; nothing changes.
    bool Play(std::string_view state, std::optional<float> normalizedTime = std::nullopt);
    bool Play(int stateHash, std::optional<float> normalizedTime = std::nullopt);
    // Back to the default state at time 0 with every parameter at its default.
    void Rebind();

    // Parameters by name or hash. Setting a missing parameter or one of another type is a warning and
    // changes nothing; reading one gives false / 0.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int hash) { SetTrigger(hash, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    void ResetTrigger(int hash) { ResetTrigger(hash, {}); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v, name); }
    void SetBool(int hash, bool v) { SetBool(hash, v, {}); }
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v, name); }
    void SetInteger(int hash, int v) { SetInteger(hash, v, {}); }
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v, name); }
    void SetFloat(int hash, float v) { SetFloat(hash, v, {}); }
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;
    [[nodiscard]] bool HasParameter(int hash) const { return controller_->FindParameter(hash) >= 0; }
    [[nodiscard]] AnimatorParameterType ParameterType(int hash) const;
    [[nodiscard]] bool HasState(int stateHash) const { return controller_->FindState(stateHash) >= 0; }

    // The current state. A crossfade of 0 seconds switches at once, so its target is current at once.
    [[nodiscard]] const std::string& CurrentStateName() const { return State(current_).name; }
    [[nodiscard]] int CurrentStateHash() const { return State(current_).hash; }
    [[nodiscard]] int CurrentFullPathHash() const { return State(current_).fullPathHash; }
    [[nodiscard]] float CurrentStateLength() const { return State(current_).length; }
    [[nodiscard]] float CurrentStateTime() const { return static_cast<float>(time_); }
    // Time over length; past 1 for a looping state's later loops or a finished state.
    [[nodiscard]] float CurrentNormalizedTime() const;
    // True for the state's name or "Base Layer.<name>".
    [[nodiscard]] bool IsName(std::string_view name) const;

    // The state a crossfade in progress goes to; empty, 0 and 0 when none is in progress.
    [[nodiscard]] bool IsInTransition() const { return next_ >= 0; }
    [[nodiscard]] const std::string& NextStateName() const;
    [[nodiscard]] int NextStateHash() const { return next_ >= 0 ? State(next_).hash : 0; }
    [[nodiscard]] float NextStateLength() const { return next_ >= 0 ? State(next_).length : 0; }
    [[nodiscard]] int NextClipCount() const { return next_ >= 0 ? 1 : 0; }
    [[nodiscard]] int NextFullPathHash() const { return next_ >= 0 ? State(next_).fullPathHash : 0; }
    [[nodiscard]] float NextStateTime() const { return next_ >= 0 ? static_cast<float>(nextTime_) : 0.0f; }
    // How far the crossfade has come, 0 to 1; 0 when none is in progress.
    [[nodiscard]] float NextWeight() const {
        return next_ >= 0 && fadeDuration_ > 0 ? static_cast<float>(1 - fadeLeft_ / fadeDuration_) : 0.0f;
    }
    // The states by index into the controller's list (-1 for no next state).
    [[nodiscard]] int CurrentStateIndex() const { return current_; }
    [[nodiscard]] int NextStateIndex() const { return next_; }

private:
    // Indices here come from the controller's lookups, so they are in range once checked against -1.
    [[nodiscard]] const AnimatorState& State(int i) const { return controller_->States()[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const AnimatorParameter& Parameter(int i) const {
        return controller_->Parameters()[static_cast<std::size_t>(i)];
    }
    void SetTrigger(int hash, std::string_view name);
    void ResetTrigger(int hash, std::string_view name);
    void SetBool(int hash, bool v, std::string_view name);
    void SetInteger(int hash, int v, std::string_view name);
    void SetFloat(int hash, float v, std::string_view name);
    // The parameter's slot when it exists with that type; a warning otherwise.
    int Param(int hash, AnimatorParameterType type, std::string_view name, const char* call) const;
    [[nodiscard]] int FindParam(std::string_view name) const;

    void Enter(int state, double time);
    [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransition();
    // Animator seconds until the current state's next exit-time transition becomes due (infinity when
    // none), and the state time it falls at.
    [[nodiscard]] std::pair<double, double> NextExit() const;
    // Moves one clock to newTime, firing the events it passes; false when an event changed the state.
    bool Advance(int state, double& time, bool& fresh, double newTime);

    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // A parameter's slot to write: the transitions looked at since are looked at again.
    [[nodiscard]] Value& Slot(int i) {
        ++paramsChanged_;
        return values_[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] const Value& Slot(int i) const { return values_[static_cast<std::size_t>(i)]; }

    std::shared_ptr<const AnimatorController> controller_;
    EventSink sink_;
    std::vector<Value> values_;
    float speed_ = 1;
    int current_ = 0;
    double time_ = 0;
    bool fresh_ = true; // events at time 0 fire on the first step after entering
    int next_ = -1;     // crossfade target
    double nextTime_ = 0;
    bool nextFresh_ = true;
    double fadeLeft_ = 0;
    double fadeDuration_ = 0;
    std::uint32_t epoch_ = 0; // changes whenever the state is changed from outside a step
    // States with a transition that waits for an exit time: time alone can open one of those.
    std::vector<bool> timed_;
    // A state whose transitions were all shut when last looked at, with the parameters as they were:
    // until one of them changes, a state without timed transitions stays shut.
    std::uint32_t paramsChanged_ = 0;
    int shutState_ = -1;
    std::uint32_t shutParams_ = 0;
};

} // namespace engine
