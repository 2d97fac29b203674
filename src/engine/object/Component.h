#pragma once
// The base of every behaviour on a game object. The engine calls, always in this order:
// Awake and OnEnable when the component is added to an active object or its object first becomes
// active; Start once, before its first Update; Update and LateUpdate each frame while enabled and
// active; OnDisable when disabled or deactivated; OnDestroy when its object goes at the end of the
// frame (only if Awake ran). Pause and quit reach every component of an active object.

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] const std::string& name() const;

    // Behaviour enabled flag: an disabled component gets no Update; its routines keep running.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Starts a routine owned by this component; its first step runs before this call returns.
    // A routine that has already ended by then returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    // A call one frame later, owned by this component as a routine would be (RoutineScheduler::CallNextFrame);
    // refused alike while the object is inactive.
    RoutineHandle CallNextFrame(void (*call)(Component& owner, std::uint32_t arg), std::uint32_t arg);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls a method registered under that name for this component's type (animation events,
    // SendMessage). Returns false when the type has no such method.
    virtual bool InvokeMethod(const std::string& method);
    virtual bool InvokeMethod(const std::string& method, const nlohmann::json& arg);

    // Registered type name (scene descriptions); empty for types not registered.
    [[nodiscard]] const std::string& TypeName() const { return typeName_; }

    // Its part of the scene dump: what a player sees of it, as keys of part (an empty object on entry;
    // numbers as they are, see DumpFormat.h). False for a type that shows nothing of its own, which
    // leaves it to the dump's describers.
    virtual bool DumpState(nlohmann::ordered_json& part) const;
    // The same part on its object's text line (" key=value..."), drawn from what DumpState wrote.
    // By default each key as dump::PlainText writes it.
    [[nodiscard]] virtual std::string DumpText(const nlohmann::ordered_json& part) const;

protected:
    Component() = default;
    void MarkAsTransform() { isTransform_ = true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the type does not use them, so the frame loop can skip it.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    friend struct BuildAccess;

    GameObject* gameObject_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool isTransform_ = false;
    std::uint64_t trackOrder_ = 0; // its place in the engine's creation order
};

} // namespace engine

#include "engine/object/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
} // namespace engine
