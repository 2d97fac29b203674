#pragma once
// The time-limited sale: while a sale runs its popup shows the sale package and counts down what is left
// of it. The lobby's daily flow opens it once after a sale has started, and the sale buttons of the bars
// open or close it on demand. A second, smaller popup shows one given package; nothing opens it yet.

#include <cstdint>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class Text;
} // namespace engine

namespace Tarvo::Lib {
struct BuyItemInfo;
}

namespace Tarvo::LobbyScene {

class TimeOffer : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> timeText, coinText, oldCoinText, priceText, perCoinText, chipText;
    engine::Ref<engine::GameObject> firstMark;
    engine::Ref<engine::Animator> popupAni;
    bool isActive = true;
    std::int64_t timeLeft = 0; // seconds

    // The sale's time left as the popup writes it: hours, minutes and seconds, two digits each.
    [[nodiscard]] static std::string TimeLeftText(std::int64_t seconds);

    void EvPop_SaleCoin();
    void EvPop_BuySaleCoin();
    void Init();
    void EndTimeOffer();
    void InteractButton() {}
    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    friend void RegisterTimeOffer(engine::ComponentRegistry& registry);
    engine::Routine Timer();
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterTimeOffer(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene

namespace Tarvo::Lib {

// One sale package shown as given.
class TimeOffer : public engine::Component, public IPopup {
public:
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> coinText, priceText, chipText;
    engine::Ref<engine::Animator> popupAni;

    void Init(const BuyItemInfo& item);
    void Close();
    void ClosePopup() override { Close(); }
    void DisablePopup() override;

private:
    friend void RegisterLibTimeOffer(engine::ComponentRegistry& registry);
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterLibTimeOffer(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
