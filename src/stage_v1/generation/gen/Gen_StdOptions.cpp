// The symbol-role options of the engine-v1 generator. Those whose rule both engines share run the
// kernel's form; the jackpot placement, the per-one and group symbols, the dist reel and the symbol
// quota are this engine's own.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/gen/Gen_Std.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
namespace Opt = StageKernel::GenOptions;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// A count bag's draw by the urn rule: the first id whose running sum passes x modulo the total, taken
// out of the bag; an empty bag gives 0 and takes nothing.
int TakeFromBag(std::vector<int>& bag, int x) {
    const int total = std::accumulate(bag.begin(), bag.end(), 0);
    if (total <= 0) return 0;
    const int r = x % total;
    int sum = 0;
    for (std::size_t i = 0; i < bag.size(); ++i) {
        sum += bag[i];
        if (sum >= r + 1) {
            --bag[i];
            return static_cast<int>(i);
        }
    }
    return 0;
}
} // namespace

void Gen_Std::OnePerReel(int rpos, int spos, bool strip, bool multi, const std::string& message) {
    ++symbolRolePos;
    int s = rngNo;
    if (Value(strip ? pSymbolRoleSecond_ : pSymbolRoleFirst_, s) == -1) return;
    const int st = StripSt(rpos), en = StripEn(rpos);
    if (!multi && spos < st) return;
    if ((multi || strip) && spos > en) return;
    const auto& grid = strip ? sData.pReelSecond : sData.pReelFirst;
    if (U(rpos) >= grid.size()) return;
    bool overLimit = false;
    s = Opt::OnePerColumn(
        grid[U(rpos)], st, spos, s, [&] { return strip ? RNG_Second(rpos) : RNG_First(rpos); }, overLimit);
    if (overLimit) Lib::GlobalData::SendError(message);
    rngNo = s;
    if (!strip) WriteCell(rpos, spos, s, false);
    else if (U(spos) < sData.pReelSecond[U(rpos)].size()) sData.pReelSecond[U(rpos)][U(spos)] = s;
}

void Gen_Std::SOpt_ReelPerOne_First(int rpos, int spos) {
    OnePerReel(rpos, spos, false, false,
               "while count 100 in SOpt_ReelPerOne_First position 1, reel " + std::to_string(rpos));
}

void Gen_Std::SOpt_ReelPerOneMulti_First(int rpos, int spos) {
    OnePerReel(rpos, spos, false, true,
               "while count 100 in ReelPerOne2_firstend position 1, reel " + std::to_string(rpos));
}

void Gen_Std::SOpt_ReelPerOne_Second(int rpos, int spos) {
    OnePerReel(rpos, spos, true, false,
               "while count 100 in SOpt_ReelPerOne_Second position 1, reel " + std::to_string(rpos));
}

void Gen_Std::SOpt_ReelPerOneMulti_Second(int rpos, int spos) {
    OnePerReel(rpos, spos, true, true, "while count 100 in ReelPerOneMulti_second position 1");
}

void Gen_Std::SOpt_Jackpot() {
    // Ten one-cell reels, the jackpot machine's layout: cell 1 of each; reels of several cells take the
    // stage's jackpot symbol on their window cells.
    constexpr int kReels = 10;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    const JackpotNext& next = JackpotNext::Shared();
    if (!next.isJackpot) {
        EventBag::Invoke(EnumEvent::EvJp_CheckGen);
        if (!next.isJackpot) return;
    }
    int n = next.jackpotCount;
    if (n < 0) return;
    if (!OneCellReels()) {
        PlaceJackpotInWindow(next.cancelJackpot ? 0 : n);
        return;
    }
    std::vector<int> reels;
    for (int r = 0; r < kReels; ++r) {
        const bool held = U(r) < sData.arrReelFixed.size() &&
                          std::any_of(sData.arrReelFixed[U(r)].begin(), sData.arrReelFixed[U(r)].end(),
                                      [](int c) { return c != -1; });
        if (Locked(r) || held) --n;
        else reels.push_back(r);
    }
    if (n < 0 || next.cancelJackpot) n = 0;
    engine::SysRandom shuffle(rnd_.Millisecond());
    Lib::UtilList::ShuffleWith(shuffle, reels, 0, -1);
    const std::size_t placed = std::min(reels.size(), U(n));
    for (std::size_t i = 0; i < placed; ++i) WriteCell(reels[i], 1, 1, false);
    // Re-seeded and left so, unlike the forcings.
    engine::Random& engineRnd = rnd_.Engine();
    engineRnd.InitState(rnd_.Millisecond());
    for (std::size_t i = placed; i < reels.size(); ++i) {
        const int r = reels[i];
        if (r == 9) {
            WriteCell(r, 1, 10, false);
            continue;
        }
        const auto& h = U(r) < sData.pReelFirstHit.size() ? sData.pReelFirstHit[U(r)] : std::vector<int>{};
        if (h.size() > 1 && h[1] <= 1) WriteCell(r, 1, engineRnd.Range(2, 9), false);
    }
}

