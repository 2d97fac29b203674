#include "stage_v2/generation/gen/Gen_Std.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EnumStageSceneState;
using Lib::EventBag;
using Lib::UtilEnum;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Gen_Std::Gen_Std(StageSceneData& sd, GenRandom rnd) : sData(sd), draw_(std::move(rnd)), forceRnd_(rnd_.Millisecond()) {
    draw_.pending = &sData.pendingStrips;
    Listen();
}

Gen_Std::~Gen_Std() { Destroy(); }

void Gen_Std::Destroy() { StopListening(); }

void Gen_Std::Init() {
    ReadTableSources();
    SizeBuffers();
    Init_Setting();
    if (UtilEnum::HasState(sData.enumStageState, EnumStageSceneState::Es_FS)) SetFS();
    else SetNS();
    pGenDivFirst_ = sData.genDivFirst;
    pGenSymbolListFirst_ = sData.genSymbolListFirst;
    preStageSceneState = EnumStageSceneState::Es_None;
    Gen_First();
}

void Gen_Std::SizeBuffers() {
    // The reel group may lengthen the strips later.
    StageKernel::GenOptions::SizeModeBuffers(sData, sData.jsonRule_Engine.rule.ns.reel,
                                             sData.jsonRule_Engine.rule.fs.reel);
}

void Gen_Std::BuildMode(ModeSet& set, const RuleItem& item, bool fs) {
    set.Geometry(item, sData.jsonRule_Engine.rule.ns.reel.top); // both modes count from the normal-spin top
    using R = EnumSymbolRole;
    const auto shared = SharedRoleOptions(&Gen_Std::SOpt_ReelPerOne2_SecondEnd);
    StageKernel::BindRoles(
        set, item.gen, fs, shared,
        [&](R m) {
            if (m == R::Jackpot && bindFeatureOptions_) set.firstEnd.push_back(&Gen_Std::SOpt_Jackpot);
        },
        [&](R m) {
            if (!bindFeatureOptions_) return;
            if (m == R::Dist) set.secondEnd.push_back(fs ? &Gen_Std::SOpt_HitDistFS : &Gen_Std::SOpt_HitDistPerOne);
            else if (m == R::ForceHit && !fs) set.secondEnd.push_back(&Gen_Std::SOpt_ForceHit_SecondEnd);
            else if (m == R::ForceAppear && !fs) set.secondEnd.push_back(&Gen_Std::SOpt_ForceAppear_SecondEnd);
        });
}

void Gen_Std::Init_Setting() {
    BuildMode(ns_, sData.jsonRule_Engine.rule.ns, false);
    BuildMode(fs_, sData.jsonRule_Engine.rule.fs, true);
    if (UtilEnum::HasState(sData.enumStageState, EnumStageSceneState::Es_FS) && sData.fsCnt > 0) SetFS();
    else SetNS();
}

void Gen_Std::SwitchTo(Mode m) {
    if (mode_ == m) return;
    (void)sData.ReelSecond(); // the strips that go are drawn whole
    // The outgoing mode's buffers go back to its set, the incoming mode's become the current ones.
    auto park = [this](Mode which) {
        StageKernel::GenOptions::SwapModeBuffers(sData, which == Mode::FS, !shareLockRows_);
    };
    if (mode_ != Mode::None) park(mode_);
    park(m);
    mode_ = m;
}

void Gen_Std::SetNS() {
    SwitchTo(Mode::NS);
    BindMode(ns_, sData.jsonRule_Engine.rule.ns.gen.firstSymbolCnt, sdDivFirstNS_, sdDivSecondNS_,
             sdSymbolListSecondNS_);
}

void Gen_Std::SetFS() {
    SwitchTo(Mode::FS);
    BindMode(fs_, sData.jsonRule_Engine.rule.fs.gen.firstSymbolCnt, sdDivFirstFS_, sdDivSecondFS_,
             sdSymbolListSecondFS_);
}

