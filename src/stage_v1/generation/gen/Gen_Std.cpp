#include "stage_v1/generation/gen/Gen_Std.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;
using SS = Lib::EnumStageSceneState;
namespace Opt = StageKernel::GenOptions;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Gen_Std::Gen_Std(StageSceneData& sd, GenRandom rnd) : sData(sd), draw_(std::move(rnd)), forceRnd_(rnd_.Millisecond()) {
    Listen();
}

Gen_Std::~Gen_Std() { Destroy(); }

void Gen_Std::Destroy() { StopListening(); }

int Gen_Std::StripSt(int reel) const { return pStripSt_ ? Opt::At(*pStripSt_, reel) : 0; }
int Gen_Std::StripEn(int reel) const { return pStripEn_ ? Opt::At(*pStripEn_, reel) : 0; }

void Gen_Std::Init() {
    ReadTableSources();
    // The buffers the stage info parse allocates, sized here where it has not.
    Opt::SizeModeBuffers(sData, sData.jsonRule_Engine.rule.ns.reel, sData.jsonRule_Engine.rule.fs.reel);
    Init_Setting();
    // The scene's free-spin state picks the first-draw counts even where no free spin is left.
    const auto& rule = sData.jsonRule_Engine.rule;
    pFirstSymbolCnt_ = UtilEnum::HasState(sData.stageSceneState, SS::Es_FS) ? &rule.fs.gen.firstSymbolCnt
                                                                            : &rule.ns.gen.firstSymbolCnt;
    pGenDivFirst_ = sData.genDivFirst;
    pGenSymbolListFirst_ = sData.genSymbolListFirst;
    preStageSceneState = SS::Es_None;
    Gen_First();
}

void Gen_Std::BuildGeometry(ModeSet& set, const RuleItem& item) const {
    set.Geometry(item, sData.jsonRule_Engine.rule.ns.reel.top); // both modes count from the normal-spin top
}

void Gen_Std::BuildChains(ModeSet& set, const RuleItem& item, bool fs) {
    using R = EnumSymbolRole;
    StageKernel::BindRoles(
        set, item.gen, fs, SharedRoleOptions(nullptr),
        [&](R m) {
            if (m == R::Jackpot) set.firstEnd.push_back(&Gen_Std::SOpt_Jackpot);
            else if (m == R::SymbolCnt) set.firstEnd.push_back(&Gen_Std::SOpt_SymbolCnt);
        },
        [&](R m) {
            if (m == R::Dist) set.secondEnd.push_back(fs ? &Gen_Std::SOpt_HitDistFS : &Gen_Std::SOpt_HitDistPerOne);
            else if (m == R::SymbolCnt) set.secondEnd.push_back(&Gen_Std::SOpt_SymbolCnt);
        });
    for (const auto* list : {&item.gen.firstEnd, &item.gen.secondEnd})
        if (std::find(list->begin(), list->end(), R::SymbolCnt) != list->end()) selectedreel.reserve(10);
}

void Gen_Std::Init_Setting() {
    BuildGeometry(ns_, sData.jsonRule_Engine.rule.ns);
    BuildGeometry(fs_, sData.jsonRule_Engine.rule.fs);
    BuildChains(ns_, sData.jsonRule_Engine.rule.ns, false);
    BuildChains(fs_, sData.jsonRule_Engine.rule.fs, true);
    if (UtilEnum::HasState(sData.stageSceneState, SS::Es_FS) && sData.fsCnt > 0) SetFS();
    else SetNS();
}

void Gen_Std::SwitchTo(Mode m) {
    if (mode_ == m) return;
    // The outgoing mode's buffers go back to its set, the incoming mode's become the ones in force.
    if (mode_ != Mode::None) Opt::SwapModeBuffers(sData, mode_ == Mode::FS, true);
    Opt::SwapModeBuffers(sData, m == Mode::FS, true);
    mode_ = m;
}

void Gen_Std::SetNS() {
    SwitchTo(Mode::NS);
    BindMode(ns_, sData.jsonRule_Engine.rule.ns.gen.firstSymbolCnt, sdDivFirstNS_, sdDivSecondNS_,
             sdSymbolListSecondNS_, sdSymbolListFirstNS_, sData.currentGenTable);
}

void Gen_Std::SetFS() {
    SwitchTo(Mode::FS);
    BindMode(fs_, sData.jsonRule_Engine.rule.fs.gen.firstSymbolCnt, sdDivFirstFS_, sdDivSecondFS_,
             sdSymbolListSecondFS_, sdSymbolListFirstFS_, sData.fsGenTable);
}

