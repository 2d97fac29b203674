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

std::shared_ptr<const RingPartsSink>& RingSlot() {
    static std::shared_ptr<const RingPartsSink> slot;
    return slot;
}

std::shared_ptr<const RingPartsSink> Ring() {
    std::lock_guard lock(SinkMutex());
    return RingSlot();
}

} // namespace

void SetRingPartsSink(RingPartsSink sink) {
    std::shared_ptr<const RingPartsSink> next;
    if (sink) next = std::make_shared<const RingPartsSink>(std::move(sink));
    std::lock_guard lock(SinkMutex());
    RingSlot() = std::move(next);
}

void SetRingSink(ErrorSink sink) {
    if (!sink) {
        SetRingPartsSink(nullptr);
        return;
    }
    SetRingPartsSink([sink = std::move(sink)](std::string_view head, std::string_view tail) {
        std::string line;
        line.reserve(head.size() + tail.size());
        line.append(head).append(tail);
        sink(line);
    });
}

void WriteRing(const std::string& text) { WriteRing(std::string_view(text), std::string_view()); }

void WriteRing(std::string_view head, std::string_view tail) {
    if (auto sink = Ring()) (*sink)(head, tail);
}

void SetErrorSink(ErrorSink sink) {
    std::shared_ptr<const ErrorSink> next;
    if (sink) next = std::make_shared<const ErrorSink>(std::move(sink));
    std::lock_guard lock(SinkMutex());
    SinkSlot() = std::move(next);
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
