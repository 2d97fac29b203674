// The outcome steering of normal-spin draws: keeps the trigger rate, forces free spins after too long
// without them, teases with two trigger symbols, spends the big-win bank, forces a minimum hit after
// too many losing spins, re-draws losing spins until the hit rate is met and cancels wins that break a
// level's caps, measuring what was cancelled. Every path ends with the strip (SetSpinCount, Gen_Second).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilMath;
using H = EnumStageHitState;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

using StageKernel::GenOptions::At;
constexpr auto Add = StageKernel::GenOptions::AddAt;

constexpr int kTriggerRedraws = 99;
constexpr int kLosingRedraws = 10;

} // namespace

void Gen_Std::Steer() {
    StageSceneData& sd = sData;
    const int L = sd.LevelRow();
    const std::int64_t pay = std::accumulate(sd.payList.begin(), sd.payList.end(), std::int64_t{0});
    const bool scatter = HasFlag(sd.hitState, H::Es_ScatterHit);
    const bool bonus = HasFlag(sd.hitState, H::Es_BonusHit);
    const bool jumbo = HasFlag(sd.hitState, H::Es_JumboHit);
    if (scatter || (bonus && sd.jsonRule_Symbol.bonusId >= 0)) ++sd.fsGenCount;
    const float rate = UtilMath::Divide(static_cast<float>(sd.fsGenCount),
                                        static_cast<float>(std::max<std::uint32_t>(sd.totalSpinCount, 1)), 0.0f);
    ++sd.currentSerialNoFS;
    ++sd.currentSerialNoHit;
    sd.suState.fsForceCnt = sd.currentSerialNoFS;
    const int lev = sd.genLevIdx;
    if (pay > 0 || jumbo) {
        if (At(sd.gen_base, lev) >= 1) Add(sd.nsHitBaseCnt, lev, 1);
        if (sd.htbm >= 1) ++sd.htbmCnt;
    }
    const bool current = HasFlag(sd.hitState, H::Es_ScatterCurrent);
    const bool bonusStage = HasFlag(sd.opState, EnumStageOption::Eo_Bonus);
    const float maxFs = At(sd.maxFSPer, L);
    auto finish = [this] {
        SetSpinCount();
        Gen_Second();
    };

    // Triggers under way: no new trigger on top of them.
    if (jumbo || current || (bonus && bonusStage)) {
        if (scatter || (bonus && bonusStage)) {
            engine::Log::Info("cancel fs, fsper over");
            if (rate >= maxFs) {
                Gen_FreeSpin(2);
                Trace();
            }
            sd.currentSerialNoFS = 0;
            sd.forceFs2Cnt = 0;
        }
        finish();
        return;
    }
    if (scatter) {
        engine::Log::Info("reset no fs count");
        sd.currentSerialNoFS = 0;
        sd.forceFs2Cnt = 0;
        if (rate >= maxFs) {
            // Over the trigger rate: the trigger becomes a tease and is not counted.
            Gen_FreeSpin(2);
            Trace();
            --sd.fsGenCount;
            finish();
            return;
        }
    } else {
        if (sd.currentSerialNoFS > sd.maxSerialNoFS) {
            if (rate < maxFs) {
                Gen_FreeSpin(3);
                ++sd.fsGenCount;
                sd.forceFs2Cnt = 0;
                ResetMaxFSCount();
                sd.currentSerialNoFS = 0;
                sd.suState.fsForceCnt = 0;
                Trace();
                finish();
                return;
            }
            --sd.currentSerialNoFS; // stays at the limit until the rate allows
            sd.suState.fsForceCnt = sd.currentSerialNoFS;
        }
        if (!bonus && pay <= 0) {
            const int hbm = sd.gData ? sd.gData->usr.uLoc.hbm : 0;
            if (hbm / 10 >= sd.bmuCoin && sd.levFirst) {
                SetSpinCount();
                Gen_BigWin();
                ResetBmu();
                Trace();
            } else if (sd.currentSerialNoHit > sd.maxSerialNoHit) {
                Gen_MinHit();
                ResetMaxHitCount();
                sd.currentSerialNoHit = 0;
                Trace();
            } else {
                if (sd.boostIdx >= 1) {
                    while (!sd.CheckHitPer(sd.regenTryCnt)) {
                        ++sd.regenTryCnt;
                        Gen_First();
                        Trace();
                        if (Pays()) break;
                    }
                }
                SetSpinCount();
                // A losing spin builds its strips again at the end and nothing reads these: the stream
                // moves on by the draws they would take.
                if (Pays() || !SkipSecond()) {
                    Gen_Second();
                    if (Pays()) return;
                }
                const auto h = sd.hitState;
                if (!HasFlag(h, H::Es_ScatterHit) && !HasFlag(h, H::Es_BonusHit) && !HasFlag(h, H::Es_JumboHit) &&
                    !HasFlag(h, H::Es_ScatterCurrent)) {
                    const float gap = sd.maxSerialNoFS == 0
                                          ? 0.0f
                                          : UtilMath::Divide(static_cast<float>(sd.currentSerialNoFS),
                                                             static_cast<float>(sd.maxSerialNoFS), 0.0f);
                    // Each tease has its step in the table: past its last step there is no tease.
                    const bool stepListed = sd.forceFs2Cnt >= 0 &&
                                            sd.forceFs2Cnt < static_cast<int>(sd.forceFs2HitPer.size());
                    if (sd.forceFs2Cnt < sd.forceFs2Max && stepListed &&
                        gap * 100.0f >=
                            static_cast<float>(sd.forceFs2HitPer[static_cast<std::size_t>(sd.forceFs2Cnt)])) {
                        Gen_FreeSpin(2);
                        ++sd.forceFs2Cnt;
                        if (sd.forceFs2HitPerIdx < static_cast<int>(sd.forceFs2HitPer.size()) - 1)
                            ++sd.forceFs2HitPerIdx;
                        Trace();
                    }
                }
            }
            finish();
            return;
        }
    }

    // The win check.
    if (pay < 1) {
        sd.regenTryCnt = -1;
        finish();
        return;
    }
    if (sd.boostIdx == 0 && sd.zeroCancelPer > -1) {
        const float back = UtilMath::Divide(
            static_cast<float>(sd.zeroCancelWin + static_cast<std::uint64_t>(std::max(sd.TotalPay(), 0))),
            sd.betMoney + static_cast<float>(sd.zeroCancelUsed), 0.0f);
        if (back > sd.zeroCancelPer) {
            const bool keep = sd.gen_cancel;
            sd.gen_cancel = true;
            if (At(sd.gen_base, lev) >= 1) Add(sd.nsHitBaseCnt, lev, -1);
            if (sd.htbm >= 1) --sd.htbmCnt;
            Gen_BaseHit(true);
            sd.gen_cancel = keep;
            finish();
            return;
        }
    }
    const bool levelCap = At(sd.gen_base, lev) >= 1 && At(sd.nsHitBaseCnt, lev) >= At(sd.gen_base, lev);
    const bool poolCap = sd.htbm >= 1 && sd.htbmCnt >= sd.htbm;
    if (!levelCap && !poolCap) {
        sd.currentSerialNoHit = 0;
        sd.regenTryCnt = -1;
        finish();
        return;
    }
    sd.hitcanceled = true;
    std::int64_t w1 = sd.gData ? sd.gData->jackpotWinMoney : 0;
    if (poolCap) {
        const bool respin = HasFlag(sd.hitState, H::Es_RespinHit);
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
        if (respin) w1 = 0;
    }
    const std::int64_t p1 = sd.TotalPay();
    Gen_BaseHit(poolCap);
    if (!poolCap || !sd.gen_cancel) sd.currentSerialNoHit = 0;
    if (poolCap) {
        sd.htbmCnt = 0;
        Trace();
        const std::int64_t w2 = HasFlag(sd.hitState, H::Es_RespinHit) ? 0 : (sd.gData ? sd.gData->jackpotWinMoney : 0);
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
        const std::int64_t p2 = sd.TotalPay();
        const int level = sd.gData ? sd.gData->usr.uInfo.lev : 0;
        const int betRate = sd.gData ? sd.gData->currentBetRate : 0;
        const float perLevel = UtilMath::Divide(static_cast<float>((w1 + p1) - (w2 + p2)), static_cast<float>(level),
                                                0.0f);
        float measured = std::nearbyint(10.0f * UtilMath::Divide(perLevel, static_cast<float>(betRate), 0.0f));
        if (measured < 0) measured = 0;
        measured = std::nearbyint(At(sd.tbmLookup, L) * measured);
        // Beyond 32 bits the value cannot be banked: an engine error, and nothing is banked.
        if (!(measured >= static_cast<float>(std::numeric_limits<int>::min()) &&
              measured < static_cast<float>(std::numeric_limits<int>::max()))) {
            engine::Log::Error("canceledPay out of range: " + std::to_string(measured));
            sd.canceledPay = 0;
        } else {
            sd.canceledPay = static_cast<int>(measured);
        }
    } else {
        if (sd.nsHitBaseCnt && lev >= 0 && U(lev) < sd.nsHitBaseCnt->size()) (*sd.nsHitBaseCnt)[U(lev)] = 0;
        Trace();
    }
    finish();
}

