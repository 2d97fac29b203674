#pragma once
// The animator's controller: states with lengths, parameters, transitions and animation events, read
// from a JSON description. Immutable once parsed; one controller is shared by every animator that uses
// it (AnimatorControllerRunner keeps the per-object state).
//
//   {"name": "SpinBar", "defaultState": "idle",
//    "parameters": [{"name": "appear", "type": "trigger"}, {"name": "ns", "type": "bool", "default": false},
//                   {"name": "level", "type": "int", "default": 0}, {"name": "rate", "type": "float"}],
//    "states": [{"name": "idle", "length": 1, "loop": true},
//               {"name": "appear", "length": 0.5, "speed": 1, "clip": "spinbar_appear",
//                "events": [{"time": 0.5, "function": "SpinBarMoveFinished", "int": 1}]}],
//    "transitions": [{"from": "idle", "to": "appear", "conditions": [{"parameter": "appear", "mode": "trigger"}]},
//                    {"from": "appear", "to": "idle", "exitTime": 1},
//                    {"any": true, "to": "idle", "conditions": [{"parameter": "level", "mode": "greater", "value": 2}],
//                     "duration": 0.25}]}
//
// Condition modes: "trigger" (a trigger is set), "equals" (bool or int), "greater" and "less" (int or
// float). "exitTime" is the state's normalized time from which the transition may fire (1 = its end);
// without it only the conditions count. "duration" is a crossfade in seconds (default 0: switch at once).
// A transition from any state does not re-enter the state it is in unless "toSelf" is true.
// A state's "clip" (its name unless given) may have an asset "<clip>.anim" beside the controller
// (AnimationClip.h); the controller loader then gives the state that clip's length, loop flag,
// curves and events, and "length" may be left out.

#include "engine/animation/AnimationClip.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The stable 32-bit id of a state or parameter name (FNV-1a of its UTF-8 bytes).
[[nodiscard]] int StringToHash(std::string_view name);

// Numbered as the game reads parameter kinds (0 is "no such parameter").
enum class AnimatorParameterType { None = 0, Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { Trigger, Equals, Greater, Less };

struct AnimatorCondition {
    int parameter = 0; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    int fullPathHash = 0; // of "Base Layer.<name>"
    std::string clip;     // the clip it plays; the state's name unless given
    float length = 0;     // seconds
    float speed = 1;
    bool loop = false;
    std::vector<AnimatorEvent> events; // by time, the clip's among them
    // The clip it plays: its asset, or one of only the state's length and events. Never null.
    std::shared_ptr<const AnimationClip> motion;
};

struct AnimatorTransition {
    int from = -1; // state index; -1 for a transition from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
    float duration = 0;  // seconds of crossfade
    bool toSelf = false; // any-state transitions only
};

class AnimatorController;

struct AnimatorControllerParse {
    std::shared_ptr<const AnimatorController> controller; // null on error
    std::string error;                                    // names the source and the state or parameter
};

class AnimatorController {
public:
    // Finds a state's clip asset by its "clip" name: null when there is none (the state then needs a
    // "length"), an error when one exists but cannot be read.
    using ClipResolver = std::function<Result<std::shared_ptr<const AnimationClip>>(const std::string& clip)>;

    // Parses a description; a bad one is an error naming `source` (the file or asset path) and the
    // offending state, transition or parameter, also logged. Never throws. With a resolver, a state
    // whose clip asset exists takes its length (a "length" given too must agree), loop flag (unless
    // "loop" is given), curves and events.
    [[nodiscard]] static AnimatorControllerParse Parse(std::string_view json, const std::string& source,
                                                       const ClipResolver& resolveClip = {});

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::string& Source() const { return source_; }
    [[nodiscard]] const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    [[nodiscard]] const std::vector<AnimatorState>& States() const { return states_; }
    [[nodiscard]] const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    [[nodiscard]] int DefaultState() const { return defaultState_; }

    // Index of a state (by the hash of its name or of "Base Layer.<name>") or parameter, or -1.
    [[nodiscard]] int FindState(int hash) const;
    [[nodiscard]] int FindParameter(int hash) const;
    // Transitions to look at from a state: indices into Transitions(), from any state first.
    [[nodiscard]] const std::vector<int>& TransitionsFrom(int state) const {
        return byState_[static_cast<std::size_t>(state)];
    }
    // Length of a clip by name, or a negative value when no state plays it.
    [[nodiscard]] float ClipLength(std::string_view clip) const;

private:
    std::string name_;
    std::string source_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::vector<int>> byState_;
    std::unordered_map<int, int> stateByHash_;
    std::unordered_map<int, int> parameterByHash_;
    int defaultState_ = 0;
};

} // namespace engine
