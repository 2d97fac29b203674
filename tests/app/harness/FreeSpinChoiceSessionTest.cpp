// A played session through a scatter's free-spin choice: the player taps an option as the choice opens,
// the run plays that option's spins with its multiplier, and normal spins come back.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "../FreeSpinChoiceStage.h"
#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage1100/Plot1100.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;

constexpr int kPetStage = 1100; // its scatters open a choice of pets; its runs are paid as one total

class FreeSpinChoiceSession : public testing::SessionFixture {
protected:
    // The plain sample made a choice in a copy of the data, or a stage that ships with one.
    StageSession& StartChoice(std::int32_t seed, int stage = ::testsupport::kChoiceStage) {
        const bool shipped = stage != ::testsupport::kChoiceStage;
        if (!shipped) {
            const std::string made = ::testsupport::MakeFreeSpinChoiceData(Data(), stage);
            EXPECT_TRUE(made.empty()) << made;
        }
        StageSessionOptions o;
        o.dataDir = shipped ? std::string(TARVO_DEFAULT_DATA_DIR) : Data().string();
        o.homeDir = home_.string();
        o.seed = seed;
        o.stage = stage;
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

// Whole coins with their thousands grouped, as the result shows them.
std::string Grouped(std::int64_t v) {
    std::string digits = std::to_string(v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// On the pet parlour a run is paid as one total: at its end the pets' plot multiplies the total by the
// chosen pet's multiplier (cut to whole coins), shows the sum, credits it and sets the multiplier back.
TEST_F(FreeSpinChoiceSession, APetRunIsCreditedAsItsTotalTimesTheChosenMultiplier) {
    StageSession& s = StartChoice(11, kPetStage);
    StageSceneData* sd = StageSceneData::Instance();
    ASSERT_NE(sd, nullptr);
    ASSERT_EQ(sd->optFsSelect.size(), 3u) << "the pet parlour offers one pet per option";
    auto* pets = s.Engine().FindObjectOfType<Play::Plot1100>();
    ASSERT_NE(pets, nullptr);
    int runs = 0;
    std::set<int> taken;
    std::int64_t coinsBefore = 0;
    float m = 1;
    bool inRun = false;
    int changed = 0; // runs whose multiplier changed their total
    for (int k = 0; k < 2000 && runs < 3; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind != Kind::Free) {
            coinsBefore = r->coins;
            inRun = false;
            continue;
        }
        if (!std::exchange(inRun, true)) {
            // The run's first spin: the chosen option's multiplier is in force.
            m = sd->multiplier;
            taken.insert(sd->selectedFs);
            EXPECT_FLOAT_EQ(m, sd->optFsSelect.at(static_cast<std::size_t>(sd->selectedFs)).var);
            EXPECT_EQ(r->win, 0) << "a spin of a run paid as one total paid by itself";
        }
        if (!r->fsEnd) continue;
        ++runs;
        const std::int64_t total = pets->fsoldmoney;
        const auto multiplied = static_cast<std::int64_t>(static_cast<double>(m) * static_cast<double>(total));
        EXPECT_EQ(r->fsEnd->total, multiplied) << "run " << runs;
        char mtext[16];
        std::snprintf(mtext, sizeof mtext, "%.1f", static_cast<double>(m));
        EXPECT_EQ(r->fsEnd->formulaText, Grouped(total) + "X" + mtext + "=" + Grouped(multiplied) + " c");
        if (multiplied != total) ++changed;
        EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);
        // The next spin comes after the total was counted in.
        auto next = s.Spin();
        ASSERT_TRUE(next) << next.error();
        EXPECT_EQ(next->coins, coinsBefore + multiplied - next->stake + next->win) << "run " << runs;
        coinsBefore = next->coins;
        inRun = false;
    }
    ASSERT_EQ(runs, 3) << "too few runs ended";
    EXPECT_GE(taken.size(), 2u) << "every run took the same option";
    EXPECT_GE(changed, 1) << "no run's multiplier changed its total";
}

} // namespace
} // namespace Tarvo::StageScene_v2
