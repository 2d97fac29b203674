#pragma once
// A stage plot under the stage's skin that takes the pick count the in-app server drew for its bonus
// (the reply to act 16008 of kind 0). The stage hub finds it by this interface, as the hub sits below
// the plots.

namespace Tarvo::StageScene_v2 {

class PlotPickTarget {
public:
    virtual void SetPickCount(int pickNo) = 0;

protected:
    PlotPickTarget() = default;
    PlotPickTarget(const PlotPickTarget&) = default;
    PlotPickTarget& operator=(const PlotPickTarget&) = default;
    ~PlotPickTarget() = default;
};

} // namespace Tarvo::StageScene_v2
