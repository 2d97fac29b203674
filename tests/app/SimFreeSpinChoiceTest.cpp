// The simulator plays a scatter's free-spin choice as a player does: one option, each alike likely,
// whose count the run plays and whose multiplier the run carries.
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "FreeSpinChoiceStage.h"
#include "app/SimDriver.h"
#include "core/base/FlagWord.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

using StageScene_v2::StageSceneData;

constexpr int kPetStage = 1100; // its scatters open a choice of pets; its runs are paid as one total

class SimFreeSpinChoice : public ::testing::Test {
protected:
    SimFreeSpinChoice() { engine::Log::SetEcho(false); }
    ~SimFreeSpinChoice() override { platform::Preferences::SetCurrent(nullptr); }
    testsupport::ScratchDir scratch_{"tarvo-simchoice"};
};

TEST_F(SimFreeSpinChoice, EachRunPlaysTheCountAndCarriesTheMultiplierOfTheOptionTaken) {
    const auto data = scratch_.path / "data";
    const std::string made = ::testsupport::MakeFreeSpinChoiceData(data);
    ASSERT_TRUE(made.empty()) << made;
    PrepareSim((scratch_.path / "sim").string());
    SimOptions o;
    o.dataDir = data.string();
    o.seed = 4;
    o.stage = ::testsupport::kChoiceStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    StageSceneData* sd = StageSceneData::Instance();
    ASSERT_NE(sd, nullptr);
    ASSERT_EQ(sd->optFsSelect.size(), 3u);

    std::set<int> taken;
    int runs = 0;
    for (int k = 0; k < 40000 && runs < 6; ++k) {
        auto spin = sim.Spin();
        ASSERT_TRUE(spin) << "spin " << k << ": " << spin.error();
        if (spin->fsStarted == 0) continue;
        ++runs;
        const int option = sd->selectedFs;
        ASSERT_GE(option, 0);
        ASSERT_LT(option, 3);
        taken.insert(option);
        EXPECT_EQ(spin->fsStarted, ::testsupport::kChoiceCounts[option]);
        EXPECT_EQ(sd->fsMax, ::testsupport::kChoiceCounts[option]);
        EXPECT_FLOAT_EQ(sd->multiplier, ::testsupport::kChoiceMultipliers[option]);
        // The run plays the option's spins (and what retriggers add), then normal spins come back.
        int expected = spin->fsStarted, played = 0;
        while (played < expected + 1) {
            auto free = sim.Spin();
            ASSERT_TRUE(free) << free.error();
            if (free->kind != SimSpin::Kind::Free) break;
            ++played;
            expected += free->fsAdded;
        }
        EXPECT_EQ(played, expected) << "run " << runs << " with option " << option;
        EXPECT_EQ(sd->selectedFs, option) << "a spin of the run took another option";
    }
    ASSERT_EQ(runs, 6) << "too few runs started";
    EXPECT_GE(taken.size(), 2u) << "every run took the same option";
}

// On the pet parlour the run is paid as one total at its end: the pets' plot multiplies it by the chosen
// pet's multiplier, cut to whole coins, and the simulator pays that product, nothing spin by spin.
TEST_F(SimFreeSpinChoice, APetRunPaysItsTotalTimesTheChosenMultiplier) {
    PrepareSim((scratch_.path / "sim").string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 5;
    o.stage = kPetStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    StageSceneData* sd = StageSceneData::Instance();
    ASSERT_NE(sd, nullptr);
    ASSERT_EQ(sd->optFsSelect.size(), 3u) << "the pet parlour offers one pet per option";
    auto* pets = engine::Engine::Get().FindObjectOfType<StageScene_v2::Play::Plot1100>();
    ASSERT_NE(pets, nullptr);
    std::set<int> taken;
    int runs = 0;
    float m = 1;
    bool inRun = false;
    std::int64_t paidInRun = 0;
    int changed = 0; // runs whose multiplier changed their total
    for (int k = 0; k < 40000 && runs < 6; ++k) {
        auto spin = sim.Spin();
        ASSERT_TRUE(spin) << "spin " << k << ": " << spin.error();
        if (spin->fsStarted > 0) {
            inRun = true;
            paidInRun = 0;
            m = sd->multiplier;
            taken.insert(sd->selectedFs);
            EXPECT_FLOAT_EQ(m, sd->optFsSelect.at(static_cast<std::size_t>(sd->selectedFs)).var);
            continue;
        }
        if (!inRun || spin->kind != SimSpin::Kind::Free) continue;
        if (Lib::HasFlag(sd->enumStageState, StageScene_v2::EnumStageSceneState::Es_FS)) {
            paidInRun += spin->win - spin->plotPay - spin->bonusWin; // a pet game in the run pays as it ends
            continue;
        }
        // The run's last spin: its total, multiplied.
        ++runs;
        inRun = false;
        EXPECT_EQ(paidInRun, 0) << "run " << runs << " paid spin by spin";
        const auto multiplied = static_cast<std::int64_t>(static_cast<double>(m) *
                                                          static_cast<double>(pets->fsoldmoney));
        EXPECT_EQ(spin->win, multiplied) << "run " << runs << " of total " << pets->fsoldmoney;
        if (multiplied != pets->fsoldmoney) ++changed;
        EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);
    }
    ASSERT_EQ(runs, 6) << "too few runs ended";
    EXPECT_GE(taken.size(), 2u) << "every run took the same option";
    EXPECT_GE(changed, 1) << "no run's multiplier changed its total";
}

} // namespace
} // namespace Tarvo::Sim
