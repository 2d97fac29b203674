#pragma once
// The top bar's booster notice, player notices and mission badge: a component on the top bar's own object
// implements this, and the bar hands it the events and moments that are theirs. Every call has an empty
// default, so a notice part answers only what it shows.

namespace Tarvo::Top {

class ITopBarNotices {
public:
    virtual ~ITopBarNotices() = default;

    // Events the bar hears for the notices, in the bar's wiring order.
    virtual void EvTop_BoostChange() {}
    virtual void EvPop_BigwinNotice() {}
    virtual void EvPop_JackpotNotice() {}
    virtual void EvMs_Complete() {}
    virtual void EvMs_Mission() {}
    virtual void EvMs_MissionClear() {}

    // Refreshes the booster notice (the lobby asks it when the bar comes on with boost spins left).
    virtual void ShowBoosterInfo() {}
    // The bar came up (once): the notice clock, the boost wheel's animator, the gold frame's width.
    virtual void OnTopAwake() {}
    // The bar's first start: the mission badge.
    virtual void OnTopFirstStart() {}
    // The bar was switched on: the notice check and the mission day check start from their first step.
    virtual void OnTopEnable() {}
    // The lobby switched the bar on, and the mission buttons: the completion animation hidden and its
    // routine stopped (the bar clears Es_Mission itself).
    virtual void HideMissionComplete() {}
};

} // namespace Tarvo::Top
