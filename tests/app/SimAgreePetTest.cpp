// The simulator agrees with played sessions on the pet parlour: per paid spin, as many pets come onto
// the machine, as many wants are met and as many grown pets join the collection, the pet game starts as
// often and pays as much per game (in the level's coin base); free-spin runs are won as often, and a run
// (its total times the chosen pet's multiplier) pays as much in coins per player level. A new player's
// first cycle runs on its own funding and is left out of both.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimPlotGames.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kPetStage = 1100;
// A sanitizer build is many times slower: it plays smaller samples, held to their own wider interval.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedSpins = 1200;
constexpr int kSimSpins = 12000;
#else
constexpr int kPlayedSpins = 9000;
constexpr int kSimSpins = 100000;
#endif
constexpr double kPetSigmas = 4.0;

using StageScene_v2::Play::Plot1100;
using testing::Tally;

struct PetFigures {
    Tally arrived; // pets that came onto the machine, per paid spin
    Tally met;     // wants met, per paid spin
    Tally grown;   // pets that joined the collection, per paid spin
    Tally games;   // pet games started, per paid spin
    Tally pay;     // per pet game, in the level's coin base
    Tally runs;    // free-spin runs won per paid spin
    Tally runPay;  // per settled run, its multiplied total in coins per player level
    Tally multi;   // per settled run that won, its total over what its spins won
};

// Hears a pet joining the collection by the act that follows every completion (15000, the big bonus's
// money), raised at once, so neither side can lose it to a frame it does not step.
class GrownEar {
public:
    GrownEar() {
        id_ = Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            const Lib::GlobalData* gd = Lib::GlobalData::Instance();
            if (gd && gd->actID == Lib::kActBigBonusSelect) ++grown_;
        });
    }
    ~GrownEar() { Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNet_Send, id_); }
    GrownEar(const GrownEar&) = delete;
    GrownEar& operator=(const GrownEar&) = delete;
    int Take() { return std::exchange(grown_, 0); }

private:
    Lib::EventBag::ListenerId id_{};
    int grown_ = 0;
};

int Needs(const Plot1100& plot, int pet, int levels) {
    int n = 0;
    if (pet < 0 || static_cast<std::size_t>(pet) >= plot.petNeeds.size()) return 0;
    const auto& rows = plot.petNeeds[static_cast<std::size_t>(pet)];
    for (int l = 0; l < levels && static_cast<std::size_t>(l) < rows.size(); ++l)
        for (int c : rows[static_cast<std::size_t>(l)]) n += c;
    return n;
}

// The wants the pet on the machine has had met so far: its finished levels' needs and the current level's
// count (a pet that finished its last level has had them all).
int WantsMet(const Plot1100& plot) {
    if (plot.currentPet < 0) return 0;
    return Needs(plot, plot.currentPet, plot.growthLevel) + plot.currentLevelCount;
}

// One spin as either side plays it: whether it was paid, whether it started the pet game and what that paid,
// whether it won a free-spin run, and the total of a run it settled (-1: none).
struct PetSpin {
    bool paid = false;
    bool game = false;
    std::int64_t gamePay = 0;
    bool runWon = false;
    std::int64_t runTotal = -1;
};

double Level() { return static_cast<double>(Lib::GlobalData::Instance()->usr.uInfo.lev); }

// `spins` spins of `spin`, counted after the first cycle; the pet on the machine is read from the plot.
PetFigures Count(const StageScene_v2::StageSceneData& hub, int spins,
                 const std::function<std::optional<PetSpin>()>& spin) {
    PetFigures out;
    const Plot1100* plot = engine::Engine::Get().FindObjectOfType<Plot1100>();
    EXPECT_NE(plot, nullptr) << "the stage has no pet plot";
    if (!plot) return out;
    GrownEar ear;
    for (int k = 0; k < spins; ++k) {
        const bool first = testing::PlotFirstCycle(hub);
        const double base = testing::PlotGameBase(hub);
        const int petBefore = plot->currentPet;
        const int metBefore = WantsMet(*plot);
        (void)ear.Take();
        const std::optional<PetSpin> r = spin();
        if (!r) break;
        const int grown = ear.Take();
        // No pet arrives and grows through its 48 wants within one spin, nor does one go and the next
        // come: the pet is the one before, a new one, or gone after its last want.
        int met = WantsMet(*plot) - metBefore;
        if (petBefore >= 0 && plot->currentPet < 0) met = Needs(*plot, petBefore, Plot1100::kLevels) - metBefore;
        if (first) continue;
        // A run settles on its last free spin.
        if (r->runTotal >= 0) {
            out.runPay.Add(static_cast<double>(r->runTotal) / Level());
            // The plot keeps what the run's spins won before its multiplier.
            if (plot->fsoldmoney > 0)
                out.multi.Add(static_cast<double>(r->runTotal) / static_cast<double>(plot->fsoldmoney));
        }
        if (!r->paid) continue;
        // No pet arrives and grows through 48 wants within one spin: a pet there now and none before came.
        out.arrived.Add(petBefore < 0 && plot->currentPet >= 0 ? 1 : 0);
        out.met.Add(met);
        out.grown.Add(grown);
        out.games.Add(r->game ? 1 : 0);
        if (r->game) out.pay.Add(static_cast<double>(r->gamePay) / base);
        out.runs.Add(r->runWon ? 1 : 0);
    }
    return out;
}

