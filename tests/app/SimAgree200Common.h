#pragma once
// What the agreement checks of the ballpark (200) and burger shop (300) count: the acts a plot stage sends
// per paid spin after a new player's first cycle, heard on the bus as they go, in a played session and
// in the simulator alike.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::Sim::testing {

// An act of a kind: its id and, for the acts that carry one, its type.
using ActKind = std::pair<int, int>;

struct ActFigures {
    std::map<std::string, Tally> perSpin; // per paid spin, how many acts of each named kind it sent
    Tally plotPay;                        // per paid spin, the coins the plot credited outside its games
};

// Hears every act sent on the bus while it lives.
class ActEar {
public:
    ActEar() {
        id_ = Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            const Lib::GlobalData* gd = Lib::GlobalData::Instance();
            if (gd) heard_.emplace_back(gd->actID, gd->ty);
        });
    }
    ~ActEar() { Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNet_Send, id_); }
    ActEar(const ActEar&) = delete;
    ActEar& operator=(const ActEar&) = delete;
    std::vector<ActKind> Take() { return std::exchange(heard_, {}); }

private:
    Lib::EventBag::ListenerId id_{};
    std::vector<ActKind> heard_;
};

// The named kinds: an act with type -1 counts whatever its type.
using KindNames = std::vector<std::pair<std::string, ActKind>>;

inline void CountActs(ActFigures& f, const KindNames& names, const std::vector<ActKind>& heard) {
    for (const auto& [name, kind] : names) {
        int n = 0;
        for (const ActKind& a : heard)
            if (a.first == kind.first && (kind.second < 0 || a.second == kind.second)) ++n;
        f.perSpin[name].Add(n);
    }
}

inline ActFigures PlayedActFigures(int stage, const std::filesystem::path& home, std::int32_t seed, int spins,
                                   const KindNames& names) {
    ActFigures out;
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(stage, home, seed, 28);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    ActEar ear;
    for (int k = 0; k < spins; ++k) {
        const bool first = session.Hub()->nStep >= 0;
        (void)ear.Take();
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        if (first || r->kind != StageScene_v2::SpinReport::Kind::Normal) continue;
        CountActs(out, names, ear.Take());
    }
    return out;
}

// The same in the simulator.
inline ActFigures SimulatedActFigures(int stage, const std::filesystem::path& home, std::int32_t seed, int spins,
                                      const KindNames& names) {
    ActFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = seed;
    o.stage = stage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    ActEar ear;
    for (int k = 0; k < spins; ++k) {
        const bool first = sim.Hub()->nStep >= 0;
        (void)ear.Take();
        auto r = sim.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        if (first || r->kind != SimSpin::Kind::Normal) continue;
        CountActs(out, names, ear.Take());
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

// Each named figure of the simulator within `sigmas` standard errors of the played one.
inline void ExpectActsAgree(const ActFigures& played, const ActFigures& simulated, double sigmas) {
    for (const auto& [name, p] : played.perSpin) {
        const auto it = simulated.perSpin.find(name);
        ASSERT_NE(it, simulated.perSpin.end()) << name;
        const Tally& s = it->second;
        // A rare act (the big bonus) may not come at all in the played sample, whose own spread is then
        // nothing: the played mean spreads at least as a count at the simulated rate would.
        const double playedError = p.n > 0 ? std::max(p.StdError(), std::sqrt(s.Mean() / p.n)) : p.StdError();
        const double error = std::hypot(playedError, s.StdError());
        std::printf("%s per paid spin: played %.5f (%.0f spins), simulated %.5f (%.0f)\n", name.c_str(), p.Mean(), p.n,
                    s.Mean(), s.n);
        EXPECT_LE(std::abs(p.Mean() - s.Mean()), sigmas * error + 1e-9)
            << name << " per paid spin: played " << p.Mean() << " (" << p.n << " spins) against simulated " << s.Mean()
            << " (" << s.n << "), standard error " << error;
    }
}

} // namespace Tarvo::Sim::testing