void Gen_Std::Gen_FreeSpin(int n) {
    StageSceneData& sd = sData;
    const int t = sd.jsonRule_Symbol.bonusId >= 0 ? sd.jsonRule_Symbol.bonusId : sd.jsonRule_Symbol.scatterId;
    const auto& positions = sd.jsonRule_Symbol.bonusId >= 0 ? sd.resultBonus : sd.resultScatter;
    const auto& reel = sd.jsonRule_Engine.rule.ns.reel;
    const IntGridRef& lists = mode_ == Mode::FS ? sdSymbolListFirstFS_ : sdSymbolListFirstNS_;
    auto locked = [&sd](int r) { return U(r) < sd.lockedReel.size() && sd.lockedReel[U(r)]; };
    fsReel.clear();
    const int reels = static_cast<int>(reel.stripSlotCnt.size());
    for (int r = 0; r < reels; ++r) {
        const bool shows = lists && U(r) < lists->size() &&
                           std::find((*lists)[U(r)].begin(), (*lists)[U(r)].end(), t) != (*lists)[U(r)].end();
        if (shows && !locked(r)) fsReel.push_back(r);
    }
    if (n <= 2 && !fsReel.empty()) fsReel.pop_back();
    if (static_cast<int>(fsReel.size()) < n) return;
    engine::SysRandom shuffle(rnd_.Millisecond());
    Lib::UtilList::ShuffleWith(shuffle, fsReel, 0, -1);
    for (int r = 0; r < reels && U(r) < positions.size(); ++r) {
        if (locked(r)) continue;
        for (int p : positions[U(r)]) {
            int s = RNG_First(r);
            for (int redraws = 0; s == t && redraws < kTriggerRedraws; ++redraws) s = RNG_First(r);
            if (s == t) Lib::GlobalData::SendError("while count 100 in Gen_FreeSpin position 1");
            WriteCell(r, reel.top + At(reel.stripSlotCnt, r) - 1 - p, s, false);
        }
    }
    EngineRandomScope engineRnd(rnd_);
    for (int i = 0; i < n; ++i) {
        const int r = fsReel[U(i)];
        const int k = engineRnd.Range(0, At(reel.stripSlotCnt, r));
        WriteCell(r, reel.top + k, t, false);
    }
}

