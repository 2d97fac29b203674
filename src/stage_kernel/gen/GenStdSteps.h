#pragma once
// What both engines' standard result generators do alike by their own names: listening to the generation
// events, reading the hub's table sources, and the symbol-role steps whose rule is the same in both (stacks,
// the scored change, held cells, expansion, all-wild reels), each advancing the value-row cursor first.
// A base over the engine's generator, which names this base its friend; the option chains bind the steps
// as the generator's own members.

#include <vector>

#include "core/containers/IntArray2D.h"
#include "core/events/EventBag.h"
#include "stage_kernel/gen/GenModeSet.h"
#include "stage_kernel/gen/GenOptions.h"

namespace Tarvo::StageKernel {

template <class Gen>
class GenStdSteps {
protected:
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
