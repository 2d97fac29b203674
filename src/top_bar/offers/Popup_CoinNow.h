#pragma once
// The coin-now offer: a coin shortage during play offers discounted coin packages, paced so that it
// shows at a new player's first shortage, then again once `buyNow.day` days have passed since it was last
// shown or once `buyNow.buyCashCnt` shortages were counted on the days after that; every other shortage
// shows a short notice whose buy button leads to the shop. Leaving the offer asks "are you sure".

#include <cstdint>
#include <memory>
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

// Whether a shortage shows the offer, and the pacing record after it.
struct CoinNowPace {
    bool show = false;
    std::int64_t buyNowDay = 0;
    int buyNowCnt = 0;
    friend bool operator==(const CoinNowPace&, const CoinNowPace&) = default;
};

// One shortage on day `today` (yyyymmdd) with the record (`buyNowDay`, `buyNowCnt`; -1 for a new
// player) and the pacing settings.
[[nodiscard]] CoinNowPace PaceCoinNow(std::int64_t buyNowDay, int buyNowCnt, std::int64_t today, int day,
                                      int buyCashCnt);

class Popup_CoinNow : public engine::Component, public Lib::IPopup {
public:
    // The "are you sure" popup on the popup stack.
    class SurePopup : public Lib::IPopup {
    public:
        engine::Ref<engine::Animator> popupani;
        engine::Ref<engine::Button> closeButton;
        void ClosePopup() override;
        void DisablePopup() override;
    };

    engine::Ref<engine::GameObject> darkBack;
    std::vector<engine::Ref<engine::Text>> oldCoin, currentCoin, percent, price;
    std::vector<engine::Ref<engine::GameObject>> firstMark;
    engine::Ref<engine::Animator> popupAni; // on the offer's own object
    engine::Ref<engine::Animator> noMoneyPopup, surePopup;
    std::unique_ptr<SurePopup> iSurePopup;
    bool isActive = false;

    void Init(); // a coin shortage
    void EvBuy_BuyNow();
    void NoMoney_Close();
    void Click_Buy();
    void CloseSurePopup();
    void ReturnSurePopup();

    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterPopup_CoinNow(engine::ComponentRegistry& registry);
    void Closing(engine::Ref<engine::Animator> a, engine::Ref<engine::GameObject> open, bool keepDark);
    static engine::Routine ClosingCor(engine::Ref<Popup_CoinNow> self, engine::Ref<engine::Animator> a,
                                      engine::Ref<engine::GameObject> open, bool keepDark);
    static engine::Routine BuyCor(engine::Ref<Popup_CoinNow> self);
    void ShowOffer();
};

void RegisterPopup_CoinNow(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
