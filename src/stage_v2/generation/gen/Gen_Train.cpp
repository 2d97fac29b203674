/*
 * Draws the symbol windows and scrolling strips of a slot stage and writes them into the stage
 * data shared with the base generator. EvGn_Gen drives a spin: it draws a window or takes a
 * supplied one, traces it, may change cells according to the hit flags, and builds the strip last.
 * A window changed after tracing is traced again, so the flags describe what will be shown. The
 * per-cell and end options pass the current symbol and their place in the role tables along
 * through rngNo and symbolRolePos.
 */
#include "stage_v2/generation/gen/Gen_Train.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumStageSceneState;
using Lib::UtilEnum;
using H = EnumStageHitState;

namespace {
// A negative index turns into a huge value, so a single `U(i) < size` test rejects both ends:
// U(-1) is larger than any vector's size.
std::size_t U(int i) { return static_cast<std::size_t>(i); }
// A reel whose table can show nothing else would redraw for ever: the redraws stop here.
constexpr int kRedrawLimit = 99;
} // namespace

Gen_Train::Gen_Train(StageSceneData& sd, GenRandom rnd) : Gen_Std(sd, std::move(rnd)) {
    // The train has no jackpot, distribution or forcing options.
    bindFeatureOptions_ = false;
}

// The order matters: tables and buffers must be in place, and the urn references set, before
// Gen_First refills and draws. The counts are picked by the current stage state, whereas
// EvGn_ChangeData goes by the next state.
void Gen_Train::Init() {
    ReadTableSources();
    SizeBuffers();
    Init_Setting();
    const Rule& rule = sData.jsonRule_Engine.rule;
    const bool fs = UtilEnum::HasState(sData.enumStageState, EnumStageSceneState::Es_FS);
    pFirstSymbolCnt_ = fs ? &rule.fs.gen.firstSymbolCnt : &rule.ns.gen.firstSymbolCnt;
    pGenDivFirst_ = sData.genDivFirst;
    pGenSymbolListFirst_ = sData.genSymbolListFirst;
    preStageSceneState = EnumStageSceneState::Es_None;
    Gen_First();
}

void Gen_Train::SetFS() {
    Gen_Std::SetFS();
    // Set after the base call so that the free-spin table stands, whatever table Gen_Std::SetFS
    // chose.
    pGenSymbolListRef_ = sData.fsGenTable;
}

// The sources are read again before the mode is set, so SetFS or SetNS works with the new tables
// rather than the old ones.
void Gen_Train::EvGn_ChangeData() {
    ReadTableSources();
    if (UtilEnum::HasState(sData.nextState, EnumStageSceneState::Es_FS)) SetFS();
    else SetNS();
}

int Gen_Train::UnreachedSymbol(int held, int /*last*/) const { return held; }

void Gen_Train::Gen_First() {
    RefillUrns();
    Gen_Std::Gen_First();
}

void Gen_Train::Gen_Second() {
    Gen_Std::Gen_Second();
    if (!plot) return;
    const int level = sData.inStageLevel;
    // With three entries in symbolId, levels 0 to 2 have a replacement. Level 3 or a negative
    // level only logs a warning, and the strip stays as the base built it.
    if (level < 0 || U(level) >= plot->symbolId.size()) {
        engine::Log::Warning("train symbol replacement: no plot symbol for in-stage level " + std::to_string(level));
        return;
    }
    ReplaceKindSymbol(plot->symbolId[U(level)]);
}

// Each strip ends with the window's own cells, and the cells before them are drawn. With 30 slots
// and a window of 5, cells 0 to 24 are drawn and the window is copied to 25 to 29. A window longer
// than the slot count lengthens the strip to fit, leaving no lead-in.
void Gen_Train::Gen_Second_old() {
    const DrawScope draw(*this);
    auto& strips = sData.ReelSecond();
    const int reels = std::min({pReelCnt_, static_cast<int>(strips.size()), static_cast<int>(sData.pReelFirst.size())});
    for (int r = 0; r < reels; ++r) {
        const auto& w = sData.pReelFirst[U(r)];
        const int wl = static_cast<int>(w.size());
        const int n = std::max(Row(sData.pReelSlotCount, r), wl);
        auto& strip = strips[U(r)];
        if (strip.size() != U(n)) strip.resize(U(n));
        for (int k = 0; k < n - wl; ++k) {
            const int s = RNG_Second(r);
            // The options read the drawn symbol from rngNo and step symbolRolePos themselves, so
            // both are set afresh for each cell. Without the reset to -1, the second cell's
            // options would read role entries meant for later options.
            rngNo = s;
            strip[U(k)] = s;
            symbolRolePos = -1;
            for (CellOption opt : *pGenSecond_) (this->*opt)(r, k);
        }
        std::copy(w.begin(), w.end(), strip.begin() + (n - wl));
    }
    symbolRolePos = -1;
    for (EndOption opt : *pGenSecondEnd_) (this->*opt)();
}