PetFigures PlayedPets(const std::filesystem::path& home) {
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(kPetStage, home, 3, 28);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return {};
    int k = 0;
    return Count(*session.Hub(), kPlayedSpins, [&]() -> std::optional<PetSpin> {
        auto r = session.Spin();
        ++k;
        EXPECT_TRUE(r) << "spin " << k << ": " << r.error();
        if (!r) return std::nullopt;
        const bool paid = r->kind == StageScene_v2::SpinReport::Kind::Normal;
        return PetSpin{paid, r->bonus.has_value(), r->bonus ? r->bonus->total : 0, paid && r->fsWon > 0,
                       r->fsEnd ? r->fsEnd->total : -1};
    });
}

PetFigures SimulatedPets(const std::filesystem::path& home) {
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    o.stage = kPetStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return {};
    PetFigures out = Count(*sim.Hub(), kSimSpins, [&]() -> std::optional<PetSpin> {
        const std::size_t before = sim.Acts().size();
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) return std::nullopt;
        const auto& acts = sim.Acts();
        const bool settled = std::count(acts.begin() + static_cast<std::ptrdiff_t>(before), acts.end(),
                                        Lib::kActFreeSpinTotal) == 1;
        // The run's settlement names its total, the pet's multiplier applied.
        const std::int64_t total = settled ? static_cast<std::int64_t>(Lib::GlobalData::Instance()->changeCoin) : -1;
        return PetSpin{r->kind == SimSpin::Kind::Normal, r->bonus, r->bonusWin, r->fsStarted > 0, total};
    });
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

// `events` is how often the played sample saw what the figure counts: seen fewer than three times it
// gives no interval to hold the simulator to (a sanitizer build's short sample), and only the simulator's
// figure is checked to be there.
void ExpectAgree(const char* what, const Tally& played, const Tally& simulated, double events) {
    std::printf("%s: played %.5f (%.0f), simulated %.5f (%.0f)\n", what, played.Mean(), played.n, simulated.Mean(),
                simulated.n);
    if (events < 3) {
        EXPECT_GT(simulated.Mean(), 0) << what;
        return;
    }
    testing::ExpectAgrees(what, played, simulated, kPetSigmas);
}

TEST(SimAgree, PetsComeGrowAndPayAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simagree-pet"};
    const PetFigures played = PlayedPets(scratch.path / "play");
    const PetFigures simulated = SimulatedPets(scratch.path / "sim");
    ASSERT_GT(played.arrived.n, 0) << "every played spin fell in the first cycle";
#ifndef TARVO_SIM_SANITIZED
    // A full sample holds every figure: pets, wants and grown pets by the hundred, pet games by the ten.
    ASSERT_GE(played.grown.sum, 50);
    ASSERT_GE(played.pay.n, 10) << "too few played pet games to hold their pay";
#endif
    // The pets are played at all on both sides: a pet comes, its wants are met, the collection fills.
    EXPECT_GT(simulated.arrived.Mean(), 0);
    EXPECT_GT(simulated.met.Mean(), 0);
    EXPECT_GT(simulated.games.Mean(), 0);
    ExpectAgree("pets arrived per paid spin", played.arrived, simulated.arrived, played.arrived.sum);
    ExpectAgree("wants met per paid spin", played.met, simulated.met, played.met.sum);
    ExpectAgree("pets grown per paid spin", played.grown, simulated.grown, played.grown.sum);
    ExpectAgree("pet games per paid spin", played.games, simulated.games, played.games.sum);
    ExpectAgree("pay per pet game", played.pay, simulated.pay, played.pay.n);
    // Both sides won runs and settled them with the chosen pet's multiplier.
    EXPECT_GT(simulated.runs.Mean(), 0);
    EXPECT_GT(simulated.multi.Mean(), 1.0) << "no run's total was multiplied";
    ExpectAgree("free-spin runs per paid spin", played.runs, simulated.runs, played.runs.sum);
    ExpectAgree("pay per free-spin run, in coins per level", played.runPay, simulated.runPay, played.runPay.n);
    ExpectAgree("multiplier of a free-spin run", played.multi, simulated.multi, played.multi.n);
}

} // namespace
} // namespace Tarvo::Sim
