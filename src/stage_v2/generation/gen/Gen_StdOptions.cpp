// The symbol-role options that shape cells and reels: one symbol per reel, stacks, change, fixed cells,
// expansion and all-wild reels. Each advances the option cursor and reads its value row there.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/store/GlobalData.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
constexpr int kRedrawLimit = 99;
} // namespace

int Gen_Std::Value(const std::vector<IntArray2D>* rows, int i) const {
    // A missing row or an entry past its end reads 0.
    if (!rows || symbolRolePos < 0 || U(symbolRolePos) >= rows->size() || i < 0) return 0;
    return (*rows)[U(symbolRolePos)].Item(i);
}

int Gen_Std::WildId() const {
    const auto& wild = sData.jsonRule_Symbol.wildId;
    return wild.empty() ? 0 : wild.front();
}

void Gen_Std::WriteCell(int reel, int cell, int symbol, bool strip) {
    auto set = [](StageSceneData::Grid& g, int r, int c, int v) {
        if (U(r) < g.size() && c >= 0 && U(c) < g[U(r)].size()) g[U(r)][U(c)] = v;
    };
    set(sData.pReelFirst, reel, cell, symbol);
    set(sData.pReelFirstHit, reel, cell, symbol);
    if (strip) {
        const int wl = WindowLength(reel);
        set(sData.pReelSecond, reel, Row(sData.pReelSlotCount, reel) - wl + cell, symbol);
    }
}

void Gen_Std::OnePerReel(int rpos, int spos, bool strip, bool fromUrn, bool belowStart, const char* message,
                         bool withReel, bool withCursor) {
    ++symbolRolePos;
    const auto* rows = strip ? pSymbolRoleSecond_ : pSymbolRoleFirst_;
    int s = rngNo;
    if (Value(rows, s) == -1) return;
    const int st = StripSt(rpos), en = StripEn(rpos);
    if (!belowStart && spos < st) return;
    if (strip && spos > en) return;
    if (!strip && fromUrn && spos > en) return;
    const auto& cells = strip ? sData.pReelSecond[U(rpos)] : sData.pReelFirst[U(rpos)];
    auto repeats = [&cells, st, spos](int symbol) {
        for (int c = st; c < spos && U(c) < cells.size(); ++c)
            if (c >= 0 && cells[U(c)] == symbol) return true;
        return false;
    };
    for (int redraws = 0; repeats(s);) {
        s = fromUrn ? RNG_First(rpos) : RNG_Second(rpos);
        if (++redraws == kRedrawLimit) {
            std::string text = message;
            if (withReel) text += ", reel " + std::to_string(rpos);
            if (withCursor) text += ", symbol " + std::to_string(symbolRolePos);
            Lib::GlobalData::SendError(text);
            break;
        }
    }
    rngNo = s;
    if (strip) sData.pReelSecond[U(rpos)][U(spos)] = s;
    else WriteCell(rpos, spos, s, false);
}

void Gen_Std::SOpt_ReelPerOne_First(int rpos, int spos) {
    OnePerReel(rpos, spos, false, false, false, "while count 100 in SOpt_ReelPerOne_First position 1", true, true);
}

void Gen_Std::SOpt_ReelPerOneMulti_First(int rpos, int spos) {
    OnePerReel(rpos, spos, false, true, true, "while count 100 in ReelPerOne2_firstend position 1", true, false);
}

void Gen_Std::SOpt_ReelPerOne_Second(int rpos, int spos) {
    OnePerReel(rpos, spos, true, false, false, "while count 100 in SOpt_ReelPerOne_Second position 1", true, false);
}

void Gen_Std::SOpt_ReelPerOneMulti_Second(int rpos, int spos) {
    OnePerReel(rpos, spos, true, false, true, "while count 100 in ReelPerOneMulti_second position 1", false, false);
}

void Gen_Std::SOpt_Stacked_First(int rpos, int spos) {
    ++symbolRolePos;
    const int s = rngNo;
    const int h = Value(pSymbolRoleFirst_, s);
    if (h == -1) return;
    // The window's last cell is never filled by a stack.
    const int end = std::min(spos + h, WindowLength(rpos) - 1);
    for (int c = spos + 1; c < end; ++c) WriteCell(rpos, c, s, false);
}

