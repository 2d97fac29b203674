#pragma once
// An error channel for tests: installed while the capture lives, it keeps the reports and ring lines that
// reach it (from any thread) and may call back on each report. The watchdog calls are counted.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/errors/ThreadErrorChannel.h"

namespace Tarvo::Lib::testing {

class ErrorCapture {
public:
    using OnReport = std::function<void(const std::string&)>;

    explicit ErrorCapture(OnReport onReport = {}) : channel_(std::make_shared<Channel>(std::move(onReport))) {
        InstallErrorChannel(channel_);
    }
    ~ErrorCapture() { RemoveErrorChannel(channel_.get()); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    [[nodiscard]] std::vector<std::string> reports() const { return channel_->Get(channel_->reports); }
    [[nodiscard]] std::vector<std::string> ring() const { return channel_->Get(channel_->ring); }
    // Ring lines in their two parts go here instead of being kept (a hot-path writer builds no line).
    void OnRingParts(std::function<void(std::string_view, std::string_view)> f) { channel_->onParts = std::move(f); }
    [[nodiscard]] int extendAll() const {
        std::lock_guard lock(channel_->mutex);
        return channel_->extendAll;
    }
    // The watched steps finished, in order.
    [[nodiscard]] std::vector<EnumActionState> finished() const {
        std::lock_guard lock(channel_->mutex);
        return channel_->finished;
    }

protected:
    [[nodiscard]] std::shared_ptr<IErrorChannel> channel() const { return channel_; }

private:
    struct Channel : IErrorChannel {
        explicit Channel(OnReport f) : onReport(std::move(f)) {}
        void WriteMsg(const std::string& msg) override { Add(ring, msg); }
        void WriteMsgParts(std::string_view head, std::string_view tail) override {
            if (onParts) {
                onParts(head, tail);
            } else {
                IErrorChannel::WriteMsgParts(head, tail);
            }
        }
        void WriteLog(const std::string& condition, const std::string&, engine::LogType) override {
            Add(ring, condition);
        }
        void SendErrorUDP(const std::string& text) override {
            Add(reports, text);
            if (onReport) onReport(text); // outside the lock: it may report again
        }
        void ActionStart(EnumActionState, float) override {}
        void ActionExtend(EnumActionState, float) override {}
        void ActionExtendAll(float) override {
            std::lock_guard lock(mutex);
            ++extendAll;
        }
        void ActionFinish(EnumActionState step) override {
            std::lock_guard lock(mutex);
            finished.push_back(step);
        }
        void AbortAll() override {}

        void Add(std::vector<std::string>& to, const std::string& text) {
            std::lock_guard lock(mutex);
            to.push_back(text);
        }
        std::vector<std::string> Get(const std::vector<std::string>& from) const {
            std::lock_guard lock(mutex);
            return from;
        }

        OnReport onReport;
        std::function<void(std::string_view, std::string_view)> onParts;
        mutable std::mutex mutex;
        std::vector<std::string> reports, ring;
        int extendAll = 0;
        std::vector<EnumActionState> finished;
    };
    std::shared_ptr<Channel> channel_;
};

// A capture that this thread's reports reach while it lives, whatever channel is installed after it: a
// store adds the server link's error handler as it comes up once any test of the process registered it.
class StandingErrorCapture : public ErrorCapture {
public:
    StandingErrorCapture() : scope_(channel()) {}

private:
    ThreadErrorChannelScope scope_;
};

} // namespace Tarvo::Lib::testing
