/*
 * Stands in for a rewarded-ad provider by queueing each outcome instead of calling back directly,
 * so a show occupies the service from Show until its posted end runs.
 */
#include "platform/services/RewardedVideoService.h"

#include "platform/services/ServiceSlot.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

namespace platform {
namespace {
detail::ServiceSlot<RewardedVideoService> gSlot;
}

RewardedVideoService& RewardedVideoService::Current() {
    return gSlot.Get([] { return std::make_unique<LocalRewardedVideoService>(); });
}

std::unique_ptr<RewardedVideoService> RewardedVideoService::SetCurrent(std::unique_ptr<RewardedVideoService> service) {
    return gSlot.Set(std::move(service));
}

LocalRewardedVideoService::LocalRewardedVideoService(MainThreadQueue& queue)
    : guard_(queue), ready_(engine::Settings::GetBool("ads_ready", true)) {}

void LocalRewardedVideoService::Initialize(const std::string& gameId, bool testMode,
                                           std::function<void(bool ok)> done) {
    gameId_ = gameId;
    engine::Log::Info("ads: initialise " + gameId + (testMode ? " (test mode)" : ""));
    guard_.Post([this, done = std::move(done)] {
        // Set in the posted step, so a Show made right after Initialize returns is still refused.
        initialized_ = true;
        if (done) done(true);
    });
}

bool LocalRewardedVideoService::IsReady(const std::string&) const { return initialized_ && ready_ && !showing_; }

void LocalRewardedVideoService::Show(const std::string& placementId, ShowCallback onEnd) {
    const bool started = IsReady(placementId);
    ShowResult result = ShowResult::Failed;
    if (!started) {
        engine::Log::Warning("ads: " + placementId + " is not ready");
    } else {
        shown_.push_back(placementId);
        showing_ = true;
        result = ShowResult::Finished;
        // Only a show that starts uses up a scripted result: with Skipped queued, a refused Show
        // reports Failed, the next started one Skipped, the one after Finished.
        if (!results_.empty()) {
            result = results_.front();
            results_.pop_front();
        }
    }
    guard_.Post([this, placementId, result, started, onEnd = std::move(onEnd)] {
        // A refused Show must not clear the flag of the one still running. Clearing comes before
        // onEnd so that the callback can start another show.
        if (started) showing_ = false;
        if (onEnd) onEnd(placementId, result);
    });
}

} // namespace platform
