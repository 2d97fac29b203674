// The simulator's pet parlour in the presented order: the plot's pass comes after the spin's pay and the
// next draw, so the symbol the generator places for the pet is the want it showed before the spin, even
// when that spin met it. And at a player's pace: a pet shows its next want before the next stop, whoever
// starts that spin.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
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

// A pet as each stop finds it, after the plot's pass.
struct PetAtStop {
    bool run = false; // a free spin of a run
    int pet = -1, want = -1, met = 0, level = 0;
    bool finishing = false;
};

// In a run, the free spins after one that met a want (a want of the same level, so the pet plays its
// action, not its growth), and of those the ones whose stop found the next want shown.
struct RunWants {
    int followed = 0;
    int shown = 0;
};

// Watches every stop of `spins` spins made by `spin` (false: the spin failed, which ends the watch).
RunWants WatchRunWants(int spins, const std::function<bool()>& spin) {
    RunWants out;
    const Plot1100* pets = engine::Engine::Get().FindObjectOfType<Plot1100>();
    EXPECT_NE(pets, nullptr);
    if (!pets) return out;
    std::optional<PetAtStop> before, last;
    const auto id = Lib::EventBag::AddListening(Lib::EnumEvent::EvRgPl_Action, [&] {
        const StageScene_v2::StageSceneData* sd = StageScene_v2::StageSceneData::Instance();
        const PetAtStop now{sd && HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_FS),
                            pets->currentPet,
                            pets->currentWant,
                            WantsMet(*pets),
                            pets->growthLevel,
                            pets->finishing};
        const auto metAt = [](const std::optional<PetAtStop>& a, const PetAtStop& b) {
            return a && a->pet >= 0 && a->pet == b.pet && b.met == a->met + 1;
        };
        if (last && now.run && last->run && metAt(before, *last) && before->level == last->level && !last->finishing &&
            now.pet == last->pet) {
            ++out.followed;
            // The next want was up as the reels stopped: it still shows, or the stop met it.
            if (now.want >= 0 || metAt(last, now)) ++out.shown;
        }
        before = last;
        last = now;
    });
    for (int k = 0; k < spins && spin(); ++k) {}
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvRgPl_Action, id);
    return out;
}

// A met want is followed by the next some 107 frames later, within the 124 from a free spin's stop to
// the next one's in play. The run's next free spin is started by the stage, not tapped: on the engine's
// own queue its reels turn for a spin's time all the same, and the pet has that time to ask again.
TEST(SimPetPace, APetShowsItsNextWantBeforeARunsNextFreeSpinStops) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simpetpace"};
    const struct {
        bool played;
        int spins;
    } cases[] = {{true, 20000}, {false, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played ? "played" : "own queue");
        RunWants seen;
        if (c.played) {
            StageScene_v2::StageSession session(testing::PlayedSessionOptions(1100, scratch.path / "play", 2));
            auto entered = session.Enter();
            ASSERT_TRUE(entered) << entered.error();
            seen = WatchRunWants(c.spins, [&] {
                auto r = session.Spin();
                EXPECT_TRUE(r) << r.error();
                return static_cast<bool>(r);
            });
        } else {
            PrepareSim((scratch.path / "sim").string());
            SimOptions o;
            o.dataDir = TARVO_DEFAULT_DATA_DIR;
            o.seed = 2;
            o.stage = 1100;
            o.ownQueue = true;
            SimDriver sim(o);
            auto entered = sim.Enter();
            ASSERT_TRUE(entered) << entered.error();
            ASSERT_TRUE(sim.OnOwnQueue());
            seen = WatchRunWants(c.spins, [&] {
                auto r = sim.Spin();
                EXPECT_TRUE(r) << r.error();
                return static_cast<bool>(r);
            });
            platform::Preferences::SetCurrent(nullptr);
        }
        ASSERT_GE(seen.followed, 5) << "too few wants met inside runs";
        EXPECT_EQ(seen.shown, seen.followed) << "free spins after a met want whose stop found the next one shown";
    }
}

} // namespace
} // namespace Tarvo::Sim