void Gen_Std::Gen_BaseHit(bool nohit) {
    Gen_CancelHit();
    if (!(nohit && sData.gen_cancel)) Gen_MinHit();
}

void Gen_Std::Gen_CancelHit() {
    auto wins = [this] {
        const auto h = sData.hitState;
        return Pays() || HasFlag(h, H::Es_ScatterHit) || HasFlag(h, H::Es_BonusHit) || HasFlag(h, H::Es_JumboHit);
    };
    Gen_First();
    Trace();
    for (int redraws = 0; redraws < kLosingRedraws && wins(); ++redraws) {
        Gen_First();
        Trace();
    }
}

void Gen_Std::Gen_MinHit() {
    StageSceneData& sd = sData;
    SetSpinCount();
    usedsymbol.clear();
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.forceHitSymbols.empty() || lines.empty()) {
        engine::Log::Warning("no minimum hit: the stage has no forced-hit symbols or no paylines");
        return;
    }
    const auto& reel = sd.jsonRule_Engine.rule.ns.reel;
    const int top = reel.top;
    EngineRandomScope engineRnd(rnd_);
    const int s = sd.forceHitSymbols[U(engineRnd.Range(0, static_cast<int>(sd.forceHitSymbols.size())))];
    const auto& line = lines[U(engineRnd.Range(0, static_cast<int>(lines.size())))];
    // Reels 0 to 2 carry the line and reel 3 is kept clear of it, as far as the stage has reels.
    const int reels = std::min(pReelCnt_, static_cast<int>(sd.pReelFirst.size()));
    for (int r = 0; r < std::min(3, reels); ++r) WriteCell(r, top + line.Item(r), s, true);
    const bool hasWild = !sd.jsonRule_Symbol.wildId.empty();
    for (int r = 0; r < std::min(4, reels); ++r) {
        for (int k = 0; k < At(reel.stripSlotCnt, r); ++k) {
            if (r < 3 && k == line.Item(r)) continue;
            auto rejected = [&](int c) {
                return c == s || c == sd.jsonRule_Symbol.scatterId || c == sd.jsonRule_Symbol.bonusId ||
                       (hasWild && std::find(sd.jsonRule_Symbol.wildId.begin(), sd.jsonRule_Symbol.wildId.end(), c) !=
                                       sd.jsonRule_Symbol.wildId.end()) ||
                       (r == 1 && std::find(usedsymbol.begin(), usedsymbol.end(), c) != usedsymbol.end());
            };
            int c = RNG_Second(r);
            for (int redraws = 0; redraws < kLosingRedraws && rejected(c); ++redraws) c = RNG_Second(r);
            if (r == 0) usedsymbol.push_back(c);
            WriteCell(r, top + k, c, true);
        }
    }
}

