// The simulator's pet parlour in the presented order: the plot's pass comes after the spin's pay and the
// next draw, so the symbol the generator places for the pet is the want it showed before the spin, even
// when that spin met it.
#include <algorithm>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "app/SimDriver.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

using StageScene_v2::Play::Plot1100;
using StageScene_v2::Play::Plot_Common;

int WantsMet(const Plot1100& p) {
    if (p.currentPet < 0) return 0;
    int n = p.currentLevelCount;
    const auto& rows = p.petNeeds[static_cast<std::size_t>(p.currentPet)];
    for (int l = 0; l < p.growthLevel && static_cast<std::size_t>(l) < rows.size(); ++l)
        for (int c : rows[static_cast<std::size_t>(l)]) n += c;
    return n;
}

class SimPetOrder : public ::testing::TestWithParam<std::int32_t> {
protected:
    SimPetOrder() { engine::Log::SetEcho(false); }
    ~SimPetOrder() override { platform::Preferences::SetCurrent(nullptr); }
    testsupport::ScratchDir scratch_{"tarvo-simpet"};
};

// A placement is due as a shown want's symbol comes up and meets it: the next result still holds that
// symbol on a line, as the draw came before the want was met. Were the pass first, the pet would stand
// between wants at the draw and nothing would be placed.
TEST_P(SimPetOrder, TheSpinThatMeetsAWantStillHasItsSymbolPlacedNext) {
    PrepareSim((scratch_.path / "sim").string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = GetParam();
    o.stage = 1100;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    Plot1100* pets = engine::Engine::Get().FindObjectOfType<Plot1100>();
    ASSERT_NE(pets, nullptr);
    Plot_Common* plot = pets->gameObject()->GetComponent<Plot_Common>();
    ASSERT_NE(plot, nullptr);
    // A pet that shows a want, neither in its first level's start nor on its way out.
    int k = 0;
    for (; k < 3000 && !(pets->currentPet >= 0 && pets->currentWant >= 0 && !pets->finishing); ++k)
        ASSERT_TRUE(sim.Spin());
    ASSERT_LT(k, 3000) << "no pet showed a want";
    const int want = pets->currentWant;
    const int symbol = want + 5;
    // The next draw places the want's symbol: the spin after shows it and meets the want.
    pets->checkCount = pets->totalCheckCount;
    ASSERT_TRUE(sim.Spin());
    ASSERT_EQ(pets->currentWant, want) << "the want was met before its symbol was placed";
    const int metBefore = WantsMet(*pets);
    pets->checkCount = pets->totalCheckCount;
    auto meeting = sim.Spin();
    ASSERT_TRUE(meeting) << meeting.error();
    const auto& hits = plot->plotData[0].collectHits;
    ASSERT_NE(std::find(hits.begin(), hits.end(), symbol), hits.end()) << "the placed symbol was not on a line";
    EXPECT_EQ(WantsMet(*pets), metBefore + 1) << "the shown want was not met";
    // The result drawn as that spin ended was drawn for the want it met.
    auto next = sim.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_NE(std::find(hits.begin(), hits.end(), symbol), hits.end())
        << "the result after the met want holds no placed " << symbol;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimPetOrder, ::testing::Values(1, 2, 5));

} // namespace
} // namespace Tarvo::Sim
