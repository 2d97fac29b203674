#include "stage_v1/generation/gen/Gen_Train.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;
using H = EnumStageHitState;
using SS = Lib::EnumStageSceneState;
namespace Opt = StageKernel::GenOptions;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
} // namespace

Gen_Train::Gen_Train(StageSceneData& sd, GenRandom rnd) : Gen_Std(sd, std::move(rnd)) {}

int Gen_Train::Unreached(int held, int /*last*/) const { return held; }

int Gen_Train::ModelRow() const { return Opt::At(sData.genLookUp, sData.lookupIdx); }

void Gen_Train::Init_Setting() {
    BuildGeometry(ns_, sData.jsonRule_Engine.rule.ns);
    BuildGeometry(fs_, sData.jsonRule_Engine.rule.fs);
    // The guest and group options are the train's own; the jackpot, dist and quota roles bind nothing.
    auto options = SharedRoleOptions(nullptr);
    options.allinOne = static_cast<EndOption>(&Gen_Train::SOpt_AllinOne);
    options.reelPerOne2First = static_cast<EndOption>(&Gen_Train::SOpt_ReelPerOne2_FirstEnd);
    options.reelPerOne2Second = static_cast<EndOption>(&Gen_Train::SOpt_ReelPerOne2_SecondEnd);
    auto none = [](EnumSymbolRole) {};
    StageKernel::BindRoles(ns_, sData.jsonRule_Engine.rule.ns.gen, false, options, none, none);
    StageKernel::BindRoles(fs_, sData.jsonRule_Engine.rule.fs.gen, true, options, none, none);
    if (UtilEnum::HasState(sData.stageSceneState, SS::Es_FS) && sData.fsCnt > 0) SetFS();
    else SetNS();
}

void Gen_Train::EvGn_ChangeData() {
    ReadTableSources();
    if (UtilEnum::HasState(sData.nextState, SS::Es_FS)) SetFS();
    else SetNS();
}

void Gen_Train::Gen_First() {
    const StageKernel::ReelDraw::Scope scope(draw_);
    SelectDrawMode();
    DrawFromFullUrns(false);
    RunFirstEnd();
}

void Gen_Train::Gen_Second() {
    Gen_Std::Gen_Second();
    // Without a plot there is no train to show: symbol 1 stays.
    if (!plot || inStageLevel < 0 || U(inStageLevel) >= plot->symbolId.size()) return;
    const int train = plot->symbolId[U(inStageLevel)];
    for (auto* grid : {&sData.pReelFirst, &sData.pReelFirstHit, &sData.pReelSecond})
        for (auto& reel : *grid) std::replace(reel.begin(), reel.end(), 1, train);
}

void Gen_Train::Gen_First_External() {
    SelectDrawMode();
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
        if (Locked(r)) continue;
        auto& w = sData.pReelFirst[U(r)];
        auto& h = sData.pReelFirstHit[U(r)];
        const std::vector<int> none;
        const auto& next = U(r) < sData.arrReelNextResult.size() ? sData.arrReelNextResult[U(r)] : none;
        for (std::size_t k = 0; k < w.size(); ++k) {
            w[k] = k < next.size() ? next[k] : -1;
            if (k < h.size()) h[k] = w[k];
        }
    }
}

bool Gen_Train::GuestAllowed(bool shown, int reel) const {
    const bool quiet = !Pays() && !HasFlag(sData.hitState, H::Es_ScatterHit) &&
                       !HasFlag(sData.hitState, H::Es_BonusHit);
    if (!quiet) return false;
    if (!plot) return shown;
    return plot->AppearCheck ? plot->AppearCheck(shown, reel) : shown;
}

void Gen_Train::SpreadColumn(int reel, int keep, const char* where, bool withLog) {
    auto& w = sData.pReelFirst[U(reel)];
    const int st = StripSt(reel), en = StripEn(reel);
    for (int m = st; m <= en && U(m) < w.size(); ++m) {
        if (w[U(m)] == keep) continue;
        bool overLimit = false;
        const int c = Opt::OnePerColumn(
            w, st, m, w[U(m)], [&] { return RNG_First(reel); }, overLimit);
        if (overLimit) {
            ReportLoop(where);
            if (withLog) engine::Log::Error("too many while");
        }
        WriteCell(reel, m, c, true);
    }
}

void Gen_Train::SOpt_ReelPerOne2_FirstEnd() {
    ++symbolRolePos;
    const IntArray2D* row = Opt::RowAt(pSymbolRoleFirstEnd_, symbolRolePos);
    if (!row) return;
    for (int g = 0; g < row->Count(); ++g) {
        if (row->Item(g) < 1) continue;
        for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
            if (!pFirstSymbolCnt_ || U(r) >= pFirstSymbolCnt_->size() || (*pFirstSymbolCnt_)[U(r)].Item(g) < 1)
                continue;
            const int st = StripSt(r), en = StripEn(r);
            const auto& strip = U(r) < sData.pReelSecond.size() ? sData.pReelSecond[U(r)] : std::vector<int>{};
            const bool shown = Opt::Shows(strip, st, en, g);
            const bool allowed = GuestAllowed(shown, r);
            if (allowed && shown) {
                SpreadColumn(r, g, "ReelPerOne2_firstend position 2", true);
            } else if (allowed) {
                WriteCell(r, rnd_.Engine().Range(st, en + 1), g, false);
            } else if (shown) {
                for (int m = st; m <= en && U(m) < sData.pReelFirst[U(r)].size(); ++m) {
                    int s = g;
                    if (!DrawUntil(
                            s, [&] { return RNG_First(r); }, [g](int v) { return v != g; })) {
                        ReportLoop("ReelPerOne2_firstend position 1");
                        engine::Log::Error("too many while");
                    }
                    rngNo = s;
                    WriteCell(r, m, s, false);
                }
            }
        }
    }
}

