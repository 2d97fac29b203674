#pragma once
// The one handler of completed store purchases. The store reports each completed purchase to Fulfill and
// each failed one to Fail; Fulfill records which shop item was bought (the last-bought reference the
// stage boost logic reads), decides whether the item's first-purchase terms apply and asks the in-app
// server to credit it (act 95000 or 95200). The server credits each store transaction once and finishes
// it in the store only once the credit is saved; a purchase the store still holds unfinished when the
// game comes up (a killed process, a failed credit) is handed in again here, once per run.
//
// The component lives on a kept object beside the global store and takes the store's reports as it comes
// up; the shop's, the offers' and the lobby's buy buttons (StoreButton) start the purchases.

#include <optional>
#include <string>
#include <vector>

#include "core/settings/BuyItemInfo.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "platform/services/PurchaseService.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class GlobalData;
struct ProductRow;

class BuyButton : public engine::Component {
public:
    engine::Ref<GlobalData> gData;

    // The handler of the running game: the first active one, none when none is up.
    [[nodiscard]] static BuyButton* Current();

    void Init() {}
    void Fulfill(const std::optional<platform::StoreProduct>& product);
    void Fail(const std::optional<platform::StoreProduct>& product, platform::PurchaseFailureReason reason);
    // The coin and boost branches of Fulfill; id is the item's index 0 to 5 (code is not read).
    void SetBuyCoin(int id);
    void ChangeBoost(const std::string& code, int id);
    // The coins of the first item with the code, else 0; the item itself, else none.
    [[nodiscard]] static int FindMoney(const std::string& code, const std::vector<BuyItemInfo>& items);
    [[nodiscard]] static std::optional<BuyItemInfo> FindBoost(const std::string& code,
                                                              const std::vector<BuyItemInfo>& items);

    // Takes the store's reports (the store keeps one listener; this puts ours back).
    void Connect();
    // Hands every purchase the store still holds unfinished to Fulfill, once per run, when the store is up,
    // the in-app server is there and a player is loaded; a transaction credited before is only finished.
    // False while those are not all there yet.
    bool RecreditUnfinished();
    [[nodiscard]] bool recredited() const { return recredited_; }

protected:
    void Awake() override;
    void Start() override;

private:
    GlobalData& gd();
    void Credit(const ProductRow& row);
    engine::Routine RecreditWhenReady();

    bool recredited_ = false;
};

// A store buy button: a tap starts the purchase of its product. Completion reaches BuyButton::Fulfill.
class StoreButton : public engine::Component {
public:
    std::string productId;
    void Click();
};

void RegisterPurchaseComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
