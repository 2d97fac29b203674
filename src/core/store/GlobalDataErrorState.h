#pragma once
// The part of the global store that report threads and the engine log hook reach: the last report
// context and the errors logged off the main thread waiting to be handled. Internal to the store's sources.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/store/GlobalData.h"

namespace Tarvo::Lib {

struct GlobalData::ErrorState {
    std::thread::id mainThread;
    std::uint32_t engineSerial = 0;
    engine::Ref<GlobalData> owner; // read on the main thread only
    std::atomic<bool> quitting{false};
    std::atomic<int> pendingErrors{0};

    void SetSnapshot(ReportContext c) {
        std::lock_guard lock(mutex);
        snapshot = std::move(c);
    }
    [[nodiscard]] ReportContext Snapshot() {
        std::lock_guard lock(mutex);
        return snapshot;
    }
    // The store, when called on the main thread of the engine that made it; otherwise nullptr.
    [[nodiscard]] GlobalData* OwnerHere() const;
    // The context of a report made now: fresh on the main thread, the last snapshot elsewhere.
    [[nodiscard]] ReportContext ContextNow();

    static void SetCurrent(std::shared_ptr<ErrorState> state);
    static void ClearCurrent(const std::shared_ptr<ErrorState>& state);
    [[nodiscard]] static std::shared_ptr<ErrorState> Current();
    static void HandleEngineLog(const std::shared_ptr<ErrorState>& st, const std::string& condition,
                                const std::string& stack, engine::LogType type);

    std::mutex mutex;
    ReportContext snapshot;
    ReportContext published; // the main thread's copy of the snapshot, read without the lock
};

} // namespace Tarvo::Lib
