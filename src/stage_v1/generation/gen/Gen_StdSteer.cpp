// The outcome steering of the engine-v1 generator: after each draw is scored it holds the free-spin
// trigger rate under its cap, forces a trigger after too long without one, teases with two trigger
// symbols, forces a small line win after a losing run, pays out the banked big win, cuts wins over the
// hit-base and pay budgets (banking their pay), cuts wins while boost row 0 returns too much, and draws
// losing boost and free spins again within the hit-rate allowance. Every redraw loop is bounded: after
// 99 redraws it reports and keeps what it has. Every path ends with the strip (SetSpinCount, Gen_Second).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilMath;
using H = EnumStageHitState;
namespace Opt = StageKernel::GenOptions;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

using Opt::At;
constexpr auto Add = Opt::AddAt;

constexpr int kLosingRedraws = 10;

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

void Gen_Std::EvGn_Gen() {
    const StageKernel::ReelDraw::Scope scope(draw_);
    StageSceneData& sd = sData;
    sd.canceledPay = 0;
    sd.regenTryCnt = 0;
    if (!sd.arrReelNextResult.empty()) {
        Gen_First_External();
        sd.arrReelNextResult.clear();
    } else {
        switch (sd.enumGen) {
        case EnumGenState::Es_NS: Gen_First(); break;
        case EnumGenState::Es_FS:
        case EnumGenState::Es_BoFS: Gen_FS(); return;
        case EnumGenState::Es_BoNS: Gen_Boost(); return;
        default: break; // the window left by the last draw is scored and steered
        }
    }
    Trace();
    auto finish = [this] {
        SetSpinCount();
        Gen_Second();
    };
    if (HasFlag(sd.hitState, H::Es_RespinHit)) {
        // A respin only counts its trigger: no cap, gap or budget applies.
        if (HasFlag(sd.hitState, H::Es_ScatterHit)) {
            ++sd.fsGenCount;
            sd.currentSerialNoFS = 0;
            sd.forceFs2Cnt = 0;
        }
        finish();
        return;
    }

    const bool a = HasFlag(sd.hitState, H::Es_ScatterHit);
    const bool b = HasFlag(sd.hitState, H::Es_BonusHit);
    const bool c = HasFlag(sd.hitState, H::Es_JumboGenHit);
    const bool w = Pays();
    if (a || (b && sd.jsonRule_Symbol.bonusId >= 0)) ++sd.fsGenCount;
    const float rate = static_cast<float>(sd.fsGenCount) /
                       static_cast<float>(std::max<std::uint32_t>(sd.totalSpinCount, 1));
    ++sd.currentSerialNoFS;
    ++sd.currentSerialNoHit;
    const int lev = sd.boostLevGenIdx;
    if (w || c) {
        if (At(sd.nsHitBase, lev) > 0) Add(sd.nsHitBaseCnt, lev, 1);
        if (sd.htbm > 0) ++sd.htbmCnt;
    }
    const bool x = b && HasFlag(sd.opState, EnumStageOption::Eo_Bonus);
    const int row = ModelRow();
    const float cap = At(sd.maxFSPer, row);
    const int hbm = sd.gData ? sd.gData->usr.uLoc.hbm : 0;
    const bool bigWinDue = hbm / 10 >= sd.bmuCoin && sd.levFirst.has_value();

    // The tease when the gap is far enough used: two trigger symbols that do not trigger.
    auto nearMiss = [this, &sd] {
        const float used = sd.maxSerialNoFS == 0 ? 0.0f
                                                 : static_cast<float>(sd.currentSerialNoFS) /
                                                       static_cast<float>(sd.maxSerialNoFS) * 100.0f;
        const bool listed = sd.forceFs2Cnt >= 0 && U(sd.forceFs2Cnt) < sd.forceFs2HitPer.size();
        if (sd.forceFs2Cnt < sd.forceFs2Max && listed &&
            used >= static_cast<float>(sd.forceFs2HitPer[U(sd.forceFs2Cnt)])) {
            Gen_FreeSpin(2);
            ++sd.forceFs2Cnt;
            Trace();
        }
    };
    auto bigWin = [this, &finish] {
        SetSpinCount();
        Gen_BigWin();
        ResetBmu();
        Trace();
        finish();
    };

    if (c || HasFlag(sd.hitState, H::Es_ScatterCurrent) || x) {
        if (a || x) {
            if (rate >= cap) {
                Gen_FreeSpin(2);
                Trace();
            }
            sd.currentSerialNoFS = 0;
            sd.forceFs2Cnt = 0;
        }
        finish();
        return;
    }
    if (a) {
        sd.currentSerialNoFS = 0;
        sd.forceFs2Cnt = 0;
        if (rate >= cap) {
            Gen_FreeSpin(2);
            Trace();
            finish();
            return;
        }
    } else {
        if (sd.currentSerialNoFS > sd.maxSerialNoFS) {
            if (rate < cap) {
                Gen_FreeSpin(3);
                ++sd.fsGenCount;
                sd.forceFs2Cnt = 0;
                ResetMaxFSCount();
                sd.currentSerialNoFS = 0;
                Trace();
                finish();
                return;
            }
            --sd.currentSerialNoFS; // the trigger stays due until the rate allows it
        }
        if (!w && !b) {
            if (sd.currentSerialNoHit > sd.maxSerialNoHit) {
                const bool keep = sd.isBaseHit;
                sd.isBaseHit = true;
                Gen_MinHit();
                sd.isBaseHit = keep;
                ResetMaxHitCount();
                Trace();
                finish();
            } else if (bigWinDue) {
                bigWin();
            } else {
                EngineRandomScope engineRnd(rnd_);
                nearMiss();
                engineRnd.Restore();
                finish();
            }
            return;
        }
    }

    if (!w) {
        // A bonus hit, or a scatter under the cap.
        if (bigWinDue) {
            bigWin();
            return;
        }
        if (sd.currentSerialNoHit > sd.maxSerialNoHit) {
            Gen_MinHit();
            ResetMaxHitCount();
            Trace();
            finish();
            return;
        }
        if (sd.boostIdx >= 1) {
            int redraws = 0;
            while (!(checkHitPer ? checkHitPer(sd.regenTryCnt) : true)) {
                if (redraws++ == Opt::kRedrawLimit) {
                    ReportLoop("Gen_Std EvGn_Gen position 1");
                    break;
                }
                ++sd.regenTryCnt;
                Gen_First();
                Trace();
                if (Pays()) break;
            }
        }
        SetSpinCount();
        Gen_Second();
        const auto h = sd.hitState;
        const bool hit = HasFlag(h, H::Es_ScatterHit) || HasFlag(h, H::Es_BonusHit) || HasFlag(h, H::Es_JumboGenHit);
        if (Pays() || hit) ResetMaxHitCount();
        if (Pays()) return;
        if (hit || HasFlag(h, H::Es_ScatterCurrent)) {
            finish();
            return;
        }
        nearMiss();
        finish();
        return;
    }

    // A win.
    if (sd.boostIdx == 0 && sd.zeroCancelPer > -1) {
        const float won = static_cast<float>(sd.zeroCancelWin) + static_cast<float>(sd.TotalPay());
        const float used = static_cast<float>(sd.zeroCancelUsed);
        // No stake yet and something won: the ratio is unbounded and passes.
        const bool over = used == 0.0f ? won > 0.0f : won / used > sd.zeroCancelPer;
        if (over) {
            const bool keep = sd.gencancel;
            sd.gencancel = true;
            Gen_BaseHit(true);
            sd.gencancel = keep;
            if (At(sd.nsHitBase, lev) > 0) Add(sd.nsHitBaseCnt, lev, -1);
            if (sd.htbm >= 1) --sd.htbmCnt;
            finish();
            return;
        }
    }
    const bool base = At(sd.nsHitBase, lev) >= 1 && At(sd.nsHitBaseCnt, lev) >= At(sd.nsHitBase, lev);
    const bool pay = sd.htbm >= 1 && sd.htbmCnt >= sd.htbm;
    if (!base && !pay) {
        ResetMaxHitCount();
        finish();
        return;
    }
    auto jackpotMoney = [&sd] {
        if (HasFlag(sd.hitState, H::Es_RespinHit) || !sd.gData) return std::int64_t{0};
        return sd.gData->jackpotWinMoney;
    };
    std::int64_t j0 = sd.gData ? sd.gData->jackpotWinMoney : 0;
    if (pay) {
        j0 = jackpotMoney();
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    }
    const std::int64_t t0 = sd.TotalPay();
    Gen_BaseHit(pay);
    if (pay) {
        sd.htbmCnt = 0;
        Trace();
        const std::int64_t j1 = jackpotMoney();
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
        const std::int64_t t1 = sd.TotalPay();
        const float level = sd.gData ? static_cast<float>(sd.gData->usr.uInfo.lev) : 0.0f;
        const float betRate = sd.gData ? static_cast<float>(sd.gData->currentBetRate) : 0.0f;
        const float perLevel = UtilMath::Divide(static_cast<float>((j0 + t0) - (j1 + t1)), level, 0.0f);
        float banked = std::nearbyint(UtilMath::Divide(perLevel, betRate, 0.0f) * 10.0f);
        if (banked < 0) banked = 0;
        banked = std::nearbyint(At(sd.tbmLookup, row) * banked);
        // Beyond 32 bits the value cannot be banked: an engine error, and nothing is banked.
        if (!(banked < static_cast<float>(std::numeric_limits<int>::max()))) {
            engine::Log::Error("canceledPay out of range: " + std::to_string(banked));
            banked = 0;
        }
        sd.canceledPay = static_cast<int>(banked);
    } else {
        if (sd.nsHitBaseCnt && lev >= 0 && U(lev) < sd.nsHitBaseCnt->size()) (*sd.nsHitBaseCnt)[U(lev)] = 0;
        Trace();
    }
    finish();
}

