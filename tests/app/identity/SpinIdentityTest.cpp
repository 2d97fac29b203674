#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "app/SimDriver.h"
#include "app/identity/SpinIdentity.h"
#include "core/base/SharedRandom.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Identity {
namespace {

class SpinIdentityTest : public ::testing::Test {
protected:
    SpinIdentityTest() {
        engine::Log::SetEcho(false);
        Sim::PrepareSim((scratch_.path / "sim").string());
    }
    ~SpinIdentityTest() override { platform::Preferences::SetCurrent(nullptr); }

    static IdentityOptions Options(IdentityStage stage, std::int64_t spins, std::int32_t seed = 1) {
        IdentityOptions o;
        o.stage = stage;
        o.spins = spins;
        o.seed = seed;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        return o;
    }

    // Every spin's digest of a run.
    static std::vector<std::uint64_t> Spins(IdentityOptions o) {
        std::vector<std::uint64_t> out;
        o.onSpin = [&out](std::int64_t, std::uint64_t d) { out.push_back(d); };
        auto run = RunIdentity(o);
        EXPECT_TRUE(run) << run.error();
        return out;
    }

    testsupport::ScratchDir scratch_{"tarvo-identity"};
};

// The short seeded runs still draw what they drew when their digests were stored: a faster draw that
// takes one value more or less, or scores one cell differently, fails here.
TEST_F(SpinIdentityTest, ShortSeededRunsKeepTheirStoredDigests) {
    int checked = 0;
    for (const StoredDigest& stored : StoredDigests()) {
        if (stored.spins > 100000) continue; // the long runs are bench/spin_identity's
        auto run = RunIdentity(Options(stored.stage, stored.spins, stored.seed));
        ASSERT_TRUE(run) << StageName(stored.stage) << ": " << run.error();
        EXPECT_EQ(run->spins, stored.spins);
        EXPECT_EQ(run->digest, stored.digest) << StageName(stored.stage) << " over " << stored.spins << " spins";
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

// One draw more before spin 40, one window cell or urn count changed after it, or another seed: the run
// digest changes, and the spin digests part exactly at spin 40.
TEST_F(SpinIdentityTest, OneDrawOrCellDifferentChangesTheDigestFromThatSpin) {
    constexpr std::int64_t kSpins = 80, kAt = 40;
    using Hub = StageScene_v2::StageSceneData;
    struct Disturbance {
        const char* what;
        bool before; // before the spin, or after it before its digest
        void (*apply)(Hub&);
    };
    const Disturbance disturbances[] = {
        {"one draw more", true, [](Hub&) { (void)Lib::SharedRandom().Next(); }},
        {"one window cell", false, [](Hub& sd) { sd.pReelFirst[2][1] ^= 1; }},
        {"one hit-window cell", false, [](Hub& sd) { sd.pReelFirstHit[4][2] ^= 1; }},
        {"one strip cell", false, [](Hub& sd) { sd.ReelSecond()[0][0] ^= 1; }},
        {"one urn count", false, [](Hub& sd) { ++(*sd.genSymbolListFirst)[3][0]; }},
        {"one steering counter", false, [](Hub& sd) { ++sd.currentSerialNoHit; }},
    };
    for (IdentityStage stage : {IdentityStage::Sample, IdentityStage::Lines20, IdentityStage::Ways243}) {
        const auto plain = Spins(Options(stage, kSpins));
        ASSERT_EQ(plain.size(), static_cast<std::size_t>(kSpins));
        EXPECT_EQ(Spins(Options(stage, kSpins)), plain) << StageName(stage) << " repeats for its seed";
        EXPECT_NE(Spins(Options(stage, kSpins, 2)), plain) << StageName(stage) << " on another seed";
        for (const Disturbance& d : disturbances) {
            IdentityOptions o = Options(stage, kSpins);
            auto hook = [&d](std::int64_t k, Hub& sd) {
                if (k == kAt) d.apply(sd);
            };
            if (d.before) o.beforeSpin = hook;
            else o.beforeDigest = hook;
            const auto changed = Spins(o);
            ASSERT_EQ(changed.size(), plain.size());
            const auto parted = std::mismatch(plain.begin(), plain.end(), changed.begin()).first - plain.begin();
            EXPECT_EQ(parted, kAt) << StageName(stage) << ", " << d.what;
        }
    }
}

// The engine-v1 stage repeats its run for its seed and draws another on another seed.
TEST_F(SpinIdentityTest, EngineV1StageRepeatsForItsSeed) {
    const auto plain = Spins(Options(IdentityStage::V1Lines20, 200));
    ASSERT_EQ(plain.size(), 200u);
    EXPECT_EQ(Spins(Options(IdentityStage::V1Lines20, 200)), plain);
    const auto other = Spins(Options(IdentityStage::V1Lines20, 200, 2));
    EXPECT_NE(other, plain);
    EXPECT_NE(other.front(), plain.front()) << "the first spin already draws from the seed";
}

// The engine-v1 sample stages, features and bonus games included, repeat their run for a seed and draw
// another on another seed.
TEST_F(SpinIdentityTest, EngineV1SampleStagesRepeatForTheirSeed) {
    for (IdentityStage stage : {IdentityStage::V1Jackpot, IdentityStage::V1MultiBonus}) {
        const auto plain = Spins(Options(stage, 300));
        ASSERT_EQ(plain.size(), 300u) << StageName(stage);
        EXPECT_EQ(Spins(Options(stage, 300)), plain) << StageName(stage);
        EXPECT_NE(Spins(Options(stage, 300, 2)), plain) << StageName(stage);
    }
}

} // namespace
} // namespace Tarvo::Identity
