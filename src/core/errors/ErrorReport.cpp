#include "core/errors/ErrorReport.h"

#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace Tarvo::Lib {

namespace {

std::mutex& ChannelMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<IErrorChannel>& ChannelSlot() {
    static std::shared_ptr<IErrorChannel> slot;
    return slot;
}

} // namespace

void InstallErrorChannel(std::shared_ptr<IErrorChannel> channel) {
    std::shared_ptr<IErrorChannel> old;
    {
        std::lock_guard lock(ChannelMutex());
        old = std::exchange(ChannelSlot(), std::move(channel));
    }
    // The old channel may go here, outside the lock, so its destructor may report.
}

void RemoveErrorChannel(const IErrorChannel* channel) {
    std::shared_ptr<IErrorChannel> old;
    {
        std::lock_guard lock(ChannelMutex());
        if (!channel || ChannelSlot().get() != channel) return;
        old = std::exchange(ChannelSlot(), nullptr);
    }
}

std::shared_ptr<IErrorChannel> CurrentErrorChannel() {
    std::lock_guard lock(ChannelMutex());
    return ChannelSlot();
}

void ReportError(const std::string& text) {
    // Called outside the lock: a channel that reports again must not deadlock.
    if (auto channel = CurrentErrorChannel()) {
        channel->SendErrorUDP(text);
    } else {
        engine::Log::Error(text);
    }
}

void WriteRing(const std::string& text) {
    if (auto channel = CurrentErrorChannel()) channel->WriteMsg(text);
}

void WriteRing(std::string_view head, std::string_view tail) {
    if (auto channel = CurrentErrorChannel()) channel->WriteMsgParts(head, tail);
}

} // namespace Tarvo::Lib
