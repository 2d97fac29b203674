#include "core/events/ListenerTable.h"

#include "engine/object/Ref.h"

namespace Tarvo::Lib {

ListenerTable::ListenerId ListenerTable::Add(EnumEvent e, Listener l, bool replace) {
    ListPtr& slot = lists_[e];
    auto next = std::make_shared<ListenerList>();
    if (slot && !replace) *next = *slot;
    const ListenerId id = l.fn ? l.id : 0;
    if (l.fn) next->push_back(std::move(l));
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
