#pragma once
// The two engines' stage act handlers under one test: each engine's fixture, with what its handler does
// otherwise stated as a trait, so a case that both engines share is written once and run on both.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "StageActFixture_v1.h"

namespace Tarvo::Lib::testing {

// Engine v2: stage 100.
struct Engine_v2 {
    using Fixture = StageActFixture;
    using Handler = LocalHandler10000_v2;
    using Seam = IStageSceneData_v2;
    static constexpr const char* kName = "v2";
    static constexpr int kSno = 100;
    // A settled spin batch's coins become the live player's (otherwise they stay as the device credited
    // them), with the warning line "11000 coin {0}".
    static constexpr bool kTakesSettledCoins = false;
    // A bet-class change with boost spins left sends the boost detail line.
    static constexpr bool kBetChangeSendsBoostDetail = true;
    // The reports of a stage level-up asked for with the experience at 10000/10000 on level 3.
    // The tuning keys of the stage info this engine's handler reads: the plot's own keys, the bonus's
    // "selMultiple" and "wBigSt"; its "rtFailCoin" in whole coins (halves to the even neighbour).
    static constexpr bool kReadsPlotKeys = true;
    static constexpr bool kReadsSelMultiple = true;
    static constexpr bool kReadsWBigSt = false;
    static constexpr bool kWholeFailCoin = true;
    static std::vector<std::string> StageLevelUpShortReports() {
        const std::string m = "stage level up failed 1. exp 10000/10000, lev 3 to 10000/10000 lev 3";
        return {m, "local msg false : " + m + ", actid 11400"};
    }
    // What the hub shows of a boost run closed by act 11600, then the boost detail line: the fake hub
    // notes the calls in order.
    // The next generation level after a closed boost run settles the open batch (act 11000) itself.
    static constexpr bool kClosedRunSettlesTheBatch = false;
    static std::vector<std::string> ClosedBoostRunCalls() {
        return {"CheckBoostAnalytics", "IncreaseBoostLevel", "SendBoDetail 0"};
    }
};

// Engine v1: stage 500, the wheel stage.
struct Engine_v1 {
    using Fixture = StageActFixture_v1;
    using Handler = LocalHandler10000_v1;
    using Seam = IStageSceneData_v1;
    static constexpr const char* kName = "v1";
    static constexpr int kSno = 500;
    static constexpr bool kTakesSettledCoins = true;
    static constexpr bool kBetChangeSendsBoostDetail = false;
    static constexpr bool kReadsPlotKeys = false;
    static constexpr bool kReadsSelMultiple = false;
    static constexpr bool kReadsWBigSt = true;
    static constexpr bool kWholeFailCoin = false;
    // Reported once, by the failed reply alone.
    static std::vector<std::string> StageLevelUpShortReports() {
        return {"local msg false : stage level up failed. exp 10000/10000, lev 3, actid 11400"};
    }
    // What the hub shows of a boost run closed by act 11600, then the boost detail line: the fake hub
    // notes the calls in order.
    // The next generation level after a closed boost run settles the open batch (act 11000) itself.
    static constexpr bool kClosedRunSettlesTheBatch = false;
    static std::vector<std::string> ClosedBoostRunCalls() {
        return {"CheckBoostAnalytics", "IncreaseBoostLevel", "SendBoDetail 0"};
    }
};

using Engines = ::testing::Types<Engine_v2, Engine_v1>;

// Names each typed case after its engine ("StageRoom/v1.RoomInTakes...").
struct EngineName {
    template <class E>
    static std::string GetName(int) {
        return E::kName;
    }
};

// The typed fixture of a group of cases: the engine's own fixture, with the engine as `Engine`.
template <class E>
class OnEngine : public E::Fixture {
protected:
    using Engine = E;
};

} // namespace Tarvo::Lib::testing
