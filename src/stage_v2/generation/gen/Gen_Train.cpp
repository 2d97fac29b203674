#include "stage_v2/generation/gen/Gen_Train.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/base/UtilEnum.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumStageSceneState;
using Lib::UtilEnum;
using H = EnumStageHitState;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Gen_Train::Gen_Train(StageSceneData& sd, GenRandom rnd) : Gen_Std(sd, std::move(rnd)) {
    // The train has no jackpot, distribution or forcing options.
    bindFeatureOptions_ = false;
}

void Gen_Train::Gen_First() {
    RefillUrns();
    Gen_Std::Gen_First();
}

void Gen_Train::Gen_Second() {
    Gen_Std::Gen_Second();
    if (!plot) return;
    const int level = sData.inStageLevel;
    if (level < 0 || U(level) >= plot->symbolId.size()) {
        engine::Log::Warning("train symbol replacement: no plot symbol for in-stage level " + std::to_string(level));
        return;
    }
    ReplaceKindSymbol(plot->symbolId[U(level)]);
}

void Gen_Train::Gen_FsMinHit() { FsMinHit(false); }

void Gen_Train::Gen_MinHit() {
    StageSceneData& sd = sData;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.forceHitSymbols.empty() || lines.empty()) {
        engine::Log::Warning("no minimum hit: the stage has no forced-hit symbols or no paylines");
        return;
    }
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    int s = 0, line = 0;
    {
        EngineRandomScope engineRnd(rnd_);
        s = sd.forceHitSymbols[U(engineRnd.Range(0, static_cast<int>(sd.forceHitSymbols.size())))];
        line = engineRnd.Range(0, static_cast<int>(lines.size()));
    }
    const int reels = std::min({3, ReelCount(), static_cast<int>(sd.pReelFirst.size())});
    for (int r = 0; r < reels; ++r) WriteCell(r, top + lines[U(line)].Item(r), s, true);
}

void Gen_Train::EvGn_Gen() {
    StageSceneData& sd = sData;
    if (!sd.arrReelNextResult.empty()) {
        Gen_First_External();
        sd.arrReelNextResult.clear();
    } else {
        Gen_First();
    }
    Trace();
    auto finish = [this] {
        SetSpinCount();
        Gen_Second();
    };
    if (HasFlag(sd.hitState, H::Es_RespinHit)) {
        finish();
        return;
    }
    sd.hitcanceled = false;
    sd.canceledPay = 0;
    const auto h = sd.hitState;
    const bool scatter = HasFlag(h, H::Es_ScatterHit), bonus = HasFlag(h, H::Es_BonusHit);
    const bool jumbo = HasFlag(h, H::Es_JumboHit), pays = Pays();
    if (!UtilEnum::HasState(sd.enumStageState, EnumStageSceneState::Es_FS)) {
        if (scatter || (bonus && sd.jsonRule_Symbol.bonusId >= 0)) ++sd.fsGenCount;
        ++sd.currentSerialNoFS;
        ++sd.currentSerialNoHit;
        sd.suState.fsForceCnt = sd.currentSerialNoFS;
        if ((pays || jumbo) && sd.currentBaseHit && sd.baseHitCount > 0) ++sd.currentCHitCount;
        const bool bonusCase = bonus && HasFlag(sd.opState, EnumStageOption::Eo_Bonus);
        if (jumbo || HasFlag(h, H::Es_ScatterCurrent) || bonusCase) {
            if (!scatter && !bonusCase) {
                finish();
                return;
            }
        } else if (!scatter) {
            Gen_FreeSpin(3);
            sd.currentSerialNoFS = 0;
            sd.suState.fsForceCnt = 0;
            Trace();
            finish();
            return;
        }
        Gen_FreeSpin(0);
        Trace();
        sd.currentSerialNoFS = 0;
        sd.forceFs2Cnt = 0;
    } else if (!pays && !scatter && !jumbo && sd.fsTotalMoney == 0 && sd.fsMax - sd.fsCnt + 1 == sd.fsForceHitCurrent) {
        Gen_FsMinHit();
        Trace();
    }
    finish();
}

} // namespace Tarvo::StageScene_v2::Play
