#pragma once
// A UI event's listeners (a button's click, a toggle's change): the ones a scene binds to registered
// methods of components, then the ones code adds at run time, called in that order. A listener may
// add or remove listeners, itself included, while the event runs: the current call goes on with the
// list it started with.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A scene-bound listener: a registered method of a component, by name.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    bool enabled = true;
};

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        const int id = nextId_++;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    bool RemoveListener(int id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    // The run-time listeners; scene-bound ones stay, as in the original engine.
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners_.size()); }

    std::vector<PersistentCall> persistentCalls;
    [[nodiscard]] int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

    void Invoke(Args... args) {
        const std::vector<PersistentCall> bound = persistentCalls;
        for (const PersistentCall& call : bound) {
            Component* c = call.target.get();
            if (call.enabled && c) c->InvokeMethod(call.method);
        }
        // Shared copies: a listener that removes itself is kept alive until its call returns.
        const std::vector<Entry> now = listeners_;
        for (const Entry& e : now)
            if (*e.fn) (*e.fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace engine
