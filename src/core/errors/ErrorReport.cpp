#include "core/errors/ErrorReport.h"
#include "core/errors/ThreadErrorChannel.h"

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

// A thread's own channel while a ThreadErrorChannelScope stands.
struct ThreadSlot {
    bool set = false;
    std::shared_ptr<IErrorChannel> channel;
};
thread_local ThreadSlot tSlot;

} // namespace

ThreadErrorChannelScope::ThreadErrorChannelScope(std::shared_ptr<IErrorChannel> channel)
    : hadOuter_(tSlot.set), outer_(std::move(tSlot.channel)) {
    tSlot.set = true;
    tSlot.channel = std::move(channel);
}

ThreadErrorChannelScope::~ThreadErrorChannelScope() {
    tSlot.channel = std::move(outer_);
    tSlot.set = hadOuter_;
}

void InstallErrorChannel(std::shared_ptr<IErrorChannel> channel) {
    if (tSlot.set) return; // the thread's own channel stands
    std::shared_ptr<IErrorChannel> old;
    {
        std::lock_guard lock(ChannelMutex());
        old = std::exchange(ChannelSlot(), std::move(channel));
    }
    // The old channel may go here, outside the lock, so its destructor may report.
}

void RemoveErrorChannel(const IErrorChannel* channel) {
    if (tSlot.set) return;
    std::shared_ptr<IErrorChannel> old;
    {
        std::lock_guard lock(ChannelMutex());
        if (!channel || ChannelSlot().get() != channel) return;
        old = std::exchange(ChannelSlot(), nullptr);
    }
}

std::shared_ptr<IErrorChannel> CurrentErrorChannel() {
    if (tSlot.set) return tSlot.channel;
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
