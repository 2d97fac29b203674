#pragma once
// A callback list that a scene can set up (a button's click, a page's int event): persistent calls
// name a component in the scene and one of its registered methods, with an optional fixed argument;
// code adds run-time listeners too. Invoke runs the persistent calls, then the run-time listeners, in
// the order added, over a snapshot, so a listener may add or remove listeners while it runs. A call
// whose target has died is skipped.
//
// Scene form: [{"target": {"ref": "Canvas/Popup", "component": "ClosePopup"}, "method": "Close",
//               "arg": 3}]   ("arg" is optional; without it a method that takes the event's value gets it)

#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    Json arg; // null: none
};

template <>
struct RecordFields<PersistentCall> {
    static void Fields(FieldTable<PersistentCall>& f) {
        f.Field("target", &PersistentCall::target)
            .Field("method", &PersistentCall::method)
            .Field("arg", &PersistentCall::arg);
    }
};

template <>
struct FieldCodec<Json> {
    static void Read(Json& out, const Json& j, LoadContext&) { out = j; }
    static Json Write(const Json& v, WriteContext&) { return v; }
};

template <class... Args>
class PersistentEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
    [[nodiscard]] int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const std::vector<PersistentCall> persistent = calls;
        for (const PersistentCall& c : persistent) {
            Component* target = c.target.get();
            if (!target) continue;
            if (!c.arg.is_null()) {
                target->InvokeMethod(c.method, c.arg);
            } else if constexpr (sizeof...(Args) == 1 && (std::is_constructible_v<Json, const Args&> && ...)) {
                // A method that takes the event's value gets it.
                target->InvokeMethod(c.method, Json(args...));
            } else {
                target->InvokeMethod(c.method);
            }
        }
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) l.second(args...);
    }

    std::vector<PersistentCall> calls; // set up by scenes

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextId_ = 1;
};

template <class... Args>
struct FieldCodec<PersistentEvent<Args...>> {
    static void Read(PersistentEvent<Args...>& out, const Json& j, LoadContext& ctx) {
        FieldCodec<std::vector<PersistentCall>>::Read(out.calls, j, ctx);
    }
    static Json Write(const PersistentEvent<Args...>& v, WriteContext& w) {
        return FieldCodec<std::vector<PersistentCall>>::Write(v.calls, w);
    }
};

} // namespace engine
