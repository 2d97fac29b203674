#pragma once
// The respin feature as the reels see it: it records what the reels hand it.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "stage_v1/data/IRespin.h"

namespace Tarvo::StageScene::Play::testing {

class RespinFake : public engine::Component, public IRespin {
public:
    [[nodiscard]] EnumRespinType RespinType() const override { return EnumRespinType::Lock; }
    [[nodiscard]] int RespinSymbolId() const override { return -1; }
    void AddRespinLockSlot(engine::Ref<StageKernel::IRespinSlot> slot) override { AddRespinLockSlot(slot, {}); }
    std::vector<engine::Ref<StageKernel::IRespinSlot>> slots;
    std::vector<engine::Ref<engine::GameObject>> overlays;
    std::vector<engine::Ref<StageKernel::IRespinReel>> reels;
    void Init() override {}
    void AddRespinLockSlot(engine::Ref<StageKernel::IRespinSlot> slot,
                           engine::Ref<engine::GameObject> lockObject) override {
        slots.push_back(slot);
        overlays.push_back(lockObject);
    }
    void AddRespinLockSlot(engine::Ref<StageKernel::IRespinReel> reel) override { reels.push_back(reel); }
};

} // namespace Tarvo::StageScene::Play::testing
