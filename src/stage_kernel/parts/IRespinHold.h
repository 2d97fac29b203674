#pragma once
// What a respin feature holds of the reels, in both engines: the cells the reels lock for it (their
// animated symbols) and the one-cell reels that lock as a whole. The reels hand them over; the feature
// plays, stops and releases them. IRespinLocks is the hand-over as the reels call it.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::StageKernel {

// A reel cell's animated holder (the reels' slot action).
class IRespinSlot {
public:
    virtual ~IRespinSlot() = default;
    [[nodiscard]] virtual int SymbolId() const = 0;
    [[nodiscard]] virtual bool IsLocked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    // The cell's Active animation on, and off again.
    virtual void ActionPlayActive() = 0;
    virtual void ActionStop() = 0;
};

// A one-cell reel that locks as a whole.
class IRespinReel {
public:
    virtual ~IRespinReel() = default;
    [[nodiscard]] virtual int ReelId() const = 0;
    virtual void Unlock() = 0;
    virtual void PlayUnlock() = 0;
};

// The respin feature as the reels hand it what they lock.
class IRespinLocks {
public:
    virtual ~IRespinLocks() = default;
    // A cell the reels now hold, with the overlay shown over it (none when the reel has no overlays).
    virtual void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) = 0;
    virtual void AddRespinLockSlot(engine::Ref<IRespinReel> reel) = 0;
};

} // namespace Tarvo::StageKernel
