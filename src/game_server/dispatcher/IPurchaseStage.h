#pragma once
// What crediting a store purchase changes in the running stage's data hub, of either engine. The hub lives
// in a floor above the in-app server and implements this as a scene component; it hands itself to
// LocalHandler::purchaseStage when its stage comes up and is held by handle, so a purchase credited after
// the stage has closed finds none and leaves the stage alone.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

class IPurchaseStage {
public:
    virtual ~IPurchaseStage() = default;

    // The boost analytics' figure of the player taken when a bought boost run starts: coins per level x 10.
    virtual void SetBoStCoin(std::int64_t coinsPerLevel) = 0;
    // The boost step and the boost generation state from the player record's boost spins and run fields;
    // a purchase calls them in this order.
    virtual void SetBoostCnt() = 0;
    virtual void SetBoUnit() = 0;
    // Boost multipliers by room class, then bet level; the current one.
    [[nodiscard]] virtual const std::vector<std::vector<float>>& boMultiTbl() const = 0;
    virtual void SetBoMulti(float multi) = 0;
};

} // namespace Tarvo::Lib