void Gen_Std::DrawUntilStanding(const char* where) {
    StageSceneData& sd = sData;
    for (int redraws = 0;; ++redraws) {
        Gen_First();
        Trace();
        const auto h = sd.hitState;
        if (Pays() || HasFlag(h, H::Es_ScatterHit) || HasFlag(h, H::Es_BonusHit) || HasFlag(h, H::Es_JumboGenHit) ||
            HasFlag(h, H::Es_RespinHit))
            return;
        if (checkHitPer ? checkHitPer(sd.regenTryCnt) : true) return;
        if (redraws == Opt::kRedrawLimit) {
            ReportLoop(where);
            return;
        }
        ++sd.regenTryCnt;
    }
}

void Gen_Std::Gen_FS() {
    DrawUntilStanding("Gen_FS position 1");
    SetSpinCount();
    Gen_Second();
}

void Gen_Std::Gen_Boost() {
    StageSceneData& sd = sData;
    DrawUntilStanding("Gen_Boost position 1");
    if (!Pays() && !sd.boForceSymbol.empty() && sd.gData) {
        // Where the boost run's payout stands against its sub-steps.
        const auto& loc = sd.gData->usr.uLoc;
        const int lev = sd.gData->usr.uInfo.lev;
        auto div = [](std::int64_t v, std::int64_t d) { return d == 0 ? std::int64_t{0} : v / d; };
        const std::int64_t coins = div(loc.boMaxCoin * lev, loc.boStep);
        const std::int64_t steps = div(loc.boSpinMax, loc.boStep);
        const std::int64_t k = sd.gData->boSubStep;
        const std::int64_t reached = div(loc.boSpinMax - sd.gData->usr.uExt.boCnt, div(steps, k));
        const std::int64_t perStep = div(coins, k);
        const std::int64_t paid = static_cast<std::int64_t>(loc.bgc) - loc.boc;
        if (paid < perStep * (reached + 1)) {
            const float f = UtilMath::Divide(static_cast<float>(paid - perStep * reached), static_cast<float>(perStep),
                                             0.0f);
            int symbol = -1;
            for (std::size_t i = 0; i < sd.boForcePer.size() && i < sd.boForceSymbol.size() && symbol < 0; ++i)
                if (f * 100.0f <= static_cast<float>(sd.boForcePer[i])) symbol = sd.boForceSymbol[i];
            const auto& lines = sd.jsonRule_Line.lineNS;
            if (symbol >= 0 && !lines.empty()) {
                const auto& line = lines[U(forceRnd_.Next(static_cast<int>(lines.size())))];
                bool held = false;
                for (int e = 0; e < 3; ++e) {
                    const int r = line.Item(e);
                    if (r >= 0 && U(r) < sd.arrReelFixed.size())
                        held = held || std::any_of(sd.arrReelFixed[U(r)].begin(), sd.arrReelFixed[U(r)].end(),
                                                   [](int v) { return v != -1; });
                }
                if (held) {
                    Lib::GlobalData::SendError("whilecount 20 gen_std v1, gen_boost()");
                } else {
                    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
                    for (int e = 0; e < 3; ++e) WriteCell(line.Item(e), top, symbol, false);
                    Trace();
                }
            }
        }
    }
    SetSpinCount();
    Gen_Second();
}