void Gen_Train::SOpt_ReelPerOne2_SecondEnd() {
    ++symbolRolePos;
    StageSceneData& sd = sData;
    const IntArray2D* row = Opt::RowAt(pSymbolRoleSecondEnd_, symbolRolePos);
    const auto& sym = sd.jsonRule_Symbol;
    for (int g = 0; row && g < row->Count(); ++g) {
        if (row->Item(g) < 1) continue;
        for (int r = 0; r < pReelCnt_ && U(r) < sd.pReelFirstHit.size(); ++r) {
            if (!pFirstSymbolCnt_ || U(r) >= pFirstSymbolCnt_->size() || (*pFirstSymbolCnt_)[U(r)].Item(g) < 1)
                continue;
            const int st = StripSt(r), en = StripEn(r);
            const bool shown = Opt::Shows(sd.pReelFirstHit[U(r)], st, en, g);
            const bool allowed = GuestAllowed(shown, r);
            if (allowed && shown) {
                SpreadColumn(r, g, "ReelPerOne2_secondend position 1", false);
            } else if (allowed) {
                WriteCell(r, rnd_.Engine().Range(st, en + 1), g, true);
            } else if (shown) {
                bool changed = false;
                for (int m = st; m <= en && U(m) < sd.pReelFirstHit[U(r)].size(); ++m) {
                    if (sd.pReelFirstHit[U(r)][U(m)] != g) continue;
                    int s = g;
                    if (!DrawUntil(
                            s, [&] { return RNG_First(r); },
                            [&](int v) { return v != g && v != sym.scatterId && !Contains(sym.wildId, v); }))
                        ReportLoop("ReelPerOne2_secondend position 2");
                    WriteCell(r, m, s, true);
                    changed = true;
                }
                if (changed) Trace(); // the evaluator scores the changed window
            }
        }
    }
    Hit::SetResultHitArray(sd);
    for (auto& [id, lists] : sd.resultCollect) Hit::CheckHitCount(sd, lists, sd.pResultSymbol, id, 0, 0);
}

