// The feature options of the generator: the jackpot symbols of a ten-reel jackpot machine, per-one
// symbols whose appearance a plot decides, and symbols a plot asks to force onto the result.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
constexpr int kRedrawLimit = 99;
} // namespace

bool Gen_Std::ShowsInVisibleRows(int reel, int symbol) const {
    if (U(reel) >= sData.pReelFirstHit.size()) return false;
    const auto& h = sData.pReelFirstHit[U(reel)];
    for (int j = StripSt(reel); j <= StripEn(reel) && U(j) < h.size(); ++j)
        if (j >= 0 && h[U(j)] == symbol) return true;
    return false;
}

void Gen_Std::SOpt_Jackpot() {
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    const JackpotNext& next = JackpotNext::Shared();
    if (!next.isJackpot || next.jackpotCount < 0) return;
    auto locked = [this](int r) { return U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]; };
    int n = next.jackpotCount - static_cast<int>(std::count(sData.lockedReel.begin(), sData.lockedReel.end(), true));
    if (n < 0 || next.cancelJackpot) n = 0;
    std::vector<int> order(10);
    std::iota(order.begin(), order.end(), 0);
    engine::SysRandom shuffle(rnd_.Millisecond());
    Lib::UtilList::ShuffleWith(shuffle, order, 0, -1);
    const int reels = std::min(pReelCnt_, static_cast<int>(sData.pReelFirst.size()));
    for (int i = 0; i < std::min(n, 10); ++i) {
        const int r = order[U(i)];
        if (r < reels && !locked(r)) WriteCell(r, 1, 1, false);
    }
    // Re-seeded and left so, unlike the other forcings.
    engine::Random& engineRnd = rnd_.Engine();
    engineRnd.InitState(rnd_.Millisecond());
    for (int i = std::max(n, 0); i < 10; ++i) {
        const int r = order[U(i)];
        if (r >= reels || locked(r)) continue;
        const auto& h = sData.pReelFirstHit[U(r)];
        if (h.size() > 1 && h[1] > 1) continue;
        WriteCell(r, 1, r == 9 ? 10 : engineRnd.Range(2, 9), false);
    }
}

void Gen_Std::SOpt_ReelPerOne2_SecondEnd() {
    ++symbolRolePos;
    StageSceneData& sd = sData;
    if (!pSymbolRoleSecondEnd_ || U(symbolRolePos) >= pSymbolRoleSecondEnd_->size()) return;
    const auto& row = (*pSymbolRoleSecondEnd_)[U(symbolRolePos)];
    const auto& sym = sd.jsonRule_Symbol;
    auto isWild = [&sym](int c) { return std::find(sym.wildId.begin(), sym.wildId.end(), c) != sym.wildId.end(); };
    for (int s = 0; s < row.Count(); ++s) {
        if (row.Item(s) <= 0) continue;
        for (int r = 0; r < pReelCnt_ && U(r) < sd.pReelFirst.size(); ++r) {
            if (!pFirstSymbolCnt_ || U(r) >= pFirstSymbolCnt_->size() || (*pFirstSymbolCnt_)[U(r)].Item(s) <= 0)
                continue;
            const bool isAppear = ShowsInVisibleRows(r, s);
            const bool quiet = !Pays() && !HasFlag(sd.hitState, H::Es_ScatterHit) &&
                               !HasFlag(sd.hitState, H::Es_BonusHit);
            const bool allowed = quiet && (AppearCheck ? AppearCheck(isAppear, r) : isAppear);
            const int st = StripSt(r), en = StripEn(r);
            auto& w = sd.pReelFirst[U(r)];
            if (allowed && isAppear) {
                for (int m = st; m <= en && U(m) < w.size(); ++m) {
                    if (w[U(m)] == s) continue;
                    auto repeats = [&w, st, m](int c) {
                        return std::find(w.begin() + st, w.begin() + m, c) != w.begin() + m;
                    };
                    int c = w[U(m)];
                    for (int redraws = 0; repeats(c); ++redraws) {
                        if (redraws == kRedrawLimit) {
                            Lib::GlobalData::SendError("while count 100 in ReelPerOne2_secondend position 1, reel " +
                                                       std::to_string(r));
                            break;
                        }
                        c = RNG_First(r);
                    }
                    WriteCell(r, m, c, true);
                }
            } else if (allowed) {
                EngineRandomScope engineRnd(rnd_);
                WriteCell(r, engineRnd.Range(st, en + 1), s, true);
            } else if (isAppear) {
                bool rewritten = false;
                for (int m = st; m <= en && U(m) < w.size(); ++m) {
                    if (w[U(m)] != s) continue;
                    int c = RNG_First(r);
                    for (int redraws = 0; c == s || c == sym.scatterId || isWild(c); ++redraws) {
                        if (redraws == kRedrawLimit) {
                            Lib::GlobalData::SendError("while count 100 in ReelPerOne2_secondend position 2, reel " +
                                                       std::to_string(r));
                            break;
                        }
                        c = RNG_First(r);
                    }
                    WriteCell(r, m, c, true);
                    rewritten = true;
                }
                if (rewritten) Trace();
            }
        }
    }
    Hit::SetResultHitArray(sd);
    for (auto& [id, lists] : sd.resultCollect) Hit::CheckHitCount(sd, lists, sd.pResultSymbol, id, 0, 0);
}