void Gen_Std::Gen_FreeSpin(int count) {
    engine::Log::Warning("gen add scatter " + std::to_string(count));
    if (!PlaceTriggers(count, true, false)) return;
    // The jackpot machine's last reel never shows 9 beside a forced trigger.
    const auto& h = sData.pReelFirstHit;
    if (sData.gameId == 400 && h.size() > 9 && h[9].size() > 1 && h[9][1] == 9) WriteCell(9, 1, 10, false);
}

bool Gen_Std::PlaceTriggers(int count, bool unlockedOnly, bool strip) {
    StageSceneData& sd = sData;
    const int t = TriggerSymbol();
    const Grid& positions = TriggerPositions();
    const auto& reel = sd.jsonRule_Engine.rule.ns.reel;
    const int reels = static_cast<int>(reel.stripSlotCnt.size());
    fsReel.clear();
    for (int r = 0; r < reels; ++r) {
        const bool stocks = pSymbolListFirst_ && U(r) < pSymbolListFirst_->size() &&
                            Contains((*pSymbolListFirst_)[U(r)], t);
        if (stocks && !(unlockedOnly && Locked(r))) fsReel.push_back(r);
    }
    if (fsReel.size() < 3) return false;
    if (count <= 2) fsReel.pop_back();
    engine::SysRandom shuffle(rnd_.Millisecond());
    Lib::UtilList::ShuffleWith(shuffle, fsReel, 0, -1);
    // The triggers the draw left are drawn away first.
    for (int r = 0; r < reels && U(r) < positions.size(); ++r) {
        if (unlockedOnly && Locked(r)) continue;
        for (int p : positions[U(r)]) {
            int s = 0;
            if (!DrawUntil(
                    s, [&] { return RNG_First(r); }, [t](int v) { return v != t; }))
                ReportLoop("Gen_FreeSpin position 1");
            WriteCell(r, Opt::At(reel.stripSlotCnt, r) - 1 - p + reel.top, s, strip);
        }
    }
    EngineRandomScope engineRnd(rnd_);
    for (int i = 0; i < count && U(i) < fsReel.size(); ++i) {
        const int r = fsReel[U(i)];
        WriteCell(r, reel.top + engineRnd.Range(0, Opt::At(reel.stripSlotCnt, r)), t, strip);
    }
    return true;
}