void Gen_Std::Gen_FsMinHit() { FsMinHit(true); }

void Gen_Std::FsMinHit(bool spareExpanding) {
    StageSceneData& sd = sData;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.fsForceHitSymbol.empty() || lines.empty() || sd.fsForceHitLine < 1) {
        engine::Log::Warning("no free-spin minimum hit: the stage has no forced-hit symbols or no paylines");
        return;
    }
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    // A stage with fewer paylines gets as many distinct lines as it has.
    const int count = std::min(sd.fsForceHitLine, static_cast<int>(lines.size()));
    std::vector<int>& chosen = fsReel; // reused as the chosen line list
    chosen.clear();
    int s = 0;
    {
        EngineRandomScope engineRnd(rnd_);
        s = sd.fsForceHitSymbol[U(engineRnd.Range(0, static_cast<int>(sd.fsForceHitSymbol.size())))];
        while (static_cast<int>(chosen.size()) < count) {
            const int l = engineRnd.Range(0, static_cast<int>(lines.size()));
            if (std::find(chosen.begin(), chosen.end(), l) == chosen.end()) chosen.push_back(l);
        }
    }
    const int expand = spareExpanding ? sd.expandSymbolId : 0;
    const int reels = std::min({3, pReelCnt_, static_cast<int>(sd.pReelFirst.size())});
    for (int l : chosen) {
        for (int r = 0; r < reels; ++r) {
            const int cell = top + lines[U(l)].Item(r);
            const auto& w = sd.pReelFirst[U(r)];
            if (expand >= 1 && cell >= 0 && U(cell) < w.size() && w[U(cell)] == expand) continue;
            WriteCell(r, cell, s, true);
        }
    }
}

bool Gen_Std::ContainsSlot(const std::vector<int>& source, int reelid, int slotid) const {
    const auto& lines = sData.jsonRule_Line.lineNS;
    const int top = sData.jsonRule_Engine.rule.ns.reel.top;
    for (int l : source)
        if (l >= 0 && U(l) < lines.size() && lines[U(l)].Item(reelid) + top == slotid) return true;
    return false;
}

void Gen_Std::Gen_BigWin() {
    StageSceneData& sd = sData;
    if (!sd.gData || !sd.userStage) return;
    const int umb = sd.userStage->comm.sInfo.umb;
    if (umb < 0 || umb > 2) return;
    const auto& rates = sd.gData->bigWin.rate;
    const int idx = static_cast<int>(rates.size()) - 1 - umb;
    if (idx < 0) return;
    int target = sd.lineCount * rates[U(idx)];
    if (umb == 1) target /= 3;
    else if (umb == 2) target /= 5;
    const auto& pays = sd.jsonRule_Pay.payNS.symbol;
    const auto& lines = sd.jsonRule_Line.lineNS;
    int j = -1, count = umb;
    for (int id = static_cast<int>(pays.size()) - 1; id >= 0; --id) {
        const auto& row = pays[U(id)];
        if (row.Count() > 0 && row.Item(row.Count() - 1) >= target) {
            j = id;
            break;
        }
    }
    if (j < 0) {
        j = sd.gameId == 300 ? 3 : 2;
        count = 3;
    }
    // A stage with fewer paylines gets as many distinct lines as it has.
    count = std::min(count, static_cast<int>(lines.size()));
    std::vector<int>& chosen = fsReel; // reused as the chosen line list
    chosen.clear();
    {
        EngineRandomScope engineRnd(rnd_);
        while (static_cast<int>(chosen.size()) < count) {
            const int l = engineRnd.Range(0, static_cast<int>(lines.size()));
            if (std::find(chosen.begin(), chosen.end(), l) == chosen.end()) chosen.push_back(l);
        }
    }
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    const int reels = std::min(sd.reelCount, static_cast<int>(sd.pReelFirst.size()));
    for (int r = 0; r < reels; ++r)
        for (int l : chosen) WriteCell(r, top + lines[U(l)].Item(r), j, true);
    if (sd.forceHitSymbols.empty()) return;
    engine::Random& plain = rnd_.Engine();
    for (int r = 0; r < reels; ++r) {
        const auto& w = sd.pReelFirst[U(r)];
        for (int c = 0; c < static_cast<int>(w.size()); ++c) {
            const int cell = w[U(c)];
            if ((cell == j && !ContainsSlot(chosen, r, c)) || cell <= 1)
                WriteCell(r, c, sd.forceHitSymbols[U(plain.Range(0, static_cast<int>(sd.forceHitSymbols.size())))],
                          true);
        }
    }
}

void Gen_Std::ResetMaxHitCount() { DrawMaxHitCount(); }

} // namespace Tarvo::StageScene_v2::Play
