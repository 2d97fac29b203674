#include "core/events/ListenerTable.h"

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

#include <algorithm>

namespace Tarvo::Lib {

ListenerTable::ListenerId ListenerTable::Add(EnumEvent e, Listener l, bool replace) {
    ListPtr& slot = lists_[e];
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
    slot = std::move(next);
    return id;
}

void ListenerTable::Remove(EnumEvent e, const Listener& l) {
    auto it = lists_.find(e);
    if (it == lists_.end()) return;
    const ListenerList& list = *it->second;
    for (auto li = list.rbegin(); li != list.rend(); ++li) {
        if (!li->SameAs(l)) continue;
        auto next = std::make_shared<ListenerList>(list);
        next->erase(next->begin() + (std::next(li).base() - list.begin()));
        it->second = std::move(next);
        return;
    }
}

void ListenerTable::ReleaseOwner(engine::ObjectId owner) {
    auto found = owned_.find(owner);
    if (found == owned_.end()) return;
    const std::vector<EnumEvent> events = std::move(found->second);
    owned_.erase(found);
    for (EnumEvent e : events) {
        auto it = lists_.find(e);
        if (it == lists_.end()) continue;
        const ListenerList& list = *it->second;
        const auto mine = [owner](const Listener& l) { return l.owner == owner; };
        if (std::none_of(list.begin(), list.end(), mine)) continue;
        auto next = std::make_shared<ListenerList>(list);
        std::erase_if(*next, mine);
        it->second = std::move(next);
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
    auto it = lists_.find(e);
    return it == lists_.end() ? nullptr : it->second;
}

int ListenerTable::Count(EnumEvent e) const {
    auto it = lists_.find(e);
    return it == lists_.end() ? 0 : static_cast<int>(it->second->size());
}

void ListenerTable::Run(const ListenerList& list) {
    for (const Listener& l : list) {
        if (!l.owner.IsNull() && !engine::detail::ResolveLive(l.owner)) continue;
        l.fn();
    }
}

} // namespace Tarvo::Lib
