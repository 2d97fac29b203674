#pragma once
// The booster offer of a stage that has just loaded, for a player without booster spins: a choice of
// booster packages, those never bought first (with their first-purchase terms), topped up at random with
// the others, always shown in package order.

#include <functional>
#include <string>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Text;
} // namespace engine

namespace Tarvo::Top {

// The packages the offer's `slots` show, given the first-purchase digits of the `n` packages: the never
// bought ones first, the rest chosen by `shuffle` (which reorders a list in place), in ascending order.
[[nodiscard]] std::vector<int> ChooseBoostPackages(int firBuyDigits, int n, int slots,
                                                   const std::function<void(std::vector<int>&)>& shuffle);

class BoostChance : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::GameObject> darkBack;
    std::vector<engine::Ref<engine::Text>> percentText, spinText, orgSpinText, priceText;
    std::vector<engine::Ref<engine::GameObject>> firstMark;
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Animator> popupAni;
    std::string percentformat = "+{0}%";
    std::string spinformat = "{0} s";
    std::string priceformat = "{0}";
    // The product each slot's buy button buys, as the offer last set it.
    std::vector<std::string> productIds;

    // Hands a slot's product to its store buy button (filled where the store buttons are known).
    std::function<void(engine::Button&, const std::string&)> setButtonProduct;

    void EvPop_BoostChance();
    void Init();
    void InteractButton();
    void EvBuy_Booster();
    void ShopButton(int) {}
    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterBoostChance(engine::ComponentRegistry& registry);
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterBoostChance(engine::ComponentRegistry& registry);

// The booster notice of a stage: how many boosts a spin uses at the current bet level while booster
// spins remain. Closing it has the spin bar show the booster multiplier again.
class boostNoti : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> boostText;
    engine::Ref<engine::Animator> popupAni;
    std::string format = "{0} BOOST";
    std::string formatja = "{0} B";

    void EvPop_BoostNoti();
    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;

private:
    friend void RegisterboostNoti(engine::ComponentRegistry& registry);
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterboostNoti(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