void Gen_Std::PlaceJackpotInWindow(int count) {
    const auto& sym = sData.jsonRule_Symbol;
    if (sym.jackpotId.empty()) return;
    const int jackpot = sym.jackpotId.front();
    const int top = sData.jsonRule_Engine.rule.ns.reel.top;
    const auto& rows = sData.jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    auto special = [&](int v) {
        return Contains(sym.jackpotId, v) || v == sym.scatterId || v == sym.bonusId || Contains(sym.wildId, v);
    };
    // The free window cells, and the chance jackpot symbols on them drawn away.
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirstHit.size(); ++r) {
        const bool held = U(r) < sData.arrReelFixed.size() &&
                          std::any_of(sData.arrReelFixed[U(r)].begin(), sData.arrReelFixed[U(r)].end(),
                                      [](int c) { return c != -1; });
        if (Locked(r) || held) continue;
        const auto& column = sData.pReelFirstHit[U(r)];
        for (int k = top; k < top + Opt::At(rows, r) && U(k) < column.size(); ++k) {
            cells.emplace_back(r, k);
            if (!Contains(sym.jackpotId, column[U(k)])) continue;
            int s = 0;
            if (DrawUntil(
                    s, [&] { return RNG_Second(r); }, [&](int v) { return !special(v); }))
                WriteCell(r, k, s, true);
            else ReportLoop("PlaceJackpotInWindow");
        }
    }
    engine::SysRandom shuffle(rnd_.Millisecond());
    Lib::UtilList::ShuffleWith(shuffle, cells, 0, -1);
    const std::size_t placed = std::min(cells.size(), U(std::max(count, 0)));
    for (std::size_t i = 0; i < placed; ++i) WriteCell(cells[i].first, cells[i].second, jackpot, true);
}

void Gen_Std::SOpt_ReelPerOne2_FirstEnd() {
    ++symbolRolePos;
    const IntArray2D* row = Opt::RowAt(pSymbolRoleFirstEnd_, symbolRolePos);
    if (!row) return;
    engine::Random& engineRnd = rnd_.Engine();
    for (int s = 0; s < row->Count(); ++s) {
        if (row->Item(s) < 1) continue;
        for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
            if (!pFirstSymbolCnt_ || U(r) >= pFirstSymbolCnt_->size() || (*pFirstSymbolCnt_)[U(r)].Item(s) < 1)
                continue;
            const int st = StripSt(r), en = StripEn(r);
            const auto& strip = U(r) < sData.pReelSecond.size() ? sData.pReelSecond[U(r)] : std::vector<int>{};
            if (!Opt::Shows(strip, st, en, s)) {
                rngNo = s;
                WriteCell(r, engineRnd.Range(st, en), s, false); // never the last visible row
                continue;
            }
            // The column rewritten with no symbol twice among its visible rows.
            auto& w = sData.pReelFirst[U(r)];
            for (int m = st; m <= en && U(m) < w.size(); ++m) {
                bool overLimit = false;
                const int c = Opt::OnePerColumn(
                    w, st, m, rngNo, [&] { return RNG_First(r); }, overLimit);
                if (overLimit) ReportLoop("ReelPerOne2_firstend position 2");
                WriteCell(r, m, c, false);
                rngNo = c;
            }
        }
    }
}

bool Gen_Std::GenReady() const { return sData.genReady; }

