#pragma once
// What the kernel's stage info reader and boost operations of both engines work on in an engine-v1 hub:
// the fields this hub keeps under names of its own, the keys only this engine's stage info carries, and
// the few boost rules of its own.

#include <functional>
#include <string>
#include <vector>

#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/store/GlobalData.h"
#include "stage_kernel/boost/StageBoost.h"
#include "stage_kernel/info/StageInfoReader.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

struct StageModelNames {
    using Hub = StageSceneData;
    static constexpr StageKernel::StageInfoKeys kKeys{.hitFlagRows = true,
                                                      .boForceRows = true,
                                                      .boPointsAgain = true,
                                                      .cancelHitOnBlock = true,
                                                      .initPerShrinksPool = true,
                                                      .minBoCntSetsBet = true};

    static StageSceneData::Grid& LevGen(Hub& h) { return h.boostLevGen; }
    static int& LevGenIdx(Hub& h) { return h.boostLevGenIdx; }
    static std::vector<int>& FsLevGen(Hub& h) { return h.fsLevGen; }
    static int& FsLevGenIdx(Hub& h) { return h.fsLevGenIdx; }
    static IntRowRef& HitBaseRow(Hub& h) { return h.nsHitBase; }
    static bool& FastSpin(Hub& h) { return h.isFastSpin; }
    static int& FastInterval(Hub& h) { return h.fastSymbolInterval; }
    static const std::vector<IntGridRef>& FsTablesToCheck(const Hub& h) { return h.genTableFS; }

    // Analytics: the use-base list is the hub's; a bonus past it is not tested.
    static constexpr bool kBonusSpinCount = false;
    static constexpr bool kSkipsEmptyFsReport = true;
    static constexpr bool kForceSendsStageLine = false;
    static constexpr bool kUseBasePastEndTakesLast = false;
    static const std::function<void(const std::string&)>& SendLogSeam(const Hub& h) { return h.seams.sendLog; }
    static const std::vector<int>& UseBase(const Hub& h) { return h.useBase; }

    // Boosts.
    // A room class that already took part in the purchase starts the phase's spent marks afresh.
    static constexpr bool kClearsUseMarksOnStamp = true;
    static bool& CancelTableOn(Hub& h) { return h.gencancel; }
    static void SetBoostStartCount(Hub& h, int count) { h.gData->udpBoData.stBoCnt = count; }
    static void SendBoostDetail(Hub& h) { h.gData->SendBoDetail(true); }
    static void LevelBagRefilled(Hub& h) {
        if (!h.gData->udpCoinData) h.gData->udpCoinData.emplace();
        h.gData->udpCoinData->selDown += 1;
    }
    // The down phase's first mark counts from the boost points, which are gone in that phase.
    static int DownMarkCount(const Hub& h) { return h.gData->usr.uInfo.boPoint; }
    // The least multiple of the step at or above the points.
    static int MarkAbove(int points, int step) {
        const int q = points / step;
        return (q * step < points ? q + 1 : q) * step;
    }
};

using StageInfoReader = StageKernel::StageInfoReader<StageModelNames>;
using StageBoost = StageKernel::StageBoost<StageModelNames>;

} // namespace Tarvo::StageScene
