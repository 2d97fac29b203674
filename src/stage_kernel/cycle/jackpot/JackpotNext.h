#pragma once
// What the jackpot feature decides for the coming draw when EvJp_CheckNext is raised, kept for every
// jackpot part and for as long as the engine lives; the generator's jackpot option reads it right after
// raising the event.

namespace Tarvo::StageKernel {

struct JackpotNext {
    bool isJackpot = false;
    int jackpotCount = 0;
    bool cancelJackpot = false;
    static JackpotNext& Shared();
};

} // namespace Tarvo::StageKernel