void Gen_Std::Gen_BaseHit(bool nohit) {
    auto wins = [this] {
        const auto h = sData.hitState;
        return Pays() || HasFlag(h, H::Es_ScatterHit) || HasFlag(h, H::Es_BonusHit) || HasFlag(h, H::Es_JumboGenHit);
    };
    Gen_First();
    Trace();
    for (int redraws = 0; redraws < kLosingRedraws && wins(); ++redraws) {
        Gen_First();
        Trace();
    }
    if (!(sData.gencancel && nohit)) Gen_MinHit();
}

void Gen_Std::Gen_CancelHit() {
    auto wins = [this] {
        const auto h = sData.hitState;
        return Pays() || HasFlag(h, H::Es_ScatterHit) || HasFlag(h, H::Es_BonusHit) || HasFlag(h, H::Es_JumboHit);
    };
    for (int redraws = 0; redraws < kLosingRedraws && wins(); ++redraws) {
        Gen_First();
        Trace();
    }
}

void Gen_Std::Gen_MinHit() {
    StageSceneData& sd = sData;
    usedsymbol.clear();
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.forceHitSymbols.empty() || lines.empty()) {
        engine::Log::Warning("no minimum hit: the stage has no forced-hit symbols or no paylines");
        return;
    }
    const auto& reel = sd.jsonRule_Engine.rule.ns.reel;
    const int top = reel.top;
    const auto& sym = sd.jsonRule_Symbol;
    EngineRandomScope engineRnd(rnd_);
    const int f = sd.forceHitSymbols[U(engineRnd.Range(0, static_cast<int>(sd.forceHitSymbols.size())))];
    const Lib::IntArray2D* line = &lines[U(engineRnd.Range(0, static_cast<int>(lines.size())))];
    if (NineOneCellReels()) {
        if (!sd.isBaseHit) {
            // The window is drawn until it wins nothing; no line is forced.
            auto wins = [this, &sd] {
                const auto h = sd.hitState;
                return Pays() || HasFlag(h, H::Es_ScatterHit) || HasFlag(h, H::Es_BonusHit) ||
                       HasFlag(h, H::Es_JumboGenHit);
            };
            for (int redraws = 0; wins(); ++redraws) {
                if (redraws == Opt::kRedrawLimit) {
                    ReportLoop("Gen_MinHit position 3");
                    break;
                }
                Gen_First();
                Trace();
            }
            return;
        }
        const int skip = sd.boostIdx < 1 ? At(sd.gen_cancel, sd.boostLevGenIdx) : 0;
        if (engineRnd.Range(0, 100) < skip) return;
        auto crossesLock = [this](const Lib::IntArray2D& l) {
            for (int k = 0; k < l.Count(); ++k)
                if (Locked(l.Item(k))) return true;
            return false;
        };
        for (int tries = 0; crossesLock(*line); ++tries) {
            if (tries == Opt::kRedrawLimit) {
                // Every line chosen crosses a locked reel: no minimum hit this time.
                ReportLoop("Gen_MinHit position 1");
                return;
            }
            line = &lines[U(engineRnd.Range(0, static_cast<int>(lines.size())))];
        }
        std::vector<int> onLine;
        for (int k = 0; k < line->Count(); ++k) {
            onLine.push_back(line->Item(k));
            WriteCell(line->Item(k), top, f, true);
        }
        for (int r = 0; r < 9; ++r) {
            if (Contains(onLine, r)) continue;
            int s = 0;
            auto fits = [this](int v) {
                return v >= 2 && v <= 7 && std::count(usedsymbol.begin(), usedsymbol.end(), v) <= 1;
            };
            if (!DrawUntil(
                    s, [&] { return RNG_Second(r); }, fits)) {
                ReportLoop("Gen_MinHit position 2");
                continue;
            }
            usedsymbol.push_back(s);
            WriteCell(r, top, s, true);
        }
        return;
    }
    // Three of a kind on reels 0 to 2 along the line, reels 0 to 3 otherwise kept clear of it.
    if (pReelCnt_ < 4 || reel.stripSlotCnt.size() < 4) {
        engine::Log::Warning("no minimum hit: it needs four reels, the stage has " + std::to_string(pReelCnt_));
        return;
    }
    for (int r = 0; r < 3; ++r) WriteCell(r, top + line->Item(r), f, true);
    auto plain = [&](int v) { return v != f && v != sym.scatterId && v != sym.bonusId && !Contains(sym.wildId, v); };
    auto fill = [&](int r, bool skipLine, bool unused, bool remember) {
        for (int k = 0; k < Opt::At(reel.stripSlotCnt, r); ++k) {
            if (skipLine && k == line->Item(r)) continue;
            int s = 0;
            if (!DrawUntil(
                    s, [&] { return RNG_Second(r); },
                    [&](int v) { return plain(v) && (!unused || !Contains(usedsymbol, v)); })) {
                ReportLoop("Gen_MinHit position 2");
                continue;
            }
            if (remember) usedsymbol.push_back(s);
            WriteCell(r, top + k, s, true);
        }
    };
    fill(1, true, false, true);
    fill(0, true, true, false);
    fill(2, true, true, false);
    fill(3, false, false, false);
}

