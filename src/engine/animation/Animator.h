#pragma once
// The animator component: runs a shared controller for its object, stepped with the frame's tweens
// (presentation phase) while enabled and active. The current state's clip drives the fields its
// curves name (blended toward the next state's during a crossfade). Animation events call the named
// method on the components of the same object. An object switched off and on again starts
// from the default state; HasParameter answers false while the object's own active flag is off.

#include "engine/animation/AnimatorControllerRunner.h"
#include "engine/animation/ClipSampler.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float length = 0;
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;
    std::string name;
    [[nodiscard]] bool IsName(std::string_view n) const {
        return n == name || StringToHash(n) == shortNameHash || StringToHash(n) == fullPathHash;
    }
};

// The clip a state plays and its share of what is shown (1 outside a crossfade).
struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 0;
};

// Offline: live. Record: live, and each step is kept. Playback: shows the recorded step at the
// playback time; the controller does not run and fires no events.
enum class AnimatorRecorderMode { Offline, Playback, Record };

class Animator : public Component {
public:
    // The controller's asset path (serialized); loaded when the animator wakes.
    std::string controllerPath;
    float speed = 1;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] bool hasController() const { return runner_ != nullptr; }

    void Play(std::string_view state, int layer = 0, std::optional<float> normalizedTime = std::nullopt);
    void Play(int stateHash, int layer = 0, std::optional<float> normalizedTime = std::nullopt);
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void Rebind();

    // False while the object's own active flag is off, whatever the controller has.
    [[nodiscard]] bool HasParameter(int hash) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    [[nodiscard]] AnimatorParameterType ParameterType(int hash) const;
    [[nodiscard]] bool HasState(int layer, int stateHash) const;

    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    [[nodiscard]] bool IsInTransition(int layer) const;
    // The clips of the current and the next state: one each (none for the next state outside a
    // crossfade, and none without a controller).
    [[nodiscard]] std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    [[nodiscard]] std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    [[nodiscard]] int GetCurrentAnimatorClipInfoCount(int layer) const;
    [[nodiscard]] int GetNextAnimatorClipInfoCount(int layer) const;

    // The recorder: keeps the last frameCount steps (0: up to kMaxRecordedFrames) from the state
    // at this call on, stopping any playback; times run from 0 at the start in scaled seconds.
    static constexpr int kMaxRecordedFrames = 10000;
    void StartRecording(int frameCount);
    void StopRecording();
    // Shows the recording from its start time; a warning and nothing changes without one.
    void StartPlayback();
    // Back to live: the controller goes on from where it was before the playback.
    void StopPlayback();
    [[nodiscard]] AnimatorRecorderMode recorderMode() const { return recorderMode_; }
    // -1 outside playback. Setting it clamps to the recording; outside playback it is a warning.
    [[nodiscard]] float playbackTime() const;
    void SetPlaybackTime(float seconds);
    // The oldest and newest kept steps' times; -1 without a recording.
    [[nodiscard]] float recorderStartTime() const;
    [[nodiscard]] float recorderStopTime() const;

    [[nodiscard]] static int StringToHash(std::string_view name) { return engine::StringToHash(name); }

    // Steps the controller (the animator system calls this).
    void Step(float delta);

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What is shown: the live controller's states, or a recorded step during playback.
    struct View {
        int state = -1;
        float time = 0;
        int next = -1;
        float nextTime = 0;
        float nextWeight = 0;
    };
    struct RecordedFrame {
        double at = 0;
        View view;
    };
    void DeliverEvent(const AnimatorEvent& ev);
    [[nodiscard]] View Shown() const;
    [[nodiscard]] const AnimatorState* StateAt(int index) const;
    [[nodiscard]] AnimatorStateInfo InfoOf(int state, float time) const;
    void SampleCurves(const View& view);
    void Record();

    std::unique_ptr<AnimatorControllerRunner> runner_;
    std::vector<ClipSampler> samplers_; // by state
    bool rebindOnEnable_ = false;

    AnimatorRecorderMode recorderMode_ = AnimatorRecorderMode::Offline;
    std::vector<RecordedFrame> frames_; // a ring of `capacity_`, oldest at head_
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    double recordClock_ = 0;
    double playbackTime_ = 0;
    View playbackView_;
};

// Registers the animator for scene descriptions ("controllerPath", "speed") and the controller
// loader with the assets; safe to call more than once.
void RegisterAnimatorComponent();
void RegisterAnimatorComponent(ComponentRegistry& registry);

// Controllers by path through the assets: Assets::Load<AnimatorController>(kAnimatorControllerKind, path).
inline constexpr const char* kAnimatorControllerKind = "animator controller";
void RegisterAnimatorControllerLoader();

// Steps every enabled animator of the engine at the presentation phase.
class AnimatorSystem : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    void Step(float delta);
    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<Animator>> animators_;
};

} // namespace engine
