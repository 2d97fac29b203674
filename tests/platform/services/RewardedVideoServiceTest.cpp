/*
 * Checks the local video service, whose shows end with a scripted result delivered through the
 * queue. Initialize, then a pump, makes it ready; each show then needs its own pump before its
 * callback has run and another video can start. Shows attempted while it is not ready must report
 * Failed.
 */
#include "platform/services/RewardedVideoService.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(RewardedVideoService, ShowEndsWithTheScriptedResultOnThePump) {
    MainThreadQueue q;
    LocalRewardedVideoService ads(q);
    bool initOk = false;
    ads.Initialize("game-1", false, [&](bool ok) { initOk = ok; });
    EXPECT_FALSE(ads.IsInitialized());
    q.Pump();
    EXPECT_TRUE(initOk);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));

    // Scripts one show only; the next finds nothing queued and falls back to Finished.
    ads.QueueResult(ShowResult::Skipped);
    std::vector<ShowResult> results;
    auto record = [&](const std::string& placement, ShowResult r) {
        EXPECT_EQ(placement, "rewardedVideo");
        results.push_back(r);
    };
    ads.Show("rewardedVideo", record);
    EXPECT_FALSE(ads.IsReady("rewardedVideo")); // one video at a time
    q.Pump();
    ads.Show("rewardedVideo", record); // default: watched to the end
    q.Pump();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
    EXPECT_EQ(ads.Shown().size(), 2u);
}

TEST(RewardedVideoService, NotReadyOrNotInitialisedFails) {
    engine::LogCapture capture;
    MainThreadQueue q;
    LocalRewardedVideoService ads(q);
    std::vector<ShowResult> results;
    auto record = [&](const std::string&, ShowResult r) { results.push_back(r); };
    ads.Show("rewardedVideo", record); // before Initialize
    ads.Initialize("game-1", false);
    q.Pump();
    // Initialisation has succeeded by now, so this second failure comes from readiness alone,
    // while the first came from showing too early.
    ads.SetReady(false);
    ads.Show("rewardedVideo", record);
    q.Pump();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Failed}));
    // Failed shows are not recorded as shown, unlike the skipped one in the test above, which
    // counts towards its 2.
    EXPECT_TRUE(ads.Shown().empty());
    ads.SetReady(true);
    EXPECT_TRUE(ads.IsReady("rewardedVideo")); // a failed show leaves nothing running
}

} // namespace
