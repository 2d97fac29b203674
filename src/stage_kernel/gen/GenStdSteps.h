#pragma once
// What both engines' standard result generators do alike by their own names: listening to the generation
// events, reading the hub's table sources, and the symbol-role steps whose rule is the same in both (stacks,
// the scored change, held cells, expansion, all-wild reels), each advancing the value-row cursor first.
// The base also keeps the steering counters' redraws and the hit-distribution options of the last reel,
// whose draws each engine makes by its own rule (the hooks DistSymbol, PairSymbol and DistFsCell).
// A base over the engine's generator, which names this base its friend; the option chains bind the steps
// as the generator's own members.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <type_traits>
#include <vector>

#include "core/base/UtilEnum.h"
#include "core/containers/IntArray2D.h"
#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "core/store/EnumStageSceneState.h"
#include "core/util/UtilList.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/gen/GenModeSet.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_kernel/hit/HitChecks.h"

namespace Tarvo::StageKernel {

template <class Gen>
class GenStdSteps {
public:
    // The free-spin gap's limit drawn again around the model row's forceFs, never below 0.
    void ResetMaxFSCount() {
        Gen& g = self();
        const int row = g.ModelRow();
        const int range = GenOptions::At(g.sData.forceFsRange, row);
        g.sData.maxSerialNoFS = std::abs(GenOptions::At(g.sData.forceFs, row) + g.forceRnd_.Next(-range, range + 1));
    }

    // The big-win bank spent: the banked coins come off the player's hbm, the next step is picked and its
    // amount at the bet in force becomes the bank's target.
    void ResetBmu() {
        Gen& g = self();
        auto& sd = g.sData;
        if (!sd.gData || !sd.userStage) return;
        auto& hbm = sd.gData->usr.uLoc.hbm;
        hbm = std::max(hbm - sd.bmuCoin * 10, 0);
        Lib::StageInfoComm& info = sd.userStage->comm.sInfo;
        info.umb = Lib::UtilNumber::SelCntPick(info.forceUmb, sd.forceUmbRef, &g.rnd_.Shared(),
                                               Lib::UtilNumber::Refill::ReplaceWhenLengthDiffers);
        const auto& rates = sd.gData->bigWin.rate;
        const int idx = static_cast<int>(rates.size()) - 1 - info.umb;
        sd.bmuCoin = sd.lineCount * sd.gData->currentBetRate * GenOptions::At(rates, idx);
    }

protected:
    // The losing-run limit drawn again around the model row's forceHit; a negative limit stays negative,
    // so the next losing spin gets its minimum hit.
    void DrawMaxHitCount() {
        Gen& g = self();
        const int row = g.ModelRow();
        const int range = GenOptions::At(g.sData.forceHitRange, row);
        g.sData.maxSerialNoHit = GenOptions::At(g.sData.forceHit, row) + g.forceRnd_.Next(-range, range + 1);
    }

    // The hit distribution of normal spins on the last reel: the winning rows, shuffled, take symbols from
    // the distribution bag until one of the per-one symbols comes, then pairs; the other rows, shuffled,
    // take from the per-one table until something is placed, then pairs. Symbol 16 makes the result ready.
    void SOpt_HitDistPerOne() {
        Gen& g = self();
        auto& sd = g.sData;
        const int last = DistReel(sd.distTableNS);
        if (last < 0) return;
        if (std::accumulate(sd.distTableNS.begin(), sd.distTableNS.end(), 0) == 0) sd.distTableNS = sd.distNSRef;
        GenOptions::WinningRows(sd, sd.reelCount - 2);
        engine::SysRandom shuffle(g.rnd_.Millisecond());
        Lib::UtilList::ShuffleWith(shuffle, sd.hitSlots, 0, -1);
        const int top = sd.jsonRule_Engine.rule.ns.reel.top;
        bool placed = false, sixteen = false;
        for (int r : sd.hitSlots) {
            int symbol = 0;
            if (placed) {
                symbol = g.PairSymbol(last);
            } else {
                symbol = g.DistSymbol(sd.distTableNS);
                placed = std::find(sd.perOneSymbols.begin(), sd.perOneSymbols.end(), symbol) != sd.perOneSymbols.end();
                sixteen = sixteen || symbol == 16;
            }
            g.WriteCell(last, 4 - top - r, symbol, false);
        }
        Lib::UtilList::ShuffleWith(shuffle, g.slots, 0, -1);
        const int rows = std::min(GenOptions::At(sd.jsonRule_Engine.rule.ns.reel.stripSlotCnt, last),
                                  static_cast<int>(g.slots.size()));
        for (int k = 0; k < rows; ++k) {
            const int r = g.slots[GenOptions::U(k)];
            if (std::find(sd.hitSlots.begin(), sd.hitSlots.end(), r) != sd.hitSlots.end()) continue;
            int symbol = 0;
            if (placed) {
                symbol = g.PairSymbol(last);
            } else {
                if (std::accumulate(sd.perOneTable.begin(), sd.perOneTable.end(), 0) == 0)
                    sd.perOneTable = sd.perOneTableRef;
                symbol = GenOptions::WeightedDraw(sd.perOneTable, false, g.rnd_.Shared());
            }
            g.WriteCell(last, 4 - top - r, symbol, false);
            placed = true;
        }
        GenOptions::CopyWindowToStrip(sd, last);
        HitChecks<std::remove_reference_t<decltype(sd)>>::SetResultHitArray(sd);
        sd.genReady = sixteen;
    }

