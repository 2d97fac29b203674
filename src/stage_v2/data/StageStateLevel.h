#pragma once
// Where the player left a stage in one room class: the saved stage level state, its free-spin run and the
// pick-bonus game's state. Kept as one JSON text in the room-class part of the stage record. An engine-v2
// state also keeps the win multiplier (after `tbm`) and, in its free-spin run, the run's hit and spin
// counts and the chosen option.

#include "stage_kernel/StageStateLevel.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::BonusState;

struct FreeSpinState : StageKernel::FreeSpinState {
    int hcnt = 0, scnt = 0, select = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        StageKernel::FreeSpinState::Fields(s, v);
        v("hcnt", s.hcnt), v("scnt", s.scnt), v("select", s.select);
    }
    friend bool operator==(const FreeSpinState&, const FreeSpinState&) = default;
};

struct StageStateLevel : StageKernel::StageStateLevel<FreeSpinState> {
    float mul = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        HeadFields(s, v);
        v("mul", s.mul);
        TailFields(s, v);
    }
    friend bool operator==(const StageStateLevel&, const StageStateLevel&) = default;
};

} // namespace Tarvo::StageScene_v2
