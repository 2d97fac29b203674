#include "core/events/ListenerTable.h"

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

#include <algorithm>

namespace Tarvo::Lib {

ListenerTable::ListenerId ListenerTable::Add(EnumEvent e, Listener l, bool replace) {
    const int n = static_cast<int>(e);
    if (n < 0) return 0; // no event has a negative number
    if (static_cast<std::size_t>(n) >= lists_.size()) lists_.resize(static_cast<std::size_t>(n) + 1);
    ListPtr& slot = lists_[static_cast<std::size_t>(n)];
    auto next = std::make_shared<ListenerList>();
    if (slot && !replace) *next = *slot;
    const ListenerId id = l.fn ? l.id : 0;
    if (l.fn) {
        if (!l.owner.IsNull()) {
            std::vector<EnumEvent>& events = owned_[l.owner];
            if (std::find(events.begin(), events.end(), e) == events.end()) events.push_back(e);
        }
        next->push_back(std::move(l));
    }
    Replace(slot, std::move(next));
    return id;
}

void ListenerTable::Remove(EnumEvent e, const Listener& l) {
    ListPtr* found = Slot(e);
    if (!found || !*found) return;
    ListPtr& slot = *found;
    const ListenerList& list = *slot;
    for (auto li = list.rbegin(); li != list.rend(); ++li) {
        if (!li->SameAs(l)) continue;
        auto next = std::make_shared<ListenerList>(list);
        next->erase(next->begin() + (std::next(li).base() - list.begin()));
        Replace(slot, std::move(next));
        return;
    }
}

void ListenerTable::ReleaseOwner(engine::ObjectId owner) {
    auto found = owned_.find(owner);
    if (found == owned_.end()) return;
    const std::vector<EnumEvent> events = std::move(found->second);
    owned_.erase(found);
    for (EnumEvent e : events) {
        ListPtr* held = Slot(e);
        if (!held || !*held) continue;
        ListPtr& slot = *held;
        const ListenerList& list = *slot;
        const auto mine = [owner](const Listener& l) { return l.owner == owner; };
        if (std::none_of(list.begin(), list.end(), mine)) continue;
        auto next = std::make_shared<ListenerList>(list);
        std::erase_if(*next, mine);
        Replace(slot, std::move(next));
    }
}

void ListenerTable::WatchDestroys(engine::Engine& engine) {
    StopWatching();
    watched_ = &engine;
    watchId_ = engine.AddDestroyWatch([this, &engine](engine::Component& c) {
        if (!engine.isQuitting()) ReleaseOwner(c.Id());
    });
}

void ListenerTable::StopWatching() {
    if (watched_) watched_->RemoveDestroyWatch(watchId_);
    watched_ = nullptr;
    watchId_ = 0;
}

ListenerTable::ListPtr ListenerTable::Find(EnumEvent e) const {
    const ListPtr* slot = Slot(e);
    return slot ? *slot : nullptr;
}

int ListenerTable::Count(EnumEvent e) const {
    const ListPtr* slot = Slot(e);
    return slot && *slot ? static_cast<int>((*slot)->size()) : 0;
}

void ListenerTable::Run(const ListenerList& list) {
    for (const Listener& l : list) {
        if (!l.owner.IsNull() && !engine::detail::ResolveLive(l.owner)) continue;
        l.fn();
    }
}

} // namespace Tarvo::Lib
