// The simulator's pet parlour at a player's pace: a pet shows its next want before the next stop, whoever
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
#include "support/Sanitized.h"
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

// Watches every stop of up to `spins` spins made by `spin` (false: the spin failed, which ends the watch),
// and stops once `enough` followed free spins are seen.
RunWants WatchRunWants(int spins, int enough, const std::function<bool()>& spin) {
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
    for (int k = 0; k < spins && out.followed < enough && spin(); ++k) {}
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvRgPl_Action, id);
    return out;
}

// A met want is followed by the next some 107 frames later, within the 124 from a free spin's stop to
// the next one's in play. The run's next free spin is started by the stage, not tapped: on the engine's
// own queue its reels turn for a spin's time all the same, and the pet has that time to ask again.
TEST(SimPetPace, APetShowsItsNextWantBeforeARunsNextFreeSpinStops) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simpetpace"};
    // Runs meet a want inside them rarely: 20,000 spins see some fifteen. A sanitized build watches the
    // own queue alone, up to the fewest the check asks for.
    constexpr int kFewest = 5;
    const struct {
        bool played;
        int spins;
    } cases[] = {{true, 20000}, {false, 20000}};
    for (const auto& c : cases) {
        if (testsupport::kSanitizedBuild && c.played) continue;
        const int enough = testsupport::kSanitizedBuild ? kFewest : c.spins;
        SCOPED_TRACE(c.played ? "played" : "own queue");
        RunWants seen;
        if (c.played) {
            StageScene_v2::StageSession session(testing::PlayedSessionOptions(1100, scratch.path / "play", 2));
            auto entered = session.Enter();
            ASSERT_TRUE(entered) << entered.error();
            seen = WatchRunWants(c.spins, enough, [&] {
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
            SimDriver sim(o);
            auto entered = sim.Enter();
            ASSERT_TRUE(entered) << entered.error();
            seen = WatchRunWants(c.spins, enough, [&] {
                auto r = sim.Spin();
                EXPECT_TRUE(r) << r.error();
                return static_cast<bool>(r);
            });
            platform::Preferences::SetCurrent(nullptr);
        }
        ASSERT_GE(seen.followed, kFewest) << "too few wants met inside runs";
        EXPECT_EQ(seen.shown, seen.followed) << "free spins after a met want whose stop found the next one shown";
    }
}

} // namespace
} // namespace Tarvo::Sim
