#pragma once
// The rewarded-video advertising service: initialise, ready, show, and the show's end (finished, skipped or
// failed) through the main-thread queue. LocalRewardedVideoService plays no video: it reports the scripted
// result (default finished) on the next pump. Readiness comes from the setting "ads_ready" (default true).
// Main thread only.

#include "platform/services/MainThreadQueue.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ShowResult { Failed, Skipped, Finished };

class RewardedVideoService {
public:
    using ShowCallback = std::function<void(const std::string& placementId, ShowResult)>;
    virtual ~RewardedVideoService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, std::function<void(bool ok)> done = {}) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    [[nodiscard]] virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId, ShowCallback onEnd) = 0;

    static RewardedVideoService& Current();
    // Installs a service (nullptr: the default again, made on next use); returns the one it replaces.
    static std::unique_ptr<RewardedVideoService> SetCurrent(std::unique_ptr<RewardedVideoService> service);
};

class LocalRewardedVideoService : public RewardedVideoService {
public:
    explicit LocalRewardedVideoService(MainThreadQueue& queue = MainThreadQueue::Shared());

    void Initialize(const std::string& gameId, bool testMode, std::function<void(bool ok)> done = {}) override;
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    [[nodiscard]] bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, ShowCallback onEnd) override;

    // Script.
    void SetReady(bool ready) { ready_ = ready; }
    void QueueResult(ShowResult result) { results_.push_back(result); }
    [[nodiscard]] const std::vector<std::string>& Shown() const { return shown_; }
    [[nodiscard]] const std::string& GameId() const { return gameId_; }

private:
    CallbackGuard guard_;
    bool initialized_ = false;
    bool ready_ = true;
    bool showing_ = false;
    std::string gameId_;
    std::deque<ShowResult> results_;
    std::vector<std::string> shown_;
};

} // namespace platform
