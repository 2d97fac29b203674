// A spin is paid at the stake it was taken at: the result is drawn a spin ahead, so a level-up that
// raises the bet between the draw and the spin must not pay the new stake at the old bet, and a free-spin
// run pays at the stake of the spin that started it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/store/GlobalData.h"
#include "engine/base/Settings.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/LocalGameWebServer.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;

class StageSessionStake : public testing::SessionFixture {
protected:
    StageSessionStake() { engine::Settings::Set("url_base", server_.BaseUrl()); }
    ~StageSessionStake() override {
        session_.reset();
        engine::Settings::Clear("url_base");
    }

    // Symbol 5 on every cell of the first three reels, 3 and 4 on the last two: three of a kind on each
    // of the ten lines, 6 a line, so 6 times the stake.
    static StageSceneData::Grid Lines(const StageSceneData& hub) {
        StageSceneData::Grid g;
        for (std::size_t reel = 0; reel < hub.pReelFirst.size(); ++reel)
            g.emplace_back(hub.pReelFirst[reel].size(), reel < 3 ? 5 : static_cast<int>(reel));
        return g;
    }
    // The same with three scatters in the middle row of the first three reels: free spins start.
    static StageSceneData::Grid Scatters(const StageSceneData& hub) {
        StageSceneData::Grid g = Lines(hub);
        for (std::size_t reel = 0; reel < 3; ++reel) g[reel][g[reel].size() / 2] = 6;
        return g;
    }
    static int Level(const StageSession& s) { return s.Hub()->gData->usr.uInfo.lev; }
    // The window shows the lines as forced (the steering may still draw another result).
    static bool ShowsLines(const SpinReport& r) {
        if (r.window.size() != 5) return false;
        for (std::size_t reel = 0; reel < r.window.size(); ++reel)
            for (int cell : r.window[reel])
                if (cell != (reel < 3 ? 5 : static_cast<int>(reel))) return false;
        return true;
    }
    // The whole way a player takes, so the top bar counts the experience up to the level-ups.
    StageSession& StartInLobby(std::int32_t seed) {
        session_.reset();
        std::filesystem::remove_all(home_);
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        o.seed = seed;
        o.stage = 1300;
        o.viaLobby = true;
        o.newPlayer = true;
        o.clockUtcMs = kDay;
        session_ = std::make_unique<StageSession>(o);
        auto entered = session_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        // No forced free spins: only the scatters the test shows start a run.
        if (StageSceneData* hub = session_->Hub()) {
            hub->forceFs.assign(hub->forceFs.size() + 1, 1 << 30);
            hub->forceFsRange.assign(hub->forceFsRange.size() + 1, 0);
            hub->maxSerialNoFS = 1 << 30;
        }
        return *session_;
    }

    testsupport::LocalGameWebServer server_{"al_en"}; // the package the title names
};

constexpr std::int64_t kLinesPerStake = 6;

// Every spin shows the same lines; the bet doubles at the level-up, and so does the pay.
TEST_F(StageSessionStake, ASpinAfterALevelUpIsPaidAtItsOwnStake) {
    StageSession& s = StartInLobby(5);
    StageSceneData& hub = *s.Hub();
    hub.SetNextResult(Lines(hub));
    ASSERT_TRUE(s.Spin());
    bool raised = false;
    int after = 0;
    for (int k = 0; k < 600 && after < 3; ++k) {
        hub.SetNextResult(Lines(hub));
        const int level = Level(s);
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (Level(s) > level) raised = true;
        else if (raised) ++after;
        if (r->kind != Kind::Normal || !ShowsLines(*r)) continue;
        EXPECT_EQ(r->win, kLinesPerStake * r->stake) << "spin " << k + 1 << " at level " << level;
    }
    ASSERT_TRUE(raised) << "no level-up came";
    EXPECT_GT(hub.betMoney, 10.0f) << "the level-up raised no bet";
}

// The level-up comes on the spin whose scatters start free spins: the run was staked at the old bet.
TEST_F(StageSessionStake, AFreeSpinRunIsPaidAtTheStakeOfTheSpinThatStartedIt) {
    // Where the level-up comes: the same seed and the same results bring it on the same spin.
    int levelUpSpin = -1;
    {
        StageSession& s = StartInLobby(5);
        for (int k = 0; k < 600 && levelUpSpin < 0; ++k) {
            s.Hub()->SetNextResult(Lines(*s.Hub()));
            const int level = Level(s);
            ASSERT_TRUE(s.Spin());
            if (Level(s) > level) levelUpSpin = k;
        }
        ASSERT_GE(levelUpSpin, 1) << "no level-up came";
    }
    StageSession& s = StartInLobby(5);
    StageSceneData& hub = *s.Hub();
    hub.maxFSPer.assign(hub.maxFSPer.size() + 1, 100.0f); // no trigger-rate limit turns the scatters away
    std::int64_t triggerStake = 0;
    int freeSpins = 0;
    std::int64_t paidAfter = -1, stakeAfter = 0;
    for (int k = 0; k < levelUpSpin + 40 && paidAfter < 0; ++k) {
        hub.SetNextResult(k + 1 == levelUpSpin ? Scatters(hub) : Lines(hub));
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Normal && r->fsWon > 0) {
            EXPECT_EQ(k, levelUpSpin) << "the run started on another spin than the level-up's";
            triggerStake = r->stake;
        } else if (r->kind == Kind::Free) {
            ++freeSpins;
            if (ShowsLines(*r)) EXPECT_EQ(r->win, kLinesPerStake * triggerStake) << "free spin " << freeSpins;
        } else if (freeSpins > 0 && ShowsLines(*r)) {
            paidAfter = r->win;
            stakeAfter = r->stake;
        }
    }
    EXPECT_EQ(triggerStake, 10);
    EXPECT_GT(freeSpins, 0);
    ASSERT_GE(paidAfter, 0) << "no paid spin after the run";
    EXPECT_GT(stakeAfter, triggerStake) << "the level-up raised no bet";
    EXPECT_EQ(paidAfter, kLinesPerStake * stakeAfter);
}

} // namespace
} // namespace Tarvo::StageScene_v2
