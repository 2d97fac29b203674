#include "core/errors/ErrorReport.h"

#include <memory>
#include <mutex>

#include "engine/base/Log.h"

namespace Tarvo::Lib {

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

// Held by shared pointer so a report in flight keeps its sink alive while another thread replaces it.
std::shared_ptr<const ErrorSink>& SinkSlot() {
    static std::shared_ptr<const ErrorSink> slot;
    return slot;
}

std::shared_ptr<const ErrorSink>& RingSlot() {
    static std::shared_ptr<const ErrorSink> slot;
    return slot;
}

} // namespace

void SetRingSink(ErrorSink sink) {
    std::shared_ptr<const ErrorSink> next;
    if (sink) next = std::make_shared<const ErrorSink>(std::move(sink));
    std::lock_guard lock(SinkMutex());
    RingSlot() = std::move(next);
}

ErrorSink GetRingSink() {
    std::lock_guard lock(SinkMutex());
    return RingSlot() ? *RingSlot() : ErrorSink{};
}

void WriteRing(const std::string& text) {
    std::shared_ptr<const ErrorSink> sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = RingSlot();
    }
    if (sink) (*sink)(text);
}

void SetErrorSink(ErrorSink sink) {
    std::shared_ptr<const ErrorSink> next;
    if (sink) next = std::make_shared<const ErrorSink>(std::move(sink));
    std::lock_guard lock(SinkMutex());
    SinkSlot() = std::move(next);
}

ErrorSink GetErrorSink() {
    std::lock_guard lock(SinkMutex());
    return SinkSlot() ? *SinkSlot() : ErrorSink{};
}

void ReportError(const std::string& text) {
    std::shared_ptr<const ErrorSink> sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = SinkSlot();
    }
    // Called outside the lock: a sink that reports again must not deadlock.
    if (sink) {
        (*sink)(text);
    } else {
        engine::Log::Error(text);
    }
}

} // namespace Tarvo::Lib
