#pragma once
// The animator component: runs a shared controller for its object, stepped with the frame's tweens
// (presentation phase) while enabled and active. Animation events call the named method on the
// components of the same object. An object switched off and on again starts
// from the default state; HasParameter answers false while the object's own active flag is off.

#include "engine/animation/AnimatorControllerRunner.h"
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
    std::string name;
    [[nodiscard]] bool IsName(std::string_view n) const { return n == name || StringToHash(n) == shortNameHash || StringToHash(n) == fullPathHash; }
};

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
    void DeliverEvent(const AnimatorEvent& ev);

    std::unique_ptr<AnimatorControllerRunner> runner_;
    bool rebindOnEnable_ = false;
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
