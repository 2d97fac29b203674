#pragma once
// The listener lists of an event bus: one ordered list of callbacks per EnumEvent, in the order they were
// added. A list is never changed in place: adding or removing makes a new one, so a raise runs the list
// as it was when the raise began (a listener added meanwhile waits for the next raise, one removed
// meanwhile still runs this time) and takes no copy of its own. Raising an event therefore allocates
// nothing; only adding and removing do. A list, once made, stays (possibly empty) until Clear.
//
// Listeners are identified for removal by what they were added with: an object and a member function,
// a plain function, or the id that adding a callable returned. A member-function listener of a
// component that has been destroyed is skipped, never called; once the table watches the engine, the
// component's listeners go with its memory, so no component pairs its removes by hand. While the
// application quits they stay: the bus and the components go together then.

#include "core/events/EnumEvent.h"

#include "engine/object/Object.h"

#include <unordered_map>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tarvo::Lib {

class ListenerTable {
public:
    ListenerTable() = default;
    ListenerTable(const ListenerTable&) = delete;
    ListenerTable& operator=(const ListenerTable&) = delete;
    ~ListenerTable() { StopWatching(); }

    using Callback = std::function<void()>;
    using ListenerId = std::uint64_t;

    struct Listener {
        const void* target = nullptr; // the object of a member listener
        unsigned char key[16] = {};   // the member or plain function's bits
        ListenerId id = 0;            // for callables added without a key
        engine::ObjectId owner{};     // a component target: skipped once it is destroyed
        Callback fn;
        [[nodiscard]] bool SameAs(const Listener& o) const {
            return target == o.target && std::memcmp(key, o.key, sizeof key) == 0 && id == o.id;
        }
    };
    using ListenerList = std::vector<Listener>;
    using ListPtr = std::shared_ptr<const ListenerList>;

    template <class T>
    [[nodiscard]] static Listener MakeMember(T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= 16, "member function pointer too large");
        Listener l;
        l.target = target;
        std::memcpy(l.key, &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            l.owner = static_cast<engine::Object*>(target)->Id();
        }
        l.fn = [target, method] { (target->*method)(); };
        return l;
    }
    [[nodiscard]] static Listener MakePlain(void (*fn)()) {
        Listener l;
        std::memcpy(l.key, &fn, sizeof(fn));
        l.fn = fn;
        return l;
    }
    // A callable known only by the id it is given here.
    [[nodiscard]] Listener MakeCallable(Callback fn) {
        Listener l;
        l.id = nextId_++;
        l.fn = std::move(fn);
        return l;
    }

    // Appends the listener (after emptying the list when `replace`); its id, 0 for a listener without one.
    ListenerId Add(EnumEvent e, Listener l, bool replace);
    // Takes the last registration of the listener, as removing a delegate does.
    void Remove(EnumEvent e, const Listener& l);
    void Clear() {
        if (raising_ > 0)
            for (ListPtr& list : lists_)
                if (list) retired_.push_back(std::move(list));
        lists_.clear();
        owned_.clear();
    }
    // Drops every listener whose component is `owner`, from every list it joined.
    void ReleaseOwner(engine::ObjectId owner);
    // From now on a component of `engine` that is destroyed takes its listeners with it, unless the
    // engine is quitting. One engine at a time; StopWatching (or the table's end) lets it go.
    void WatchDestroys(engine::Engine& engine);
    void StopWatching();

    // The event's list as it stands; null when the event never had one.
    [[nodiscard]] ListPtr Find(EnumEvent e) const;
    [[nodiscard]] bool Has(EnumEvent e) const { return Slot(e) != nullptr && *Slot(e) != nullptr; }
    [[nodiscard]] int Count(EnumEvent e) const;

    // Calls every listener of the list in order, skipping those whose component is gone.
    static void Run(const ListenerList& list);
    // Runs the event's list as it stands (as Run does), after `before`; false, with nothing called, when
    // the event has no list. The list is held without a count of its own: one that adding or removing
    // replaces meanwhile is kept until the outermost raise is over.
    template <class Before>
    bool Raise(EnumEvent e, Before&& before) {
        const ListPtr* slot = Slot(e);
        if (!slot || !*slot) return false;
        const ListenerList& list = **slot;
        const RaiseScope scope(*this);
        before();
        Run(list);
        return true;
    }

    // For tests: how many components the table holds listeners of (or held, until released).
    [[nodiscard]] std::size_t OwnerCount() const { return owned_.size(); }

private:
    class RaiseScope {
    public:
        explicit RaiseScope(ListenerTable& t) : t_(t) { ++t_.raising_; }
        ~RaiseScope() {
            if (--t_.raising_ == 0 && !t_.retired_.empty()) {
                // Let go once no raise runs: a listener's captures may themselves add or remove.
                const std::vector<ListPtr> gone = std::move(t_.retired_);
                t_.retired_.clear();
            }
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        ListenerTable& t_;
    };
    // Replaces the list in `slot`, keeping the old one while a raise may be running it.
    void Replace(ListPtr& slot, ListPtr next) {
        if (raising_ > 0 && slot) retired_.push_back(std::move(slot));
        slot = std::move(next);
    }
    struct OwnerHash {
        std::size_t operator()(engine::ObjectId id) const noexcept {
            return (static_cast<std::size_t>(id.engine) << 48) ^ (static_cast<std::size_t>(id.gen) << 24) ^ id.index;
        }
    };
    // The event's slot, null for an event past the last one with a list; Slot(e) may hold null (no list).
    [[nodiscard]] const ListPtr* Slot(EnumEvent e) const {
        const auto i = static_cast<std::size_t>(static_cast<int>(e));
        return static_cast<int>(e) >= 0 && i < lists_.size() ? &lists_[i] : nullptr;
    }
    [[nodiscard]] ListPtr* Slot(EnumEvent e) {
        return const_cast<ListPtr*>(static_cast<const ListenerTable&>(*this).Slot(e));
    }
    // Indexed by the event's number: a raise looks its list up at every call.
    std::vector<ListPtr> lists_;
    // The events each listening component joined, so its release touches only those lists.
    std::unordered_map<engine::ObjectId, std::vector<EnumEvent>, OwnerHash> owned_;
    ListenerId nextId_ = 1;
    int raising_ = 0;              // raises under way, nested
    std::vector<ListPtr> retired_; // lists replaced while a raise ran
    engine::Engine* watched_ = nullptr;
    int watchId_ = 0;
};

} // namespace Tarvo::Lib