// The draw works through these pointers, so switching modes switches every table at once.
void Gen_Std::BindMode(const ModeSet& s, const std::vector<IntArray2D>& firstSymbolCnt, const IntRowRef& divFirst,
                       const IntRowRef& divSecond, const IntGridRef& symbolListSecond,
                       const IntGridRef& symbolListFirst, const IntGridRef& genTable) {
    bound_.Bind(s, firstSymbolCnt);
    pSymbolListFirst_ = symbolListFirst;
    draw_.Bind(divFirst, divSecond, symbolListSecond, genTable);
}

void Gen_Std::EvGn_ChangeData() { TakeChangedData(); }

bool Gen_Std::Locked(int reel) const { return Opt::Locked(sData.lockedReel, reel); }

void Gen_Std::WriteCell(int reel, int cell, int symbol, bool strip) {
    Opt::WriteCell(sData, reel, cell, symbol, strip);
}

int Gen_Std::ModelRow() const {
    if (sData.levFirst) return sData.boostIdx;
    return Opt::At(sData.genLookUp, sData.lookupIdx);
}

int Gen_Std::TriggerSymbol() const {
    return sData.jsonRule_Symbol.bonusId >= 0 ? sData.jsonRule_Symbol.bonusId : sData.jsonRule_Symbol.scatterId;
}

const Gen_Std::Grid& Gen_Std::TriggerPositions() const {
    return sData.jsonRule_Symbol.bonusId >= 0 ? sData.resultBonus : sData.resultScatter;
}

void Gen_Std::ReportLoop(const std::string& where) { Lib::GlobalData::SendError("while count 100 in " + where); }

void Gen_Std::SelectDrawMode() {
    if (UtilEnum::HasState(sData.nextState, SS::Es_FS)) {
        if (preStageSceneState == SS::Es_None) {
            SetFS();
            if (sData.jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
                // Locked reels carry their normal-spin window into the free spins.
                auto copy = [](const Grid& from, Grid& to) {
                    for (std::size_t r = 0; r < from.size() && r < to.size(); ++r)
                        std::copy_n(from[r].begin(), std::min(from[r].size(), to[r].size()), to[r].begin());
                };
                copy(sData.arrReelFirstNS, sData.pReelFirst);
                copy(sData.arrReelFirstHitNS, sData.pReelFirstHit);
            }
        }
        preStageSceneState = SS::Es_FS;
    } else {
        if (preStageSceneState == SS::Es_FS) SetNS();
        preStageSceneState = SS::Es_None;
    }
}

void Gen_Std::Gen_First() {
    const StageKernel::ReelDraw::Scope scope(draw_);
    SelectDrawMode();
    DrawFromFullUrns(UtilEnum::HasState(sData.nextState, SS::Es_Respin));
    RunFirstEnd();
}

void Gen_Std::DrawFromFullUrns(bool held) {
    auto& win = sData.pReelFirst;
    auto& hit = sData.pReelFirstHit;
    const int reels = std::min({pReelCnt_, static_cast<int>(win.size()), static_cast<int>(hit.size())});
    // Without cell options or held cells the refill goes with the draw; the urns are full either way.
    if (!held && pGenFirst_->empty()) {
        if (!draw_.DrawWindowsAtOnce(win, hit, sData.lockedReel, reels, rngNo, true)) DrawCellByCell(false, reels);
        return;
    }
    draw_.RefillUrns();
    DrawCellByCell(held, reels);
}

void Gen_Std::DrawCellByCell(bool held, int reels) {
    auto& win = sData.pReelFirst;
    auto& hit = sData.pReelFirstHit;
    draw_.DrawWindows(
        win, hit, sData.lockedReel, reels, held ? &sData.arrReelFixed : nullptr, [this](int r) { return RNG_First(r); },
        [this](int r, int k, int s) {
            rngNo = s;
            if (pGenFirst_->empty()) return;
            symbolRolePos = -1;
            for (CellOption opt : *pGenFirst_) (this->*opt)(r, k);
        });
}

void Gen_Std::RunFirstEnd() {
    symbolRolePos = -1;
    for (EndOption opt : *pGenFirstEnd_) (this->*opt)();
}

int Gen_Std::RNG_First(int rpos) {
    const StageKernel::ReelDraw::Taken t = draw_.First(rpos);
    return t.reached ? t.symbol : Unreached(t.held, t.last);
}

