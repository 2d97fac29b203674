#pragma once
// Asks the player to rate the game in the app store and pays a coin reward once the player comes back
// from the store page. The lobby's daily flow opens it; when it closes the flow goes on (Ev_AdClose).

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
} // namespace engine

namespace Tarvo::Top {

class RateUs : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::GameObject> rateCheck, rateReward;
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Animator> popupAni;
    bool rateclicked = false; // the store page was opened

    void EvPop_RateUs();
    void RateButton();
    void RewardButton();
    void InteractButton();
    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    friend void RegisterRateUs(engine::ComponentRegistry& registry);
    void StartClosing();
    engine::Routine Closing();
    engine::Routine Offline();
    bool closing_ = false;
    bool rewardTaken_ = false;
};

void RegisterRateUs(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