void Gen_Train::EvGn_Gen() {
    const StageKernel::ReelDraw::Scope scope(draw_);
    StageSceneData& sd = sData;
    auto finish = [this] {
        SetSpinCount();
        Gen_Second();
    };
    if (!sd.arrReelNextResult.empty()) {
        Gen_First_External();
        sd.arrReelNextResult.clear();
    } else {
        Gen_First();
    }
    Trace();
    if (HasFlag(sd.hitState, H::Es_RespinHit)) {
        finish();
        return;
    }
    sd.hitcanceled = false;
    sd.canceledPay = 0;
    const bool w = Pays();
    const bool a = HasFlag(sd.hitState, H::Es_ScatterHit);
    const bool b = HasFlag(sd.hitState, H::Es_BonusHit);
    const bool j = HasFlag(sd.hitState, H::Es_JumboHit);
    if (UtilEnum::HasState(sd.stageSceneState, SS::Es_FS)) {
        if (!w && !a && !j && sd.fsTotalMoney == 0 && sd.fsMax - sd.fsCnt + 1 == sd.fsForceHitCurrent) {
            Gen_FsMinHit();
            Trace();
        }
        finish();
        return;
    }
    if (a || (b && sd.jsonRule_Symbol.bonusId >= 0)) ++sd.fsGenCount;
    ++sd.currentSerialNoFS;
    ++sd.currentSerialNoHit;
    sd.suState.fsForceCnt = sd.currentSerialNoFS;
    if ((w || j) && sd.cancelHitCount >= 1) ++sd.currentCHitCount;
    // Not a number while no spin and no trigger is counted: then a trigger neither stands over the cap
    // nor is forced under it.
    const float rate = static_cast<float>(sd.fsGenCount) / static_cast<float>(sd.totalSpinCount);
    const int row = ModelRow();
    const float cap = row >= 0 && U(row) < sd.maxFSPer.size() ? sd.maxFSPer[U(row)] : 0.0f;
    auto cancelTrigger = [this, &sd] {
        Gen_FreeSpin(0);
        Trace();
        sd.currentSerialNoFS = 0;
        sd.forceFs2Cnt = 0;
    };
    const bool x = b && HasFlag(sd.opState, EnumStageOption::Eo_Bonus);
    if (j || HasFlag(sd.hitState, H::Es_ScatterCurrent) || x) {
        if ((a || x) && rate >= cap) cancelTrigger();
        finish();
        return;
    }
    if (a) {
        if (rate >= cap) {
            cancelTrigger();
            finish();
            return;
        }
        sd.currentSerialNoFS = 0;
        sd.forceFs2Cnt = 0;
    } else {
        if (rate < cap) {
            Gen_FreeSpin(3);
            sd.currentSerialNoFS = 0;
            sd.suState.fsForceCnt = 0;
            Trace();
            finish();
            return;
        }
        --sd.currentSerialNoFS; // the run does not grow while the rate is at the cap
        sd.suState.fsForceCnt = sd.currentSerialNoFS;
        if (!w && !b) {
            finish();
            return;
        }
    }
    // The losing run is compared before it restarts, so a minimum hit is forced when it is due.
    const bool minHitDue = sd.currentSerialNoHit > sd.maxSerialNoHit;
    sd.currentSerialNoHit = 0;
    if (!w) {
        if (minHitDue) {
            Gen_MinHit();
            Trace();
        } else if (!a && !HasFlag(sd.hitState, H::Es_ScatterCurrent)) {
            EngineRandomScope engineRnd(rnd_);
            if (sd.forceFs2Cnt < sd.forceFs2Max) {
                Gen_FreeSpin(2);
                ++sd.forceFs2Cnt;
                Trace();
            }
        }
        finish();
        return;
    }
    const auto& conf = sd.currentCancelHit;
    if (sd.cancelHitCount >= 1 && sd.currentCHitCount >= sd.cancelHitCount && conf.op >= 1) {
        const std::int64_t jp = HasFlag(sd.hitState, H::Es_RespinHit) || !sd.gData ? std::int64_t{0}
                                                                                   : sd.gData->jackpotWinMoney;
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
        const std::int64_t total = sd.TotalPay();
        const float level = sd.gData ? static_cast<float>(sd.gData->usr.uInfo.lev) : 0.0f;
        const float betRate = sd.gData ? static_cast<float>(sd.gData->currentBetRate) : 0.0f;
        const float f = std::trunc(
            Lib::UtilMath::Divide(Lib::UtilMath::Divide(static_cast<float>(jp + total), level, 0.0f), betRate, 0.0f));
        sd.cancelSave = static_cast<int>(std::trunc(conf.tbmFill * f));
        sd.canceledPay = static_cast<int>(f) - sd.cancelSave;
        Gen_CancelHit();
        sd.currentCHitCount = 0;
        Trace();
    }
    finish();
}

void Gen_Train::Gen_FreeSpin(int fscount) { (void)PlaceTriggers(fscount, false, true); }

void Gen_Train::Gen_MinHit() {
    StageSceneData& sd = sData;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.forceHitSymbols.empty() || lines.empty()) return;
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    EngineRandomScope engineRnd(rnd_);
    const int f = sd.forceHitSymbols[U(engineRnd.Range(0, static_cast<int>(sd.forceHitSymbols.size())))];
    const auto& line = lines[U(engineRnd.Range(0, static_cast<int>(lines.size())))];
    for (int r = 0; r < 3; ++r) WriteCell(r, top + line.Item(r), f, true);
}

void Gen_Train::Gen_CancelHit() {
    StageSceneData& sd = sData;
    const IntGridRef lists = sdSymbolListFirstNS_;
    const IntRowRef div = sdDivFirstNS_;
    const IntGridRef table = sd.currentGenTable;
    sdSymbolListFirstNS_ = std::make_shared<std::vector<StageKernel::IntRow>>(sd.arrCancelSymbolListFirst);
    sdDivFirstNS_ = std::make_shared<StageKernel::IntRow>(sd.arrDivCancelHit);
    sd.currentGenTable = std::make_shared<std::vector<StageKernel::IntRow>>(sd.cancelGenTable);
    SetNS();
    Gen_First();
    sdSymbolListFirstNS_ = lists;
    sdDivFirstNS_ = div;
    sd.currentGenTable = table;
    SetNS();
}

void Gen_Train::Gen_FsMinHit() {
    StageSceneData& sd = sData;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.fsForceHitSymbol.empty() || lines.empty()) return;
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    EngineRandomScope engineRnd(rnd_);
    const int f = sd.fsForceHitSymbol[U(engineRnd.Range(0, static_cast<int>(sd.fsForceHitSymbol.size())))];
    for (int n = 0; n < sd.fsForceHitLine; ++n) {
        const auto& line = lines[U(engineRnd.Range(0, static_cast<int>(lines.size())))];
        if (NineOneCellReels()) {
            // The lines list reel numbers: the first three unlocked ones get the symbol in their one cell.
            int placed = 0;
            for (int k = 0; k < line.Count() && placed < 3; ++k) {
                if (Locked(line.Item(k))) continue;
                WriteCell(line.Item(k), top, f, true);
                ++placed;
            }
        } else {
            for (int r = 0; r < 3; ++r) WriteCell(r, top + line.Item(r), f, true);
        }
    }
}

} // namespace Tarvo::StageScene::Play
