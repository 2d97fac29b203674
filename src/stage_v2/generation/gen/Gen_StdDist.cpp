// The options that keep one symbol group or one per-one symbol to a reel, and the dist reel of a stage
// whose plot keeps dist tables.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>

#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
constexpr int kRedrawLimit = 99;
bool Locked(const StageSceneData& sd, int r) { return U(r) < sd.lockedReel.size() && sd.lockedReel[U(r)]; }
} // namespace

int Gen_Std::WeightedDraw(std::vector<int>& table, bool take) {
    return StageKernel::GenOptions::WeightedDraw(table, take, rnd_.Shared());
}

void Gen_Std::CopyWindowToStrip(int reel) { StageKernel::GenOptions::CopyWindowToStrip(sData, reel); }

void Gen_Std::SOpt_AllinOne() {
    ++symbolRolePos;
    StageSceneData& sd = sData;
    if (!pSymbolRoleFirstEnd_ || U(symbolRolePos) >= pSymbolRoleFirstEnd_->size()) return;
    const auto& row = (*pSymbolRoleFirstEnd_)[U(symbolRolePos)];
    const int len = row.Count();
    int a = 0, b = 0;
    while (a < len && row.Item(a) == -1) ++a;
    if (a == len) a = 0;
    else {
        int end = a;
        while (end + 1 < len && row.Item(end + 1) != -1) ++end;
        b = end + 1 < len ? end : 0; // a run that reaches the row's end gives the group a .. 0
    }
    auto inGroup = [a, b](int s) { return s >= a && s <= b; };
    const auto& counts = sd.jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
    for (int r = 0; r < pReelCnt_ && U(r) < sd.pReelFirst.size(); ++r) {
        if (Locked(sd, r)) continue;
        bool shows = false;
        for (int x = 0; x < len && !shows; ++x)
            shows = row.Item(x) != -1 && U(r) < counts.size() && counts[U(r)].Item(x) > 0;
        if (!shows) continue;
        auto& w = sd.pReelFirst[U(r)];
        int n = 0;
        for (int k = StripSt(r); k <= StripEn(r) && U(k) < w.size(); ++k) {
            if (!inGroup(w[U(k)])) continue;
            ++n;
            if (n > 1 || !sd.genReady) {
                int s = RNG_First(r);
                int draws = 1;
                while (inGroup(s) && draws < kRedrawLimit) {
                    s = RNG_First(r);
                    ++draws;
                }
                if (inGroup(s)) Lib::GlobalData::SendError("while count 100 in SOpt_AllinOne position 2");
                else WriteCell(r, k, s, false);
                --n;
            }
        }
        if (n == 0 && sd.genReady) {
            int c = 0;
            {
                EngineRandomScope engineRnd(rnd_);
                c = engineRnd.Range(0, StripEn(r) - StripSt(r) + 1);
            }
            int s = RNG_First(r);
            int draws = 1;
            while (!inGroup(s) && draws < kRedrawLimit) {
                s = RNG_First(r);
                ++draws;
            }
            if (!inGroup(s)) Lib::GlobalData::SendError("while count 100 in SOpt_AllinOne position 1");
            else WriteCell(r, StripSt(r) + c, s, false);
        }
    }
}

void Gen_Std::SOpt_ReelPerOne2_FirstEnd() {
    ++symbolRolePos;
    StageSceneData& sd = sData;
    if (!pSymbolRoleFirstEnd_ || U(symbolRolePos) >= pSymbolRoleFirstEnd_->size()) return;
    const auto& row = (*pSymbolRoleFirstEnd_)[U(symbolRolePos)];
    for (int s = 0; s < row.Count(); ++s) {
        if (row.Item(s) <= 0) continue;
        for (int r = 0; r < pReelCnt_ && U(r) < sd.pReelFirst.size(); ++r) {
            if (!pFirstSymbolCnt_ || U(r) >= pFirstSymbolCnt_->size() || (*pFirstSymbolCnt_)[U(r)].Item(s) <= 0)
                continue;
            const int st = StripSt(r), en = StripEn(r);
            const auto& strips = sd.ReelSecond(); // the strip the last spin scrolled
            const auto& strip = U(r) < strips.size() ? strips[U(r)] : std::vector<int>{};
            bool held = false;
            for (int k = st; k <= en && U(k) < strip.size(); ++k) held = held || (k >= 0 && strip[U(k)] == s);
            if (!held) {
                EngineRandomScope engineRnd(rnd_);
                WriteCell(r, engineRnd.Range(st, en), s, false); // never the last visible row
                rngNo = s;
                break; // no further reel gets this symbol
            }
            auto& w = sd.pReelFirst[U(r)];
            for (int m = st; m <= en && U(m) < w.size(); ++m) {
                int c = rngNo;
                auto repeats = [&w, st, m](int v) {
                    return std::find(w.begin() + st, w.begin() + m, v) != w.begin() + m;
                };
                for (int redraws = 0; repeats(c); ++redraws) {
                    if (redraws == kRedrawLimit) {
                        Lib::GlobalData::SendError("while count 100 in ReelPerOne2_firstend position 2");
                        break;
                    }
                    c = RNG_First(r);
                }
                WriteCell(r, m, c, false);
                rngNo = c;
            }
        }
    }
}

int Gen_Std::PairSymbol(int reel) {
    if (ShowsInVisibleRows(reel, 20)) return 14;
    return rnd_.Shared().Next() % 2 == 1 ? 20 : 14;
}

int Gen_Std::DistFsCell(int reel, int row) const {
    return WindowLength(reel) - 1 - sData.jsonRule_Engine.rule.ns.reel.bottom - row;
}

} // namespace Tarvo::StageScene_v2::Play
