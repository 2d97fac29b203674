#pragma once
// The respin part as the hub, the reels and the scatter see it: the reels hand it the cells they hold
// (IRespinLocks), and it plays, stops and releases them. The kinds of respin are each engine's own
// (`Kind`).

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/parts/IRespinHold.h"

namespace Tarvo::StageKernel {

template <class Kind>
class IRespin : public ICommon, public IRespinLocks {
public:
    using EnumRespinType = Kind;
    ~IRespin() override = default;
    [[nodiscard]] virtual Kind RespinType() const = 0;
    [[nodiscard]] virtual int RespinSymbolId() const = 0;
    using IRespinLocks::AddRespinLockSlot;
    // A cell the reels now hold, without an overlay.
    virtual void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) = 0;
};

} // namespace Tarvo::StageKernel
