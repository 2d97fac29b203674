// The sample stage's math over long seeded runs: the urns stay in step with their counts through free
// spins that retrigger on their last spin, and the spin after a run plays to its end.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "engine/base/Log.h"
#include "stage_v2/data/GenTables.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;

class StageSessionMath : public testing::SessionFixture {};

// Every urn of every table: the draws left against the counts that back them.
void ExpectUrnsInStep(const std::vector<IntRowRef>& totals, const std::vector<IntGridRef>& counts,
                      const std::string& which) {
    ASSERT_EQ(totals.size(), counts.size()) << which;
    for (std::size_t t = 0; t < totals.size(); ++t) {
        if (!totals[t] || !counts[t]) continue;
        for (std::size_t r = 0; r < totals[t]->size() && r < counts[t]->size(); ++r)
            EXPECT_TRUE(Urn::Consistent((*totals[t])[r], (*counts[t])[r]))
                << which << " table " << t << " reel " << r << ": " << (*totals[t])[r] << " draws left";
    }
}

// Seed 11 retriggers on the last spin of its first run (spin 78: 4 scatters on free spin 13 of 13). The
// next spin was drawn while the stage had no spins left, from the normal-spin urn with the free-spin
// totals, and the urns drifted out of step until reels showed symbol 0 on every spin.
TEST_F(StageSessionMath, UrnsStayInStepThroughARetriggerOnTheLastFreeSpin) {
    StageSession& s = Start(11);
    engine::LogCapture lines;
    bool lastSpinRetriggered = false;
    int freeSpins = 0;
    for (int k = 0; k < 120; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Free) {
            ++freeSpins;
            if (r->fsAdded > 0 && r->fsLeft == 0) {
                lastSpinRetriggered = true;
                // The spin it added is drawn as a free spin, from the free-spin tables.
                EXPECT_EQ(s.Hub()->enumGen, EnumGenState::Es_FS) << "spin " << k + 1;
                EXPECT_EQ(s.Hub()->currentGenTable, s.Hub()->genTableFS.at(0)) << "spin " << k + 1;
            }
        }
    }
    // Every refill took the total of the table it copied.
    EXPECT_FALSE(lines.Contains(engine::LogType::Warning, "urn out of step"));
    ASSERT_TRUE(lastSpinRetriggered) << "the seed no longer retriggers on a last free spin";
    EXPECT_GE(freeSpins, 20);
    const StageSceneData& hub = *s.Hub();
    ExpectUrnsInStep(hub.genDivFirstByBLev, hub.genSymbolListFirstByBLev, "normal");
    ExpectUrnsInStep(hub.genDivFirstFSByBLev, hub.genSymbolListFirstFSByBLev, "free-spin");
    ExpectUrnsInStep(hub.genDivFirstFSBySelect, hub.genSymbolListFirstFSBySelect, "free-spin option");
}

// The first normal-spin result after a run is drawn while the run's result still shows. Scatters in it
// were taken for a retrigger: the spin took its stake and never ended. They start a new run of 8.
TEST_F(StageSessionMath, ScattersOnTheFirstSpinAfterARunStartANewRun) {
    StageSession& s = Start(3);
    StageSceneData& hub = *s.Hub();
    bool prepared = false;
    std::vector<SpinReport> reports;
    for (int k = 0; k < 120 && !(prepared && reports.back().kind == Kind::Free && reports.back().fsLeft == 7); ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        reports.push_back(*r);
        if (!prepared && r->kind == Kind::Free && r->fsLeft == 1) {
            // The last free spin's result is drawn; the one after it will be this: three scatters in
            // the middle row of the first three reels, a line of symbol 5 above and below them (a
            // paying result is not drawn again).
            StageSceneData::Grid next;
            for (std::size_t reel = 0; reel < hub.pReelFirst.size(); ++reel) {
                std::vector<int> cells(hub.pReelFirst[reel].size(), reel < 3 ? 5 : static_cast<int>(reel));
                if (reel < 3) cells[cells.size() / 2] = 6;
                next.push_back(cells);
            }
            hub.SetNextResult(next);
            // No trigger-rate limit turns the scatters into a tease.
            hub.maxFSPer.assign(hub.maxFSPer.size() + 1, 100.0f);
            prepared = true;
        }
    }
    ASSERT_TRUE(prepared);
    ASSERT_GE(reports.size(), 3u);
    const SpinReport& last = reports[reports.size() - 3];
    const SpinReport& trigger = reports[reports.size() - 2];
    const SpinReport& first = reports.back();
    EXPECT_TRUE(last.fsEnd);

    EXPECT_EQ(trigger.kind, Kind::Normal);
    EXPECT_EQ(trigger.stake, 10);
    EXPECT_EQ(trigger.fsWon, 8);
    EXPECT_EQ(trigger.fsAdded, 0);
    EXPECT_EQ(first.kind, Kind::Free);
    EXPECT_EQ(first.fsMax, 8);
    EXPECT_EQ(first.fsLeft, 7);
    EXPECT_EQ(first.stake, 0);
}

// A stage info document whose tables weigh nothing would give symbol 0 on every cell, a win on every
// line of every spin. The stage does not start, and the player keeps the coins and the records.
TEST_F(StageSessionMath, AStageWhoseTablesWeighNothingDoesNotStart) {
    namespace fs = std::filesystem;
    const fs::path data = home_ / "data";
    fs::create_directories(data / "stage_v2" / "100");
    fs::create_directories(data / "bundles");
    const fs::path shipped(TARVO_DEFAULT_DATA_DIR);
    fs::copy_file(shipped / "game_data.json", data / "game_data.json");
    fs::copy_file(shipped / "bundles" / "stage_100.zip", data / "bundles" / "stage_100.zip");
    std::ifstream in(shipped / "stage_v2" / "100" / "info.json");
    auto doc = nlohmann::ordered_json::parse(in);
    for (auto& table : doc["sData"]["gen_all"]["a"])
        for (auto& reel : table)
            for (auto& weight : reel) weight = 0;
    std::ofstream(data / "stage_v2" / "100" / "info.json") << doc.dump();

    StageSessionOptions o;
    o.dataDir = data.string();
    o.homeDir = (home_ / "home").string();
    o.seed = 5;
    session_ = std::make_unique<StageSession>(o);
    engine::LogCapture lines;
    auto entered = session_->Enter();
    ASSERT_FALSE(entered);
    EXPECT_NE(entered.error().find("info.json: stage info: sData.gen_all[0] reel 0 weighs nothing"), std::string::npos)
        << entered.error();
    EXPECT_EQ(session_->Coins(), 500000);
    EXPECT_EQ(session_->SavedState(), "");
}

} // namespace
} // namespace Tarvo::StageScene_v2
