#pragma once
// What the kernel's stage info reader and boost operations of both engines work on in an engine-v2 hub:
// the fields this hub keeps under names of its own, the keys only this engine's stage info carries, and
// the few boost rules of its own.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/util/UtilNumber.h"
#include "stage_kernel/boost/StageBoost.h"
#include "stage_kernel/info/StageInfoReader.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

struct StageModelNames {
    using Hub = StageSceneData;
    static constexpr StageKernel::StageInfoKeys kKeys{.nsHitBase = true, .fsSelect = true, .secondPool = true};

    static std::vector<std::vector<int>>& LevGen(Hub& h) { return h.gen_lev; }
    static int& LevGenIdx(Hub& h) { return h.genLevIdx; }
    static std::vector<int>& FsLevGen(Hub& h) { return h.gen_fslev; }
    static int& FsLevGenIdx(Hub& h) { return h.fsGenLevIdx; }
    static IntRowRef& HitBaseRow(Hub& h) { return h.gen_base; }
    static bool& FastSpin(Hub& h) { return h.optFastSpin; }
    static int& FastInterval(Hub& h) { return h.optFastSymbolInterval; }
    // Under a free-spin choice the free-spin tables are the options'.
    static const std::vector<IntGridRef>& FsTablesToCheck(const Hub& h) {
        return h.jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select ? h.genTableFSSelect : h.genTableFS;
    }

    // Analytics.
    static constexpr bool kBonusSpinCount = true;          // the last bonus level also reports its spins
    static constexpr bool kSkipsEmptyFsReport = false;     // the free-spin rate goes out even with no coin
    static constexpr bool kForceSendsStageLine = true;     // a forced "stage2" line goes out without spins
    static constexpr bool kUseBasePastEndTakesLast = true; // a bonus past the use-base list takes its last
    static const std::function<void(const std::string&)>& SendLogSeam(const Hub& h) { return h.reports.sendLog; }
    static const std::vector<int>& UseBase(const Hub&) {
        static const std::vector<int> none;
        return none;
    }

    // Boosts.
    static constexpr bool kClearsUseMarksOnStamp = false;
    static bool& CancelTableOn(Hub& h) { return h.gen_cancel; }
    static void SetBoostStartCount(Hub& h, int count) {
        if (h.reports.setBoostStartCount) h.reports.setBoostStartCount(count);
    }
    static void SendBoostDetail(Hub& h) {
        if (h.reports.sendBoDetail) h.reports.sendBoDetail(true);
    }
    static void LevelBagRefilled(Hub& h) {
        if (h.reports.addLevelBagRefill) h.reports.addLevelBagRefill();
    }
    // The down phase's first mark counts from the normal spins already played in it.
    static int DownMarkCount(const Hub& h) { return h.gData->usr.uLoc.downBoCnt; }
    // The mark of points p at step st, worked out in single precision as the points over the step times it.
    static int MarkAbove(int points, int step) {
        const float p = static_cast<float>(points), st = static_cast<float>(step);
        return Lib::UtilNumber::TruncToInt(std::ceil(p / st * st));
    }
};

using StageInfoReader = StageKernel::StageInfoReader<StageModelNames>;
using StageBoost = StageKernel::StageBoost<StageModelNames>;

} // namespace Tarvo::StageScene_v2
