#pragma once
// SingleTon<T>: one T per running scene, found among active objects or created on first use as an
// object named "(Singleton) " + the type's short name. Each type keeps a quitting flag after which
// Instance answers nothing; only the event bus sets its own. The state lives on the engine, so a new
// engine (a test, a relaunch) starts clean and two engines keep their own instances.

#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace Tarvo::Lib {

// "Tarvo::Lib::GlobalData" -> "GlobalData"
std::string ShortTypeName(const std::type_info& type);

template <class T>
class SingleTon : public engine::Component {
public:
    // The instance, or null once the type is quitting or when no engine runs.
    static T* Instance() {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        State& s = StateFor(*e);
        if (s.applicationIsQuitting) return nullptr;
        // The instance once made is read without the lock: the lock guards its making alone, and an
        // engine's objects are only ever touched from the thread that steps it.
        if (T* t = s.instance.get()) return t;
        return FindOrMake(*e, s);
    }

    // Destroys the instance when there is one.
    static void DestroyInstance() {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return;
        State& s = StateFor(*e);
        std::lock_guard lock(s.mutex);
        if (T* t = s.instance.get()) e->Destroy(t->gameObject());
        s.instance.Reset();
    }

    [[nodiscard]] static bool applicationIsQuitting() {
        engine::Engine* e = engine::Engine::Current();
        return e && StateFor(*e).applicationIsQuitting;
    }
    static void SetApplicationIsQuitting(bool quitting) {
        if (engine::Engine* e = engine::Engine::Current()) StateFor(*e).applicationIsQuitting = quitting;
    }

protected:
    SingleTon() = default;

private:
    struct State : engine::EngineSystem {
        std::recursive_mutex mutex; // T's Awake may ask for the instance again
        engine::Ref<T> instance;
        bool applicationIsQuitting = false;
    };
    // Out of line: the events and the stores ask for their instance dozens of times a spin, and the
    // lock and the search would cost every such call its registers.
    [[gnu::noinline]] static T* FindOrMake(engine::Engine& e, State& s) {
        std::lock_guard lock(s.mutex);
        if (T* t = s.instance.get()) return t;
        if (T* found = e.FindObjectOfType<T>()) {
            s.instance = found;
            return found;
        }
        // While the engine tears everything down, a destroy callback asking for a service gets nothing
        // rather than a new object that would itself have to be torn down.
        if (e.tearingDown()) return nullptr;
        engine::GameObject* go = e.CreateGameObject("(Singleton) " + ShortTypeName(typeid(T)));
        s.instance = go->AddComponent<T>();
        return s.instance.get();
    }

    // The events and the stores ask for their instance several times a step: the state of the engine last
    // asked on this thread is kept by its serial, which no later engine reuses. While the engine tears down
    // (its systems going one by one) it is looked up every time.
    static State& StateFor(engine::Engine& e) {
        thread_local std::uint32_t serial = 0;
        thread_local State* state = nullptr;
        if (e.tearingDown()) return e.System<State>();
        if (serial != e.serial() || !state) {
            state = &e.System<State>();
            serial = e.serial();
        }
        return *state;
    }
};

} // namespace Tarvo::Lib
