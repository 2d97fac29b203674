#pragma once
// What a one-cell reel tells the lock-reel anticipation: a whole reel is held, or free again. The
// lock-reel variant of each engine's anticipation implements it; the reels, above the anticipation, call it.

namespace Tarvo::StageKernel {

class IReelLockAnticipation {
public:
    virtual ~IReelLockAnticipation() = default;
    virtual void Lock(int reelId) = 0;
    virtual void Unlock(int reelId) = 0;
};

} // namespace Tarvo::StageKernel