// The draw works through these pointers, so switching modes switches every table at once.
void Gen_Std::BindMode(const ModeSet& s, const std::vector<IntArray2D>& firstSymbolCnt, const IntRowRef& divFirst,
                       const IntRowRef& divSecond, const IntGridRef& symbolListSecond) {
    bound_.Bind(s, firstSymbolCnt);
    draw_.Bind(divFirst, divSecond, symbolListSecond, sData.currentGenTable);
}

void Gen_Std::EvGn_ChangeData() { TakeChangedData(); }

int Gen_Std::ModelRow() const { return sData.LevelRow(); }

void Gen_Std::EvGn_Gen() {
    const DrawScope draw(*this);
    sData.canceledPay = 0;
    sData.hitcanceled = false;
    sData.regenTryCnt = 0;
    if (!sData.arrReelNextResult.empty()) {
        Gen_First_External();
        sData.arrReelNextResult.clear();
    } else {
        switch (sData.enumGen) {
        case EnumGenState::Es_NS: Gen_First(); break;
        case EnumGenState::Es_BoNS: Gen_Boost(); return;
        case EnumGenState::Es_FS:
        case EnumGenState::Es_BoFS: Gen_FS(); return;
        default: break; // the windows are scored and steered as they are
        }
    }
    Trace();
    if (HasFlag(sData.hitState, EnumStageHitState::Es_RespinHit)) {
        SetSpinCount();
        Gen_Second();
        return;
    }
    Steer();
}

void Gen_Std::SelectDrawMode() {
    if (UtilEnum::HasState(sData.nextState, EnumStageSceneState::Es_FS)) {
        if (preStageSceneState == EnumStageSceneState::Es_None) {
            if (sData.jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock && !shareLockRows_) {
                // Locked reels carry their symbols into the free spins: from now on both modes draw
                // into the normal-spin window.
                SetNS();
                shareLockRows_ = true;
            }
            SetFS();
        }
        preStageSceneState = EnumStageSceneState::Es_FS;
    } else {
        if (preStageSceneState == EnumStageSceneState::Es_FS) SetNS();
        preStageSceneState = EnumStageSceneState::Es_None;
    }
}

int Gen_Std::WindowLength(int reel) const { return StageKernel::GenOptions::WindowLength(sData, reel); }

void Gen_Std::Gen_First() {
    const DrawScope draw(*this);
    SelectDrawMode();
    auto& win = sData.pReelFirst;
    auto& hit = sData.pReelFirstHit;
    const int reels = std::min({pReelCnt_, static_cast<int>(win.size()), static_cast<int>(hit.size())});
    if (pGenFirst_->empty() && draw_.DrawWindowsAtOnce(win, hit, sData.lockedReel, reels, rngNo)) {
        RunFirstEnd();
        return;
    }
    draw_.DrawWindows(
        win, hit, sData.lockedReel, reels, nullptr, [this](int r) { return RNG_First(r); },
        [this](int r, int k, int s) {
            rngNo = s;
            if (!pGenFirst_->empty()) {
                symbolRolePos = -1;
                for (CellOption opt : *pGenFirst_) (this->*opt)(r, k);
            }
        });
    RunFirstEnd();
}

void Gen_Std::RunFirstEnd() {
    symbolRolePos = -1;
    for (EndOption opt : *pGenFirstEnd_) (this->*opt)();
}

int Gen_Std::RNG_First(int rpos) {
    const StageKernel::ReelDraw::Taken t = draw_.First(rpos);
    return t.reached ? t.symbol : UnreachedSymbol(t.held, t.last);
}

int Gen_Std::UnreachedSymbol(int held, int last) const {
    if (held <= -2) return last;
    return std::min(held, last);
}

int Gen_Std::RNG_Second(int rpos) { return draw_.Second(rpos); }

