#pragma once
// The respin part as the hub, the reels and the scatter see it, and what it asks of the reels' cells and
// one-cell reels: the reels hand it the cells they hold, and it plays, stops and releases them.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "stage_kernel/parts/IRespinHold.h"
#include "stage_v2/data/StageParts.h"

namespace Tarvo::StageScene_v2 {

enum class EnumRespinType : int { Lock = 0, Spin3 = 1 };

using StageKernel::IRespinReel;
using StageKernel::IRespinSlot;

class IRespin : public ICommon {
public:
    virtual ~IRespin() = default;
    [[nodiscard]] virtual EnumRespinType RespinType() const = 0;
    [[nodiscard]] virtual int RespinSymbolId() const = 0;
    // A cell the reels now hold, with the overlay shown over it when it has one.
    virtual void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) = 0;
    virtual void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) = 0;
    virtual void AddRespinLockSlot(engine::Ref<IRespinReel> reel) = 0;
};

} // namespace Tarvo::StageScene_v2
