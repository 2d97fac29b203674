#pragma once
// What both stage engines' result generators do alike around the reel draw: the buffers of a mode (sized
// from its reel rule, parked and brought back when the mode changes), the cell writes, and the
// symbol-role options whose rule is the same in both engines (one symbol per column, stacks, the scored
// change, held cells, expansion, all-wild reels, the weighted bag draw). Each option takes the value row
// its generator's cursor stands on; the generator advances the cursor and binds the options in its own
// chains. Templates over the engine's hub, which keeps the buffers under the same names in both engines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "core/containers/IntArray2D.h"
#include "core/events/EventBag.h"
#include "engine/base/Random.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/records/JsonRule_Engine.h"

namespace Tarvo::StageKernel::GenOptions {

inline std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Whether the scored result pays: its line pays add up to more than 0.
template <class Hub>
[[nodiscard]] bool Pays(const Hub& sd) {
    return std::accumulate(sd.payList.begin(), sd.payList.end(), std::int64_t{0}) > 0;
}

// Has the drawn result scored: by the hub's evaluator at once where it listens (the draw skips the bus's
// lookup and lock, several times a spin), else through EvHt_Trace.
template <class Hub>
void Score(Hub& sd) {
    if (auto* hit = sd.hit.get(); hit && hit->ScoreDrawn()) return;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
}

// A one-per-column redraw gives up after this many draws, keeps the last one and reports.
inline constexpr int kRedrawLimit = 99;

// Entry `i` of a value row; a missing row, or an index below 0 or past its end, reads 0.
[[nodiscard]] inline int Value(const Lib::IntArray2D* row, int i) { return row && i >= 0 ? row->Item(i) : 0; }

// The value row at `pos` of a phase's rows; null where there is none.
[[nodiscard]] inline const Lib::IntArray2D* RowAt(const std::vector<Lib::IntArray2D>* rows, int pos) {
    return rows && pos >= 0 && U(pos) < rows->size() ? &(*rows)[U(pos)] : nullptr;
}

[[nodiscard]] inline bool Locked(const std::vector<bool>& locked, int r) {
    return r >= 0 && U(r) < locked.size() && locked[U(r)];
}

// Entry `i` of a per-row table; a row outside it reads the default.
template <class T>
[[nodiscard]] T At(const std::vector<T>& v, int i) {
    return i >= 0 && U(i) < v.size() ? v[U(i)] : T{};
}
[[nodiscard]] inline int At(const IntRowRef& row, int i) { return row ? At(*row, i) : 0; }
// Adds to entry `i` of a shared row, where it has one.
inline void AddAt(const IntRowRef& row, int i, int delta) {
    if (row && i >= 0 && U(i) < row->size()) (*row)[U(i)] += delta;
}

[[nodiscard]] inline int WindowLength(const StageCore& sd, int reel) {
    return reel >= 0 && U(reel) < sd.pReelFirst.size() ? static_cast<int>(sd.pReelFirst[U(reel)].size()) : 0;
}

// The symbol at (reel, cell) of the window and its scored copy and, with `strip`, of the strip's copy of
// that cell; cells outside the buffers are left alone.
inline void WriteCell(StageCore& sd, int reel, int cell, int symbol, bool strip) {
    auto set = [](StageCore::Grid& g, int r, int c, int v) {
        if (r >= 0 && U(r) < g.size() && c >= 0 && U(c) < g[U(r)].size()) g[U(r)][U(c)] = v;
    };
    set(sd.pReelFirst, reel, cell, symbol);
    set(sd.pReelFirstHit, reel, cell, symbol);
    if (strip) set(sd.pReelSecond, reel, At(sd.pReelSlotCount, reel) - WindowLength(sd, reel) + cell, symbol);
}

// The reel's window copied into the last cells of its strip, as the strip build leaves it.
void CopyWindowToStrip(StageCore& sd, int reel);

// Sizes both modes' windows (top + visible + bottom cells, `top` from the normal-spin rule) and strips (at
// least the window, else the configured length); buffers already of their size keep their cells.
void SizeModeBuffers(StageCore& sd, const ReelOption& ns, const ReelOption& fs);

// Parks the buffers in force into the mode's own set (`fs`: the free-spin set), or brings that set's
// back: a swap, so calling it for the outgoing and then the incoming mode switches every buffer at once.
// Without `windows` the windows stay in force (a run that draws both modes into one window).
void SwapModeBuffers(StageCore& sd, bool fs, bool windows);

// One symbol from a count bag by weight (with `take`, its count drops by one); an exhausted bag gives 0.
[[nodiscard]] int WeightedDraw(std::vector<int>& table, bool take, engine::SysRandom& rnd);

// Whether `symbol` stands in cells st to en of a column.
[[nodiscard]] inline bool Shows(const std::vector<int>& cells, int st, int en, int symbol) {
    for (int j = std::max(st, 0); j <= en && U(j) < cells.size(); ++j)
        if (cells[U(j)] == symbol) return true;
    return false;
}

// One symbol per column: `s` is drawn again with `redraw()` while it repeats a cell from `st` up to
// `spos` - 1. After kRedrawLimit redraws the last one stands and `overLimit` is set.
template <class Redraw>
[[nodiscard]] int OnePerColumn(const std::vector<int>& cells, int st, int spos, int s, Redraw&& redraw,
                               bool& overLimit) {
    auto repeats = [&cells, st, spos](int symbol) {
        for (int c = st; c < spos && U(c) < cells.size(); ++c)
            if (c >= 0 && cells[U(c)] == symbol) return true;
        return false;
    };
    overLimit = false;
    for (int redraws = 0; repeats(s);) {
        s = redraw();
        if (++redraws == kRedrawLimit) {
            overLimit = true;
            break;
        }
    }
    return s;
}

// A stack of `h` cells counting the drawn one at `spos`: the window form never writes the window's last
// cell, the strip form stops at the strip's end.
inline void StackWindow(StageCore& sd, int rpos, int spos, int s, int h) {
    const int end = std::min(spos + h, WindowLength(sd, rpos) - 1);
    for (int c = spos + 1; c < end; ++c) WriteCell(sd, rpos, c, s, false);
}

inline void StackStrip(StageCore& sd, int rpos, int spos, int s, int h) {
    if (rpos < 0 || U(rpos) >= sd.pReelSecond.size()) return;
    auto& strip = sd.pReelSecond[U(rpos)];
    const int end = std::min({spos + h, At(sd.pReelSlotCount, rpos), static_cast<int>(strip.size())});
    for (int c = spos + 1; c < end; ++c) strip[U(c)] = s;
}

// Every visible cell of the unlocked reels scores as `row` maps its drawn symbol (-1: as drawn).
template <class Hub>
void ChangeScored(Hub& sd, int reels, const std::vector<int>& st, const std::vector<int>& en,
                  const Lib::IntArray2D* row) {
    for (int r = 0; r < reels && U(r) < sd.pReelFirst.size(); ++r) {
        if (Locked(sd.lockedReel, r)) continue;
        auto& w = sd.pReelFirst[U(r)];
        auto& h = sd.pReelFirstHit[U(r)];
        for (int j = At(st, r); j <= At(en, r) && U(j) < w.size() && U(j) < h.size(); ++j) {
            const int c = Value(row, w[U(j)]);
            if (c != -1) h[U(j)] = c; // the reel stops on the drawn symbol and scores the changed one
        }
    }
}

// The held cells (arrReelFixed, -1: none) of the unlocked reels written back; `rngNo` follows them.
template <class Hub>
void ApplyHeld(Hub& sd, int reels, int& rngNo) {
    for (int r = 0; r < reels && U(r) < sd.pReelFirst.size(); ++r) {
        if (Locked(sd.lockedReel, r) || U(r) >= sd.arrReelFixed.size()) continue;
        const auto& fixed = sd.arrReelFixed[U(r)];
        for (std::size_t j = 0; j < fixed.size(); ++j)
            if (fixed[j] != -1) {
                rngNo = fixed[j];
                WriteCell(sd, r, static_cast<int>(j), fixed[j], false);
            }
    }
}

// Each unlocked expanding reel shows the expanding symbol in its middle cell and scores it in every cell.
template <class Hub>
void Expand(Hub& sd, int reels) {
    const int e = sd.expandSymbolId;
    if (e == -1) return;
    for (int r = 0; r < reels && U(r) < sd.pReelFirstHit.size(); ++r) {
        if (Locked(sd.lockedReel, r) || U(r) >= sd.expandReel.size() || !sd.expandReel[U(r)]) continue;
        auto& h = sd.pReelFirstHit[U(r)];
        const auto middle = h.size() / 2;
        if (middle < sd.pReelFirst[U(r)].size()) sd.pReelFirst[U(r)][middle] = e;
        std::fill(h.begin(), h.end(), e);
    }
}

// The unlocked reels the row lists become wild: both windows, or (`strip`) the strip.
template <class Hub>
void AllWild(Hub& sd, int reels, const Lib::IntArray2D* row, bool strip) {
    if (!row || !row->col) return;
    const auto& wildIds = sd.jsonRule_Symbol.wildId;
    const int wild = wildIds.empty() ? 0 : wildIds.front();
    for (int r : *row->col) {
        if (r < 0 || r >= reels || Locked(sd.lockedReel, r)) continue;
        if (strip) {
            if (U(r) >= sd.pReelSecond.size()) continue;
            auto& s = sd.pReelSecond[U(r)];
            const int n = std::min(At(sd.pReelSlotCount, r), static_cast<int>(s.size()));
            std::fill(s.begin(), s.begin() + std::max(n, 0), wild);
        } else {
            if (U(r) >= sd.pReelFirst.size()) continue;
            std::fill(sd.pReelFirst[U(r)].begin(), sd.pReelFirst[U(r)].end(), wild);
            std::fill(sd.pReelFirstHit[U(r)].begin(), sd.pReelFirstHit[U(r)].end(), wild);
        }
    }
}

// The hub's hitSlots: the distinct rows that the paying lines cross on `reel`, in line order.
template <class Hub>
void WinningRows(Hub& sd, int reel) {
    sd.hitSlots.clear();
    const auto& lines = sd.jsonRule_Line.lineNS;
    for (std::size_t l = 0; l < sd.payList.size() && l < lines.size(); ++l) {
        if (sd.payList[l] <= 0) continue;
        const int row = lines[l].Item(reel);
        if (std::find(sd.hitSlots.begin(), sd.hitSlots.end(), row) == sd.hitSlots.end()) sd.hitSlots.push_back(row);
    }
}

} // namespace Tarvo::StageKernel::GenOptions
