#pragma once
// Plot games played through a session and by the simulator, for holding one to the other: each game's
// pay in the level's coin base (the average bet times the player's level) and the games per paid spin.
// A new player's first cycle runs on its own funding and is left out of both.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::Sim::testing {

struct PlotGameFigures {
    Tally pay;   // per game, in the level's coin base
    Tally games; // per paid spin after the first cycle
};

// What a game's money is counted in: it scales with the average bet and the player's level.
inline double PlotGameBase(const StageScene_v2::StageSceneData& sd) {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return static_cast<double>(sd.AvgTotalBet()) * gd->usr.uInfo.lev;
}

inline bool PlotFirstCycle(const StageScene_v2::StageSceneData& sd) { return sd.nStep >= 0; }

// `games` of the stage's plot games tapped through by a session (seed 3).
inline PlotGameFigures PlayedPlotGames(int stage, int games, const std::filesystem::path& home) {
    PlotGameFigures out;
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(stage, home, 3);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    StageScene_v2::StageSceneData* hub = session.Hub();
    for (int k = 0; k < 100 * games && out.pay.n < games; ++k) {
        const bool first = PlotFirstCycle(*hub);
        const double base = PlotGameBase(*hub);
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        if (first) continue;
        if (r->kind == StageScene_v2::SpinReport::Kind::Normal) out.games.Add(r->bonus ? 1 : 0);
        if (r->bonus) out.pay.Add(static_cast<double>(r->bonus->total) / base);
    }
    return out;
}

// `games` of them played by the simulator (seed 3).
inline PlotGameFigures SimulatedPlotGames(int stage, int games, const std::filesystem::path& home) {
    PlotGameFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    o.stage = stage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    for (int k = 0; k < 100 * games && out.pay.n < games; ++k) {
        const bool first = PlotFirstCycle(*sim.Hub());
        const double base = PlotGameBase(*sim.Hub());
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        if (first) continue;
        if (r->kind == SimSpin::Kind::Normal) out.games.Add(r->bonus ? 1 : 0);
        if (r->bonus) out.pay.Add(static_cast<double>(r->bonusWin) / base);
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

} // namespace Tarvo::Sim::testing