void Gen_Std::Gen_FsMinHit() {
    StageSceneData& sd = sData;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (sd.fsForceHitSymbol.empty() || lines.empty()) return;
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    EngineRandomScope engineRnd(rnd_);
    const int f = sd.fsForceHitSymbol[U(engineRnd.Range(0, static_cast<int>(sd.fsForceHitSymbol.size())))];
    for (int n = 0; n < sd.fsForceHitLine; ++n) {
        const auto& line = lines[U(engineRnd.Range(0, static_cast<int>(lines.size())))];
        for (int r = 0; r < 3; ++r) {
            const int cell = top + line.Item(r);
            const auto& w = U(r) < sd.pReelFirst.size() ? sd.pReelFirst[U(r)] : std::vector<int>{};
            if (sd.expandSymbolId >= 0 && cell >= 0 && U(cell) < w.size() && w[U(cell)] == sd.expandSymbolId) continue;
            WriteCell(r, cell, f, true);
        }
    }
}

void Gen_Std::Gen_BigWin() {
    StageSceneData& sd = sData;
    if (!sd.gData || !sd.userStage) return;
    int u = sd.userStage->comm.sInfo.umb;
    if (u == -1) return;
    const auto& rates = sd.gData->bigWin.rate;
    const int idx = static_cast<int>(rates.size()) - 1 - u;
    if (idx < 0 || U(idx) >= rates.size()) return;
    int target = sd.lineCount * rates[U(idx)];
    if (u == 2) target /= 3;
    else if (u == 3) target /= 5;
    else if (u != 1) return;
    const auto& pays = sd.jsonRule_Pay.payNS.symbol;
    const auto& lines = sd.jsonRule_Line.lineNS;
    if (lines.empty()) return;
    int j = -1;
    std::vector<int> chosen;
    {
        EngineRandomScope engineRnd(rnd_);
        for (int id = static_cast<int>(pays.size()) - 1; id >= 0 && j < 0; --id) {
            const auto& row = pays[U(id)];
            if (row.Count() > 0 && row.Item(row.Count() - 1) >= target) j = id;
        }
        if (j < 0) {
            j = sd.gData->selectSNo == 300 ? 3 : 2;
            u = 3;
        }
        // A stage with fewer paylines gets as many distinct lines as it has.
        const int want = std::min(u, static_cast<int>(lines.size()));
        for (int tries = 0; static_cast<int>(chosen.size()) < want; ++tries) {
            if (tries == Opt::kRedrawLimit * want) {
                ReportLoop("Gen_BigWin position 1");
                break;
            }
            const int l = engineRnd.Range(0, static_cast<int>(lines.size()));
            if (!Contains(chosen, l)) chosen.push_back(l);
        }
    }
    if (NineOneCellReels()) {
        for (int l : chosen)
            for (int e = 0; e < 3; ++e) WriteCell(lines[U(l)].Item(e), 1, j, true);
        return;
    }
    const int top = sd.jsonRule_Engine.rule.ns.reel.top;
    engine::Random& plain = rnd_.Engine();
    for (int r = 0; r < sd.reelCount && U(r) < sd.pReelFirstHit.size(); ++r) {
        for (int l : chosen) WriteCell(r, top + lines[U(l)].Item(r), j, true);
        if (sd.forceHitSymbols.empty()) continue;
        const auto& h = sd.pReelFirstHit[U(r)];
        for (int cell = 0; cell < static_cast<int>(h.size()); ++cell) {
            const int s = h[U(cell)];
            if ((s == j && !ContainsSlot(chosen, r, cell)) || s <= 1)
                WriteCell(r, cell, sd.forceHitSymbols[U(plain.Range(0, static_cast<int>(sd.forceHitSymbols.size())))],
                          true);
        }
    }
}

void Gen_Std::ResetMaxHitCount() {
    DrawMaxHitCount();
    sData.currentSerialNoHit = 0;
}

} // namespace Tarvo::StageScene::Play
