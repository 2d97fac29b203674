#pragma once
// What the stage act cases read and write of a stage's data hub, here over a fake hub's plain fields. A
// fixture over an engine's real hub gives the same names over the hub's own fields, so one case checks
// the handler against either.

#include <vector>

#include "core/records/stage/SpinData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib::testing {

template <class Hub, class Seam>
struct FakeHubAccess {
    void SetHubBet(int level) { hub->bet = level; }
    [[nodiscard]] int HubBet() const { return hub->bet; }
    void SetHubLineExp(int lineExp) { hub->lineExpValue = lineExp; }
    [[nodiscard]] SpinData& HubBatch() { return hub->batch; }
    [[nodiscard]] float HubBoMulti() const { return hub->boMulti; }
    [[nodiscard]] int HubBmuCoin() const { return hub->bmuCoin; }
    [[nodiscard]] const std::vector<int>& HubUseBase() const { return hub->useBase; }
    [[nodiscard]] engine::GameObject* HubObject() { return hub->gameObject(); }
    [[nodiscard]] engine::Ref<Seam> HubSeam() { return engine::Ref<Seam>(hub.get()); }

    engine::Ref<Hub> hub;
};

} // namespace Tarvo::Lib::testing
