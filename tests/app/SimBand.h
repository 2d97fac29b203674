#pragma once
// A sample stage's return band: the simulator runs the stage on a few fixed seeds, and each seed's return
// stays inside the band data/README.md states for it, near the other seeds'. A sanitizer build plays a
// short run a seed and checks only that the stage's parts come and nothing runs away.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimRun.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim::testing {

#ifdef TARVO_SIM_SANITIZED
inline constexpr bool kBandSanitized = true;
#else
inline constexpr bool kBandSanitized = false;
#endif

struct Band {
    int stage = 0;
    int roomClass = 0;
    std::int64_t spins = 0;          // paid spins a seed
    std::int64_t sanitizedSpins = 0; // the same in a sanitizer build
    double low = 0, high = 0;        // the band a seed's return stays in
    double spread = -1;              // how far a seed may stray from the others' mean (below 0: not held)
    double runaway = -1;             // a return no run may pass, sanitized or not (below 0: not held)
    std::vector<std::uint64_t> seeds{1, 2, 3};
    int threads = 3;       // a seed and a thread count repeat the figures
    bool ownQueue = false; // the stage's spin cycle on its engine's own queue
};

// The times the stage sent an act in a run.
[[nodiscard]] inline std::int64_t Sent(const SimTally& t, int act) {
    const auto it = t.acts.find(act);
    return it == t.acts.end() ? std::int64_t{0} : it->second;
}

// The threads a band runs on where the machine may have fewer than three cores.
[[nodiscard]] inline int BandThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
}

// Runs the band: `parts` checks one seed's run for the stage's own parts (its games came, its acts were
// settled, which error reports it may send). Every coin the player got must be in the spins' wins.
inline void HoldInBand(const Band& band,
                       const std::function<void(std::uint64_t seed, const SimTally&, const SimRunOptions&)>& parts) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simband" + std::to_string(band.stage)};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : band.seeds) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kBandSanitized ? band.sanitizedSpins : band.spins;
        o.seed = seed;
        o.stage = band.stage;
        o.roomClass = band.roomClass;
        o.threads = band.threads;
        o.ownQueue = band.ownQueue;
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        if (band.runaway > 0) EXPECT_LE(ret, band.runaway) << "seed " << seed;
        parts(seed, t, o);
        if (kBandSanitized) continue;
        EXPECT_GE(ret, band.low) << "seed " << seed;
        EXPECT_LE(ret, band.high) << "seed " << seed;
    }
    platform::Preferences::SetCurrent(nullptr);
    if (kBandSanitized || band.spread < 0 || rtp.size() < 2) return;
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), band.spread)
            << "seed " << band.seeds[i] << " returns " << rtp[i] << ", the others " << others;
    }
}

} // namespace Tarvo::Sim::testing
