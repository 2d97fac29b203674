#pragma once
// The notice that the player has too few chips. Opened from the lobby it tells how many chips unlock a
// stage, with its own backdrop; opened over the shop it asks the player to buy chips and leaves the shop's
// backdrop alone.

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

namespace Tarvo::Top {

class NoChips : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::GameObject> darkBack, buyChipMsg, unlockMsg;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Animator> popupAni;
    std::string format = "You can unlock it with \r\n{0} <sprite index=0>.";
    int disappearHash = 0;
    bool isOpen = false;
    bool openAlone = false;

    void OpenPopup();
    void ClosePopup() override;
    void DisablePopup() override { gameObject()->SetActive(false); }

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterNoChips(engine::ComponentRegistry& registry);
    Lib::GlobalData& gd();
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterNoChips(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