// Takes the present triggers out of the window, then puts `fscount` new ones on different reels. A
// count of 0 therefore only removes. The trigger is the bonus symbol when the stage has one,
// otherwise the scatter, and the position list must come from the same choice.
void Gen_Train::Gen_FreeSpin(int fscount) {
    StageSceneData& sd = sData;
    const int t = sd.jsonRule_Symbol.bonusId >= 0 ? sd.jsonRule_Symbol.bonusId : sd.jsonRule_Symbol.scatterId;
    const auto& positions = sd.jsonRule_Symbol.bonusId >= 0 ? sd.resultBonus : sd.resultScatter;
    const auto& reel = sd.jsonRule_Engine.rule.ns.reel;
    const IntGridRef& lists = mode_ == Mode::FS ? sdSymbolListFirstFS_ : sdSymbolListFirstNS_;
    fsReel.clear();
    const int reels = static_cast<int>(reel.stripSlotCnt.size());
    for (int r = 0; r < reels; ++r)
        if (lists && U(r) < lists->size() &&
            std::find((*lists)[U(r)].begin(), (*lists)[U(r)].end(), t) != (*lists)[U(r)].end())
            fsReel.push_back(r);
    if (fsReel.size() < 3) return;
    // For a count of 2 or less, the last qualifying reel is dropped before the shuffle, so it gets
    // no trigger: with reels 0 to 4 qualifying, the choice is among 0 to 3.
    if (fscount <= 2) fsReel.pop_back();
    engine::SysRandom shuffle(rnd_.Millisecond());
    Lib::UtilList::ShuffleWith(shuffle, fsReel, 0, -1);
    const int top = reel.top;
    for (int r = 0; r < reels && U(r) < positions.size(); ++r) {
        for (int p : positions[U(r)]) {
            int s = RNG_First(r);
            for (int redraws = 0; s == t && redraws < kRedrawLimit; ++redraws) s = RNG_First(r);
            if (s == t) Lib::GlobalData::SendError("while count 100 in Gen_FreeSpin position 1");
            // Positions count from the far end of the visible cells. With top 1 and 3 rows,
            // position 0 is cell 3 and position 2 is cell 1.
            WriteCell(r, top + Row(reel.stripSlotCnt, r) - 1 - p, s, true);
        }
    }
    EngineRandomScope engineRnd(rnd_);
    for (int i = 0; i < fscount && U(i) < fsReel.size(); ++i) {
        const int r = fsReel[U(i)];
        WriteCell(r, top + engineRnd.Range(0, Row(reel.stripSlotCnt, r)), t, true);
    }
}

// Lends the cancel tables to the normal-spin sources for one draw. SetNS runs once after the swap,
// so that the draw uses them, and again after the restore, so that later draws do not. The saved
// references keep the normal tables and urns alive meanwhile. Whatever the mode was before, the
// generator is left in normal-spin mode.
void Gen_Train::Gen_CancelHit() {
    StageSceneData& sd = sData;
    const IntGridRef keepList = sdSymbolListFirstNS_;
    const IntRowRef keepDiv = sdDivFirstNS_;
    const IntGridRef keepTable = sd.currentGenTable;
    const IntRowRef keepUrnDiv = pGenDivFirst_;
    const IntGridRef keepUrn = pGenSymbolListFirst_;
    sdSymbolListFirstNS_ = std::make_shared<std::vector<IntRow>>(sd.arrCancelSymbolListFirst);
    sdDivFirstNS_ = std::make_shared<IntRow>(sd.arrDivCancelHit);
    sd.currentGenTable = std::make_shared<std::vector<IntRow>>(sd.cancelGenTable);
    // An urn of its own, so the active table's urn is not filled with the cancel weights.
    pGenDivFirst_ = std::make_shared<IntRow>(sd.arrDivCancelHit.size(), 0);
    pGenSymbolListFirst_ = std::make_shared<std::vector<IntRow>>(sd.cancelGenTable.size());
    SetNS();
    Gen_First();
    sdSymbolListFirstNS_ = keepList;
    sdDivFirstNS_ = keepDiv;
    sd.currentGenTable = keepTable;
    pGenDivFirst_ = keepUrnDiv;
    pGenSymbolListFirst_ = keepUrn;
    SetNS();
}