void Gen_Std::SOpt_ForceHit_SecondEnd() {
    StageSceneData& sd = sData;
    if (HasFlag(sd.hitState, H::Es_ScatterHit) || HasFlag(sd.hitState, H::Es_BonusHit) ||
        HasFlag(sd.hitState, H::Es_JumboHit) || !ForceCheck)
        return;
    const int d = ForceCheck();
    if (d == -1) return;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (lines.empty()) return;
    int line = -1;
    if (!Pays()) {
        EngineRandomScope engineRnd(rnd_);
        line = engineRnd.Range(0, static_cast<int>(lines.size()));
    } else {
        // Pays are never negative, so a paying draw always takes line 0.
        for (std::size_t l = 0; l < sd.payList.size() && line < 0; ++l)
            if (sd.payList[l] >= 0) line = static_cast<int>(l);
        if (line < 0 && sd.payList.empty()) line = 0;
        if (line < 0) {
            engine::Log::Warning("selected lineid -1");
            return;
        }
    }
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    for (int r = 0; r < std::min(3, pReelCnt_); ++r) WriteCell(r, top + lines[U(line)].Item(r), d, true);
    Trace();
    SetSpinCount();
}

void Gen_Std::SOpt_ForceAppear_SecondEnd() {
    StageSceneData& sd = sData;
    if (!ForceCheck) return;
    const int f = ForceCheck();
    if (f == -1) return;
    for (int r = 0; r < sd.reelCount; ++r)
        if (ShowsInVisibleRows(r, f)) return;
    sd.hitSlots.clear();
    const int a = rnd_.Shared().Next(sd.reelCount);
    const auto& reel = sd.jsonRule_Engine.rule.ns.reel;
    const int rows = U(a) < reel.stripSlotCnt.size() ? reel.stripSlotCnt[U(a)] : 0;
    for (int k = 0; k < rows; ++k) sd.hitSlots.push_back(k);
    for (const auto* record : sd.effectQueue) {
        if (!record || U(a) >= record->size()) continue;
        for (int row : (*record)[U(a)]) std::erase(sd.hitSlots, row);
    }
    if (sd.hitSlots.empty()) return;
    const int row = sd.hitSlots[U(rnd_.Shared().Next(static_cast<int>(sd.hitSlots.size())))];
    WriteCell(a, reel.top + row, f, true);
    Trace();
}

} // namespace Tarvo::StageScene_v2::Play