    // The hit distribution of free spins on the last reel: every winning row takes a symbol from the
    // free-spin distribution bag, refilled when it runs dry.
    void SOpt_HitDistFS() {
        Gen& g = self();
        auto& sd = g.sData;
        const int last = DistReel(sd.distTableFS);
        if (last < 0) return;
        GenOptions::WinningRows(sd, sd.reelCount - 2);
        for (int r : sd.hitSlots) {
            if (std::accumulate(sd.distTableFS.begin(), sd.distTableFS.end(), 0) == 0) sd.distTableFS = sd.distFSRef;
            const int cell = g.DistFsCell(last, r);
            g.WriteCell(last, cell, g.DistSymbol(sd.distTableFS), false);
        }
        GenOptions::CopyWindowToStrip(sd, last);
    }

    // The last reel, where a hit distribution draws; -1 where there is none to draw on or no `table` (an
    // error).
    [[nodiscard]] int DistReel(const std::vector<int>& table) {
        const auto& sd = self().sData;
        if (table.empty()) {
            engine::Log::Error("Hit dist Table is null.");
            return -1;
        }
        const int last = sd.reelCount - 1;
        if (last < 1 || GenOptions::U(last) >= sd.pReelFirst.size()) return -1;
        return last;
    }

    // The hub's tables in force again (a level switch), in the mode the next spin plays.
    void TakeChangedData() {
        Gen& g = self();
        ReadTableSources();
        g.pGenDivFirst_ = g.sData.genDivFirst;
        g.pGenSymbolListFirst_ = g.sData.genSymbolListFirst;
        if (Lib::UtilEnum::HasState(g.sData.nextState, Lib::EnumStageSceneState::Es_FS)) g.SetFS();
        else g.SetNS();
    }

    // Has the drawn result scored; whether it pays; the reels told the strip length of the coming spin.
    void Trace() { GenOptions::Score(self().sData); }
    [[nodiscard]] bool Pays() const { return GenOptions::Pays(self().sData); }
    void SetSpinCount() { Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_SetSpinCount); }