// Redraws the current symbol while it already stands earlier on the same reel, counting from the
// start row. With start row 1, cells 1 and 2 holding 4 and 7, and a 7 drawn for cell 3, it redraws
// until neither comes up. After 99 redraws the last symbol is kept.
void Gen_Train::OnePerReel(int rpos, int spos, bool strip, bool fromUrn, bool fromStart, bool toEnd) {
    // Stepped before any return, so that the options after this one still find their own role
    // entries when this one does nothing.
    ++symbolRolePos;
    int s = rngNo;
    if (Value(strip ? pSymbolRoleSecond_ : pSymbolRoleFirst_, s) == -1) return;
    const int st = StripSt(rpos), en = StripEn(rpos);
    if ((fromStart && spos < st) || (toEnd && spos > en)) return;
    const auto& cells = strip ? sData.pReelSecond[U(rpos)] : sData.pReelFirst[U(rpos)];
    auto repeats = [&cells, st, spos](int symbol) {
        for (int c = std::max(st, 0); c < spos && U(c) < cells.size(); ++c)
            if (cells[U(c)] == symbol) return true;
        return false;
    };
    for (int redraws = 0; redraws < kRedrawLimit && repeats(s); ++redraws)
        s = fromUrn ? RNG_First(rpos) : RNG_Second(rpos);
    // Handed on so that the next option for this cell works on the replacement and not on the
    // first draw.
    rngNo = s;
    if (strip) sData.pReelSecond[U(rpos)][U(spos)] = s;
    else WriteCell(rpos, spos, s, false);
}

void Gen_Train::SOpt_ReelPerOne_First(int rpos, int spos) { OnePerReel(rpos, spos, false, true, true, false); }

// Cells before the start row pass the bounds test here but keep their symbol, because the search
// for repeats begins at the start row and finds nothing to compare.
void Gen_Train::SOpt_ReelPerOneMulti_First(int rpos, int spos) { OnePerReel(rpos, spos, false, true, false, true); }

void Gen_Train::SOpt_ReelPerOne_Second(int rpos, int spos) { OnePerReel(rpos, spos, true, false, true, true); }

void Gen_Train::SOpt_ReelPerOneMulti_Second(int rpos, int spos) { OnePerReel(rpos, spos, true, false, false, true); }

// The base method consults the AppearCheck member, so the plot's check is put there for the length
// of the call. Without a plot the member is empty during the call, even if a check had been set,
// and the earlier one comes back afterwards.
void Gen_Train::SOpt_ReelPerOne2_SecondEnd() {
    const CheckDelegate hook = std::move(AppearCheck);
    AppearCheck = plot ? plot->AppearCheck : CheckDelegate{};
    Gen_Std::SOpt_ReelPerOne2_SecondEnd();
    AppearCheck = hook;
}

