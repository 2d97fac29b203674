// A played session through a scatter's free-spin choice: the player taps an option as the choice opens,
// the run plays that option's spins with its multiplier, and normal spins come back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../FreeSpinChoiceStage.h"
#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;

class FreeSpinChoiceSession : public testing::SessionFixture {
protected:
    StageSession& StartChoice(std::int32_t seed) {
        const std::string made = ::testsupport::MakeFreeSpinChoiceData(Data());
        EXPECT_TRUE(made.empty()) << made;
        StageSessionOptions o;
        o.dataDir = Data().string();
        o.homeDir = home_.string();
        o.seed = seed;
        o.stage = ::testsupport::kChoiceStage;
        o.clockUtcMs = kDay;
        session_ = std::make_unique<StageSession>(o);
        auto entered = session_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        return *session_;
    }
    ~FreeSpinChoiceSession() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(Data(), ec);
    }
    // The changed data, beside the player's home folder.
    std::filesystem::path Data() const { return home_.parent_path() / (home_.filename().string() + "-data"); }
};

TEST_F(FreeSpinChoiceSession, ThePlayerTapsAnOptionAndTheRunPlaysItsSpinsWithItsMultiplier) {
    StageSession& s = StartChoice(273);
    StageSceneData* sd = StageSceneData::Instance();
    ASSERT_NE(sd, nullptr);
    ASSERT_EQ(sd->optFsSelect.size(), 3u);
    std::set<int> taken;
    int runs = 0;
    for (int k = 0; k < 600 && runs < 3; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind != Kind::Free) continue;
        // The first free spin of a run: the choice was tapped before it.
        ++runs;
        const int option = sd->selectedFs;
        ASSERT_GE(option, 0);
        ASSERT_LT(option, 3);
        taken.insert(option);
        const int count = sd->fsMax;
        EXPECT_EQ(count, ::testsupport::kChoiceCounts[option]);
        EXPECT_FLOAT_EQ(sd->multiplier, ::testsupport::kChoiceMultipliers[option]);
        int played = 1;
        for (;;) {
            auto next = s.Spin();
            ASSERT_TRUE(next) << "free spin " << played + 1 << " of run " << runs << ": " << next.error();
            if (next->kind != Kind::Free) break;
            ++played;
        }
        EXPECT_EQ(played, count) << "run " << runs << " with option " << option;
    }
    ASSERT_EQ(runs, 3) << "too few runs started";
    EXPECT_GE(taken.size(), 2u) << "every run took the same option";
}

} // namespace
} // namespace Tarvo::StageScene_v2