    void SOpt_Stacked_First(int rpos, int spos) {
        Gen& g = self();
        ++g.symbolRolePos;
        const int h = Value(g.pSymbolRoleFirst_, g.rngNo);
        if (h != -1) GenOptions::StackWindow(g.sData, rpos, spos, g.rngNo, h);
    }
    void SOpt_Stacked_Second(int rpos, int spos) {
        Gen& g = self();
        ++g.symbolRolePos;
        const int h = Value(g.pSymbolRoleSecond_, g.rngNo);
        if (h != -1) GenOptions::StackStrip(g.sData, rpos, spos, g.rngNo, h);
    }
    void SOpt_Change(int rpos, int spos) {
        (void)rpos, (void)spos;
        ++self().symbolRolePos; // holds a value row place in the chain; changes nothing per cell
    }
    void SOpt_Change() {
        Gen& g = self();
        ++g.symbolRolePos;
        GenOptions::ChangeScored(g.sData, g.pReelCnt_, *g.pStripSt_, *g.pStripEn_,
                                 GenOptions::RowAt(g.pSymbolRoleFirstEnd_, g.symbolRolePos));
    }
    void SOpt_Locking() {
        Gen& g = self();
        ++g.symbolRolePos;
        GenOptions::ApplyHeld(g.sData, g.pReelCnt_, g.rngNo);
    }
    void SOpt_Expanding() {
        Gen& g = self();
        ++g.symbolRolePos;
        GenOptions::Expand(g.sData, g.pReelCnt_);
    }
    void SOpt_AllWild_First() {
        Gen& g = self();
        ++g.symbolRolePos;
        GenOptions::AllWild(g.sData, g.pReelCnt_, GenOptions::RowAt(g.pSymbolRoleFirstEnd_, g.symbolRolePos), false);
    }
    void SOpt_AllWild_Second() {
        Gen& g = self();
        ++g.symbolRolePos;
        GenOptions::AllWild(g.sData, g.pReelCnt_, GenOptions::RowAt(g.pSymbolRoleSecondEnd_, g.symbolRolePos), true);
    }

    // The options of the roles both engines bind alike; the per-one option of the second end is the
    // engine's own, or none.
    [[nodiscard]] static GenRoleOptions<Gen>
    SharedRoleOptions(typename GenRoleOptions<Gen>::EndOption reelPerOne2Second) {
        using Cell = typename GenRoleOptions<Gen>::CellOption;
        using End = typename GenRoleOptions<Gen>::EndOption;
        return {&Gen::SOpt_ReelPerOne_First,
                &Gen::SOpt_ReelPerOneMulti_First,
                &Gen::SOpt_Stacked_First,
                static_cast<Cell>(&Gen::SOpt_Change),
                &Gen::SOpt_ReelPerOne_Second,
                &Gen::SOpt_ReelPerOneMulti_Second,
                &Gen::SOpt_Stacked_Second,
                &Gen::SOpt_Locking,
                &Gen::SOpt_Expanding,
                static_cast<End>(&Gen::SOpt_Change),
                &Gen::SOpt_AllWild_First,
                &Gen::SOpt_AllWild_Second,
                &Gen::SOpt_AllinOne,
                &Gen::SOpt_ReelPerOne2_FirstEnd,
                reelPerOne2Second};
    }

    // Entry `i` of the value row at the cursor.
    [[nodiscard]] int Value(const std::vector<Lib::IntArray2D>* rows, int i) const {
        return GenOptions::Value(GenOptions::RowAt(rows, self().symbolRolePos), i);
    }

    // The hub's table sources of both modes, as they stand now.
    void ReadTableSources() {
        Gen& g = self();
        g.sdSymbolListFirstNS_ = g.sData.arrSymbolListFirstNS;
        g.sdSymbolListFirstFS_ = g.sData.arrSymbolListFirstFS;
        g.sdSymbolListSecondNS_ = g.sData.arrSymbolListSecondNS;
        g.sdSymbolListSecondFS_ = g.sData.arrSymbolListSecondFS;
        g.sdDivFirstNS_ = g.sData.arrDivFirstNS;
        g.sdDivFirstFS_ = g.sData.arrDivFirstFS;
        g.sdDivSecondNS_ = g.sData.arrDivSecondNS;
        g.sdDivSecondFS_ = g.sData.arrDivSecondFS;
    }

    // Draws on EvGn_Gen and takes the hub's tables again on EvGn_ChangeData, until StopListening.
    void Listen() {
        Gen& g = self();
        g.listening_ = true;
        Lib::EventBag::AddListening(Lib::EnumEvent::EvGn_Gen, &g, &Gen::EvGn_Gen);
        Lib::EventBag::AddListening(Lib::EnumEvent::EvGn_ChangeData, &g, &Gen::EvGn_ChangeData);
    }
    void StopListening() {
        Gen& g = self();
        if (!g.listening_) return;
        g.listening_ = false;
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvGn_Gen, &g, &Gen::EvGn_Gen);
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvGn_ChangeData, &g, &Gen::EvGn_ChangeData);
    }

private:
    Gen& self() { return static_cast<Gen&>(*this); }
    const Gen& self() const { return static_cast<const Gen&>(*this); }
};

} // namespace Tarvo::StageKernel