// For each symbol with a role and a first-draw count on the reel, the outcome depends on whether
// it stands on the previous strip and whether it is allowed. Allowed and standing: the other cells
// lose their repeats. Allowed but absent: it is written to one random row. Standing but not
// allowed: it is redrawn out of the window. Otherwise the reel is untouched.
void Gen_Train::SOpt_ReelPerOne2_FirstEnd() {
    ++symbolRolePos;
    StageSceneData& sd = sData;
    if (!pSymbolRoleFirstEnd_ || U(symbolRolePos) >= pSymbolRoleFirstEnd_->size()) return;
    const auto& row = (*pSymbolRoleFirstEnd_)[U(symbolRolePos)];
    const bool quiet = !Pays() && !HasFlag(sd.hitState, EnumStageHitState::Es_ScatterHit) &&
                       !HasFlag(sd.hitState, EnumStageHitState::Es_BonusHit);
    auto tooMany = [](const char* where) {
        Lib::GlobalData::SendError(where);
        engine::Log::Error("too many while");
    };
    for (int s = 0; s < row.Count(); ++s) {
        if (row.Item(s) <= 0) continue;
        for (int r = 0; r < pReelCnt_ && U(r) < sd.pReelFirst.size(); ++r) {
            if (!pFirstSymbolCnt_ || U(r) >= pFirstSymbolCnt_->size() || (*pFirstSymbolCnt_)[U(r)].Item(s) <= 0)
                continue;
            const int st = std::max(StripSt(r), 0), en = StripEn(r);
            auto& w = sd.pReelFirst[U(r)];
            bool isAppear = false;
            (void)sd.ReelSecond(); // the strip the last spin scrolled
            if (U(r) < sd.pReelSecond.size())
                for (int k = st; k <= en && U(k) < sd.pReelSecond[U(r)].size(); ++k)
                    isAppear = isAppear || sd.pReelSecond[U(r)][U(k)] == s;
            // Any pay, scatter or bonus rules the symbol out, whatever the plot says. Without a
            // plot check, allowed implies isAppear, so the random placement below happens only
            // when a check agrees to an absent symbol.
            const bool allowed = quiet && (plot && plot->AppearCheck ? plot->AppearCheck(isAppear, r) : isAppear);
            if (allowed && isAppear) {
                for (int m = st; m <= en && U(m) < w.size(); ++m) {
                    if (w[U(m)] == s) continue;
                    // Only cells before m are compared, and those are already settled. For 5, 5, 8
                    // the second cell is redrawn until it is not 5, then the third is compared
                    // with both.
                    auto repeats = [&w, st, m](int c) {
                        return std::find(w.begin() + st, w.begin() + m, c) != w.begin() + m;
                    };
                    int c = w[U(m)];
                    for (int redraws = 0; repeats(c); ++redraws) {
                        if (redraws == kRedrawLimit) {
                            tooMany("while count 100 in ReelPerOne2_firstend position 2");
                            break;
                        }
                        c = RNG_First(r);
                    }
                    WriteCell(r, m, c, false);
                }
            } else if (allowed) {
                EngineRandomScope engineRnd(rnd_);
                WriteCell(r, engineRnd.Range(st, en + 1), s, false);
            } else if (isAppear) {
                for (int m = st; m <= en && U(m) < w.size(); ++m) {
                    if (w[U(m)] != s) continue;
                    int c = RNG_First(r);
                    // Counting starts at 1 because the draw above is the first, which makes 99
                    // draws at most.
                    for (int redraws = 1; c == s && redraws < kRedrawLimit; ++redraws) c = RNG_First(r);
                    if (c == s) {
                        tooMany("while count 100 in ReelPerOne2_firstend position 1");
                        continue; // the symbol stays
                    }
                    WriteCell(r, m, c, false);
                    rngNo = c;
                }
            }
        }
    }
}

void Gen_Train::SOpt_AllinOne() {
    // Readiness is only borrowed for the call; the real value is put back for other readers of the
    // stage data.
    const bool ready = sData.genReady;
    sData.genReady = true;
    Gen_Std::SOpt_AllinOne();
    sData.genReady = ready;
}

void Gen_Train::Gen_FsMinHit() { FsMinHit(false); }

void Gen_Train::Gen_MinHit() {
    StageSceneData& sd = sData;
    const auto& lines = sd.jsonRule_Line.lineNS;
    // Both lists are indexed by a random number below their size, so neither may be empty.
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
    // With top 1 and a line of 0, 1, 2, the symbol goes to cells 1, 2 and 3 of reels 0, 1 and 2.
    for (int r = 0; r < reels; ++r) WriteCell(r, top + lines[U(line)].Item(r), s, true);
}

void Gen_Train::EvGn_Gen() {
    StageSceneData& sd = sData;
    if (!sd.arrReelNextResult.empty()) {
        Gen_First_External();
        // A supplied result serves one spin; left in place, it would be used again on the next.
        sd.arrReelNextResult.clear();
    } else {
        Gen_First();
    }
    Trace();
    // Each path ends here exactly once, after the last change to the window, because the strip has
    // to match the final cells.
    auto finish = [this] {
        SetSpinCount();
        Gen_Second();
    };
    // A respin leaves before the counters and the cancel fields are touched, so it does not count
    // as a spin towards the free-spin gap.
    if (HasFlag(sd.hitState, H::Es_RespinHit)) {
        finish();
        return;
    }
    sd.hitcanceled = false;
    sd.canceledPay = 0;
    // Copied after the first trace, so the branches below go by the window as drawn, even once a
    // later trace has changed the flags.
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