bool Gen_Std::OneCellReels() const {
    const auto& cells = sData.jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](int n) { return n == 1; });
}

bool Gen_Std::NineOneCellReels() const { return sData.gameId == 400 && pReelCnt_ >= 9 && OneCellReels(); }

int Gen_Std::Unreached(int held, int last) const { return std::min(held, last); }

int Gen_Std::RNG_Second(int rpos) {
    CheckStripList(rpos);
    return draw_.Second(rpos);
}

void Gen_Std::CheckStripList(int r) {
    // A strip list the draw cannot divide by gives symbol 0; each reel says so once.
    if (r < 0 || (U(r) < stripReported_.size() && stripReported_[U(r)])) return;
    const auto& div = draw_.pDivSecond;
    const auto& lists = draw_.pSymbolListSecond;
    const int d = div && U(r) < div->size() ? (*div)[U(r)] : 0;
    const int n = lists && U(r) < lists->size() ? static_cast<int>((*lists)[U(r)].size()) : 0;
    if (std::min(d, n) > 0) return;
    if (stripReported_.size() <= U(r)) stripReported_.resize(U(r) + 1, false);
    stripReported_[U(r)] = true;
    Lib::GlobalData::SendError("strip draw of reel " + std::to_string(r) + " has no entries (total " +
                               std::to_string(d) + ", list " + std::to_string(n) + "), symbol 0 used");
}

void Gen_Std::Gen_Second() {
    const StageKernel::ReelDraw::Scope scope(draw_);
    for (int r = 0; r < pReelCnt_; ++r)
        if (Opt::At(sData.pReelSlotCount, r) > Opt::WindowLength(sData, r)) CheckStripList(r);
    auto& strips = sData.pReelSecond;
    const int reels = std::min({pReelCnt_, static_cast<int>(strips.size()), static_cast<int>(sData.pReelFirst.size())});
    draw_.DrawStrips(strips, sData.pReelFirst, sData.pReelSlotCount, reels, !pGenSecond_->empty(), rngNo,
                     [this](int r, int k, int /*s*/) {
                         symbolRolePos = -1;
                         for (CellOption opt : *pGenSecond_) (this->*opt)(r, k);
                     });
    symbolRolePos = -1;
    for (EndOption opt : *pGenSecondEnd_) (this->*opt)();
}

void Gen_Std::Gen_Second_old() {
    const StageKernel::ReelDraw::Scope scope(draw_);
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelSecond.size() && U(r) < sData.pReelFirst.size(); ++r) {
        const int wl = Opt::WindowLength(sData, r);
        const int n = std::max(Opt::At(sData.pReelSlotCount, r), wl);
        auto& strip = sData.pReelSecond[U(r)];
        if (strip.size() != U(n)) strip.resize(U(n));
        for (int k = 0; k < n - wl; ++k) {
            rngNo = RNG_Second(r);
            strip[U(k)] = rngNo;
            symbolRolePos = -1;
            for (CellOption opt : *pGenSecond_) (this->*opt)(r, k);
        }
        Opt::CopyWindowToStrip(sData, r);
    }
    for (EndOption opt : *pGenSecondEnd_) (this->*opt)();
}

void Gen_Std::Gen_First_External() {
    SelectDrawMode();
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
        if (Locked(r)) continue;
        auto& w = sData.pReelFirst[U(r)];
        auto& h = sData.pReelFirstHit[U(r)];
        std::fill(w.begin(), w.end(), -1);
        const std::vector<int> none;
        const auto& fixed = U(r) < sData.arrReelFixed.size() ? sData.arrReelFixed[U(r)] : none;
        const auto& next = U(r) < sData.arrReelNextResult.size() ? sData.arrReelNextResult[U(r)] : none;
        for (std::size_t k = 0; k < w.size(); ++k) {
            if (k < fixed.size() && fixed[k] != -1) w[k] = fixed[k];
            if (w[k] == -1 && k < next.size()) w[k] = next[k];
            if (k < h.size()) h[k] = w[k];
        }
    }
}

bool Gen_Std::ContainsSlot(const std::vector<int>& lines, int reel, int row) const {
    const auto& table = sData.jsonRule_Line.lineNS;
    const int top = sData.jsonRule_Engine.rule.ns.reel.top;
    for (int l : lines)
        if (l >= 0 && U(l) < table.size() && top + table[U(l)].Item(reel) == row) return true;
    return false;
}

} // namespace Tarvo::StageScene::Play
