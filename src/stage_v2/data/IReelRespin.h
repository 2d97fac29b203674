#pragma once
// What the reels ask of the stage's respin feature: its kind and symbol, and taking the cells (or a whole
// one-cell reel) that a lock holds for the respins. The respin component implements it and is set on the
// hub as `respin`; a stage without one leaves it empty.

namespace engine {
class GameObject;
}

namespace Tarvo::StageScene_v2 {

namespace Play {
class Reel;
class SlotAction;
} // namespace Play

enum class EnumRespinType : int { Lock = 0, Spin3 = 1 };

class IReelRespin {
public:
    virtual ~IReelRespin() = default;
    [[nodiscard]] virtual EnumRespinType RespinType() const = 0;
    [[nodiscard]] virtual int RespinSymbolId() const = 0;
    // A locked cell, with the unmasked copy shown over it while locked (may be null).
    virtual void AddRespinLockSlot(Play::SlotAction* action, engine::GameObject* noMask) = 0;
    // A one-cell reel held as a whole.
    virtual void AddRespinLockSlot(Play::Reel* reel) = 0;
};

} // namespace Tarvo::StageScene_v2