void Gen_Std::Gen_Second() {
    const DrawScope draw(*this);
    auto& strips = sData.pReelSecond;
    const int reels = std::min({pReelCnt_, static_cast<int>(strips.size()), static_cast<int>(sData.pReelFirst.size())});
    draw_.DrawStrips(strips, sData.pReelFirst, sData.pReelSlotCount, reels, !pGenSecond_->empty(), rngNo,
                     [this](int r, int k, int /*s*/) {
                         symbolRolePos = -1;
                         for (CellOption opt : *pGenSecond_) (this->*opt)(r, k);
                     });
    symbolRolePos = -1;
    if (!pGenSecondEnd_->empty()) (void)sData.ReelSecond(); // the end options read the strips
    for (EndOption opt : *pGenSecondEnd_) (this->*opt)();
    KindPass();
}

bool Gen_Std::HasKindPass() const {
    return (genType == EnumActorGen::Gen_Ladder && sData.inStageLevel == 1) || genType == EnumActorGen::Gen_Train;
}

void Gen_Std::KindPass() {
    if (!HasKindPass()) return;
    ReplaceKindSymbol(genType == EnumActorGen::Gen_Ladder ? 12 : Row(wildSymbolId, sData.inStageLevel));
}

bool Gen_Std::SkipSecond() {
    if (!pGenSecond_->empty() || !pGenSecondEnd_->empty() || HasKindPass()) return false;
    const auto& strips = sData.pReelSecond;
    const int reels = std::min({pReelCnt_, static_cast<int>(strips.size()), static_cast<int>(sData.pReelFirst.size())});
    draw_.SkipStrips(sData.pReelFirst, sData.pReelSlotCount, reels);
    return true;
}

void Gen_Std::ReplaceKindSymbol(int to) {
    (void)sData.ReelSecond();
    for (auto* grid : {&sData.pReelFirst, &sData.pReelFirstHit, &sData.pReelSecond})
        for (auto& reel : *grid) std::replace(reel.begin(), reel.end(), 1, to);
}

void Gen_Std::Gen_First_External() {
    SelectDrawMode();
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
        if (U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]) continue;
        auto& w = sData.pReelFirst[U(r)];
        auto& h = sData.pReelFirstHit[U(r)];
        std::fill(w.begin(), w.end(), -1);
        const auto& src = U(r) < sData.arrReelNextResult.size() ? sData.arrReelNextResult[U(r)] : std::vector<int>{};
        for (std::size_t k = 0; k < src.size() && k < w.size(); ++k) {
            w[k] = src[k];
            if (k < h.size()) h[k] = src[k];
        }
    }
}

void Gen_Std::Gen_FS() {
    for (;;) {
        Gen_First();
        Trace();
        const auto h = sData.hitState;
        if (HasFlag(h, EnumStageHitState::Es_ScatterHit) || Pays() || HasFlag(h, EnumStageHitState::Es_BonusHit) ||
            HasFlag(h, EnumStageHitState::Es_JumboHit) || HasFlag(h, EnumStageHitState::Es_RespinHit))
            break;
        if (sData.CheckHitPer(sData.regenTryCnt)) break;
        ++sData.regenTryCnt;
    }
    SetSpinCount();
    Gen_Second();
}

void Gen_Std::Gen_Boost() {
    const int bl = sData.betLevel;
    for (;;) {
        sData.hitcanceled = false;
        Gen_First();
        Trace();
        const auto h = sData.hitState;
        const bool win = HasFlag(h, EnumStageHitState::Es_ScatterHit) || Pays() ||
                         HasFlag(h, EnumStageHitState::Es_BonusHit) || HasFlag(h, EnumStageHitState::Es_JumboHit);
        const bool respin = HasFlag(h, EnumStageHitState::Es_RespinHit);
        const int boCnt = sData.gData ? sData.gData->usr.uExt.boCnt : 0;
        if (boCnt <= Row(sData.minBoCnt, bl)) {
            if (boCnt <= Row(sData.minBoPer, bl)) {
                Gen_CancelHit();
            } else if (win || respin) {
                sData.hitcanceled = true;
                Gen_BaseHit(false);
                Trace();
            }
            break;
        }
        if (win || respin || sData.CheckHitPer(sData.regenTryCnt)) break;
        ++sData.regenTryCnt;
    }
    SetSpinCount();
    Gen_Second();
}

} // namespace Tarvo::StageScene_v2::Play
