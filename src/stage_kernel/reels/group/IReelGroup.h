#pragma once
// The reel group as its reels and the anticipation see it; each engine's reel group implements it.

namespace Tarvo::StageKernel {

class IReelGroup {
public:
    virtual ~IReelGroup() = default;
    virtual void Init() = 0;
    virtual void InitView() = 0;
    // Every spinning reel to its fast or its normal cruising speed.
    virtual void SpinFast() = 0;
    virtual void SpinNormal() = 0;
    // Called by the last reel once it has sprung back: the spin is over.
    virtual void SpinEnd() = 0;
};

} // namespace Tarvo::StageKernel
