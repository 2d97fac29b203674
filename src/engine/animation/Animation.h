#pragma once
// The older clip-list animation: a component that holds clips by name and plays one at a time on its
// object (a coin-shortage shake, a blinking badge). Stepped at the presentation phase while enabled
// and active. A clip plays in its state's wrap mode (else the clip's): Once stops at the end, holding
// the last frame; ClampForever holds it and stays playing; Loop and PingPong run until stopped. Events
// call the named method on the components of the same object.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipSampler.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;

// One clip of an animation and how it is playing.
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0; // seconds, growing past the length for looping modes
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default; // Default: the clip's own
    bool enabled = false;                  // playing
    [[nodiscard]] float length() const { return clip ? clip->length() : 0.0f; }
    [[nodiscard]] float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
};

class Animation : public Component {
public:
    // Serialized: the default clip's asset path and the clips' asset paths, loaded when it wakes.
    std::string clip;
    std::vector<std::string> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default; // for states that set none

    // Adds or replaces the clip of that name; the first clip added becomes the default.
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);
    [[nodiscard]] std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    [[nodiscard]] int GetClipCount() const { return static_cast<int>(states_.size()); }

    // Plays a clip, stopping the others; one that is already playing goes on as it is. False (a
    // warning) when there is no clip of that name.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds.
    void Stop();
    void Stop(std::string_view name);
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    // The state of a clip by name, null when none; valid until a clip is added.
    [[nodiscard]] AnimationState* State(std::string_view name);
    [[nodiscard]] const AnimationState* State(std::string_view name) const;

    // Advances every playing clip (the animation system calls this).
    void Step(float delta);

    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] WrapMode ModeOf(const AnimationState& s) const;
    // Fires the events the clock passes; false when an event stopped this clip or ended the object.
    bool FireEvents(std::size_t index, double from, double to, bool fresh);

    std::vector<AnimationState> states_;
    std::vector<ClipSampler> samplers_; // by state
    std::vector<bool> fresh_;           // by state: events at 0 fire on the first step
    std::string defaultName_;
};

void RegisterAnimation(ComponentRegistry& registry);

// Steps every enabled animation of the engine at the presentation phase.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    void Add(Animation* a);
    void Remove(Animation* a);

private:
    void Step(float delta);
    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<Animation>> animations_;
};

} // namespace engine