void Gen_Std::AllinOne(bool ready) {
    ++symbolRolePos;
    const IntArray2D* row = Opt::RowAt(pSymbolRoleFirstEnd_, symbolRolePos);
    const int len = row ? row->Count() : 0;
    // The group: the first run of ids the row marks (not -1).
    int g0 = 0, g1 = 0;
    while (g0 < len && row->Item(g0) == -1) ++g0;
    if (g0 == len) g0 = 0;
    else {
        g1 = g0;
        while (g1 + 1 < len && row->Item(g1 + 1) != -1) ++g1;
    }
    auto inGroup = [g0, g1](int s) { return s >= g0 && s <= g1; };
    const auto& counts = sData.jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
    engine::Random& engineRnd = rnd_.Engine();
    for (int r = 0; r < pReelCnt_ && U(r) < sData.pReelFirst.size(); ++r) {
        if (Locked(r)) continue;
        bool stocks = false;
        for (int x = 0; x < len && !stocks; ++x)
            stocks = row->Item(x) != -1 && U(r) < counts.size() && counts[U(r)].Item(x) >= 1;
        if (!stocks) continue;
        const int st = StripSt(r), en = StripEn(r);
        int c = 0;
        for (int k = st; k <= en && U(k) < sData.pReelFirst[U(r)].size(); ++k) {
            if (!inGroup(sData.pReelFirst[U(r)][U(k)])) continue;
            ++c;
            if (c > 1 || !ready) {
                int s = 0;
                if (DrawUntil(
                        s, [&] { return RNG_First(r); }, [&](int v) { return !inGroup(v); }))
                    WriteCell(r, k, s, false);
                else ReportLoop("SOpt_AllinOne position 2");
                --c;
            }
        }
        if (c == 0 && ready) {
            const int k = st + engineRnd.Range(0, en - st + 1);
            int s = 0;
            if (DrawUntil(
                    s, [&] { return RNG_First(r); }, inGroup))
                WriteCell(r, k, s, false);
            else ReportLoop("SOpt_AllinOne position 1");
        }
    }
}

int Gen_Std::DistSymbol(std::vector<int>& bag) { return TakeFromBag(bag, rnd_.Shared().Next()); }

int Gen_Std::PairSymbol(int /*reel*/) { return rnd_.Shared().Next() % 2 == 1 ? 20 : 14; }

void Gen_Std::SOpt_SymbolCnt() {
    StageSceneData& sd = sData;
    if (sd.gData && sd.gData->usr.uExt.boCnt > 0) return;
    if (!sd.levFirst && (Opt::At(sd.symbolHitLow, ModelRow()) == 1 || Opt::At(sd.symbolHitLow, sd.boostIdx) == 1))
        return;
    if (sd.hitSymbolCnt.empty() || !sd.payRule) return;
    const auto& lines = sd.jsonRule_Line.lineNS;
    const auto& pays = sd.payRule->symbol;
    for (std::size_t l = 0; l < sd.payList.size() && l < lines.size(); ++l) {
        const int p = sd.payList[l];
        if (p <= 0) continue;
        int b = -1;
        for (std::size_t id = 0; id < pays.size() && b < 0; ++id)
            if (pays[id].Item(3) == p) b = static_cast<int>(id);
        if (b < 0) {
            engine::Log::Error("symbolcnt symbol not match, pay " + std::to_string(p));
            continue;
        }
        if (U(b) >= sd.symbolHitCnt.size()) continue;
        int& quota = sd.symbolHitCnt[U(b)];
        if (quota == -1) continue;
        if (quota < 1) {
            quota = Opt::At(sd.symbolHitCntRef, b);
            continue;
        }
        --quota;
        const auto& line = lines[l];
        std::vector<int> onLine;
        for (int k = 0; k < line.Count(); ++k) {
            onLine.push_back(line.Item(k));
            WriteCell(line.Item(k), 1, b + 1, true);
        }
        for (int r = 0; r < pReelCnt_ && U(r) < sd.pResultSymbol.size(); ++r) {
            if (Contains(onLine, r) || sd.pResultSymbol[U(r)].empty()) continue;
            if (sd.pResultSymbol[U(r)][0] == b + 1) WriteCell(r, 1, b, true);
        }
    }
    Hit::SetResultHitArray(sd);
    Trace();
}

} // namespace Tarvo::StageScene::Play
