#pragma once
// A plot's heard events as one table of events and the handlers that hear them: added when the plot comes
// up, taken away when it goes (not while the application quits, when the bus goes as well).

#include <span>

#include "core/events/EventBag.h"

namespace Tarvo::StageKernel {

template <class T>
struct PlotListener {
    Lib::EnumEvent event;
    void (T::*handler)();
};

template <class T>
void ListenAll(T* plot, std::span<const PlotListener<T>> table) {
    for (const PlotListener<T>& l : table) Lib::EventBag::AddListening(l.event, plot, l.handler);
}

template <class T>
void UnlistenAll(T* plot, std::span<const PlotListener<T>> table) {
    for (const PlotListener<T>& l : table) Lib::EventBag::RemoveListening(l.event, plot, l.handler);
}

// The same, at most once: `listening` tells whether the table is added now, so a second add, or a take-away
// of a table not added, does nothing.
template <class T>
void ListenAll(T* plot, std::span<const PlotListener<T>> table, bool& listening) {
    if (listening) return;
    ListenAll(plot, table);
    listening = true;
}

template <class T>
void UnlistenAll(T* plot, std::span<const PlotListener<T>> table, bool& listening) {
    if (!listening) return;
    UnlistenAll(plot, table);
    listening = false;
}

} // namespace Tarvo::StageKernel
