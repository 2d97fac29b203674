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

} // namespace Tarvo::StageKernel
