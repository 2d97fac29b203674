#pragma once
// The respin part as the hub, the reels and the scatter see it, and what it asks of the reels' cells and
// one-cell reels: the reels hand it the cells they hold, and it plays, stops and releases them. The kinds
// of respin are each engine's own (`Kind`).

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "stage_kernel/parts/ICommon.h"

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

template <class Kind>
class IRespin : public ICommon {
public:
    using EnumRespinType = Kind;
    ~IRespin() override = default;
    [[nodiscard]] virtual Kind RespinType() const = 0;
    [[nodiscard]] virtual int RespinSymbolId() const = 0;
    // A cell the reels now hold, with the overlay shown over it when it has one.
    virtual void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) = 0;
    virtual void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) = 0;
    virtual void AddRespinLockSlot(engine::Ref<IRespinReel> reel) = 0;
};

} // namespace Tarvo::StageKernel
