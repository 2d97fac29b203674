#pragma once
// The question that unlocks a stage above the player's level with chips. Yes spends the chips through the
// in-app server (act 21200), whose reply refreshes the icon and queues the stage's download; a player
// with too few chips is sent to the no-chips notice instead.

#include <string>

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
class GlobalData;
}

namespace Tarvo::LobbyScene {

class UnLockStage : public engine::Component, public Lib::IPopup {
public:
    [[nodiscard]] static std::string PriceText(int chips);

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Animator> popupAni;
    int disappearHash = 0;
    bool isOpen = false;

    void OpenPopup();
    // Yes.
    void UnlockStage();
    void ClosePopup() override;
    void DisablePopup() override { gameObject()->SetActive(false); }

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterUnLockStage(engine::ComponentRegistry& registry);
    Lib::GlobalData& gd();
    engine::Routine Closing(bool toNoChips);
    bool closing_ = false;
};

void RegisterUnLockStage(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