void Gen_Std::SOpt_Stacked_Second(int rpos, int spos) {
    ++symbolRolePos;
    const int s = rngNo;
    const int h = Value(pSymbolRoleSecond_, s);
    if (h == -1) return;
    auto& strip = sData.pReelSecond[U(rpos)];
    const int end = std::min({spos + h, Row(sData.pReelSlotCount, rpos), static_cast<int>(strip.size())});
    for (int c = spos + 1; c < end; ++c) strip[U(c)] = s;
}

void Gen_Std::SOpt_Change(int rpos, int spos) {
    (void)rpos, (void)spos;
    ++symbolRolePos; // holds a value row place in the chain; changes nothing per cell
}

void Gen_Std::SOpt_Change() {
    ++symbolRolePos;
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
        if (U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]) continue;
        auto& w = sData.pReelFirst[U(r)];
        auto& h = sData.pReelFirstHit[U(r)];
        for (int j = StripSt(r); j <= StripEn(r) && U(j) < w.size() && U(j) < h.size(); ++j) {
            const int c = Value(pSymbolRoleFirstEnd_, w[U(j)]);
            if (c != -1) h[U(j)] = c; // the reel stops on the drawn symbol and scores the changed one
        }
    }
}

void Gen_Std::SOpt_Locking() {
    ++symbolRolePos;
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
        if (U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]) continue;
        if (U(r) >= sData.arrReelFixed.size()) continue;
        const auto& fixed = sData.arrReelFixed[U(r)];
        for (std::size_t j = 0; j < fixed.size(); ++j)
            if (fixed[j] != -1) {
                rngNo = fixed[j];
                WriteCell(r, static_cast<int>(j), fixed[j], false);
            }
    }
}

void Gen_Std::SOpt_Expanding() {
    ++symbolRolePos;
    const int e = sData.expandSymbolId;
    if (e == -1) return;
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirstHit.size(); ++r) {
        if (U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]) continue;
        if (U(r) >= sData.expandReel.size() || !sData.expandReel[U(r)]) continue;
        auto& h = sData.pReelFirstHit[U(r)];
        const auto middle = h.size() / 2;
        if (middle < sData.pReelFirst[U(r)].size()) sData.pReelFirst[U(r)][middle] = e;
        std::fill(h.begin(), h.end(), e);
    }
}

void Gen_Std::SOpt_AllWild_First() {
    ++symbolRolePos;
    if (!pSymbolRoleFirstEnd_ || U(symbolRolePos) >= pSymbolRoleFirstEnd_->size()) return;
    const auto& reels = (*pSymbolRoleFirstEnd_)[U(symbolRolePos)].col;
    if (!reels) return;
    const int wild = WildId();
    for (int r : *reels) {
        if (r < 0 || r >= pReelCnt_ || U(r) >= sData.pReelFirst.size()) continue;
        if (U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]) continue;
        std::fill(sData.pReelFirst[U(r)].begin(), sData.pReelFirst[U(r)].end(), wild);
        std::fill(sData.pReelFirstHit[U(r)].begin(), sData.pReelFirstHit[U(r)].end(), wild);
    }
}

void Gen_Std::SOpt_AllWild_Second() {
    ++symbolRolePos;
    if (!pSymbolRoleSecondEnd_ || U(symbolRolePos) >= pSymbolRoleSecondEnd_->size()) return;
    const auto& reels = (*pSymbolRoleSecondEnd_)[U(symbolRolePos)].col;
    if (!reels) return;
    const int wild = WildId();
    for (int r : *reels) {
        if (r < 0 || r >= pReelCnt_ || U(r) >= sData.pReelSecond.size()) continue;
        if (U(r) < sData.lockedReel.size() && sData.lockedReel[U(r)]) continue;
        auto& strip = sData.pReelSecond[U(r)];
        const int n = std::min(Row(sData.pReelSlotCount, r), static_cast<int>(strip.size()));
        std::fill(strip.begin(), strip.begin() + n, wild);
    }
}

} // namespace Tarvo::StageScene_v2::Play
