#pragma once
// What the jackpot feature decides for the coming draw when EvJp_CheckNext (or EvJp_CheckGen) is raised,
// kept for every jackpot part of either engine; the generator's jackpot option reads it right after
// raising the event.

namespace Tarvo::StageKernel {

struct JackpotNext {
    bool isJackpot = false;     // jackpot symbols are to be placed on this draw
    int jackpotCount = 0;       // how many a jackpot result places
    bool cancelJackpot = false; // place none
    static JackpotNext& Shared();
};

} // namespace Tarvo::StageKernel
