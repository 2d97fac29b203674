#pragma once
// The top bar's booster notice: how many boosted spins the player has left. In a running stage it counts
// down from the old number to the new one as spins use boosts; elsewhere the number changes at once. The
// last boosted spin hides it. It sits on the top bar's object.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvo::Top {

class TopBoosterNotice : public engine::Component {
public:
    engine::Ref<engine::Animator> boosterNotice;
    engine::Ref<engine::Text> boosterAmount;
    engine::Ref<engine::RectTransform> goldFrame, silverFrame, boNotiClickArea;
    float goldposition = 0;
    float silverposition = -260;
    bool goldstate = true;
    std::string boostTextFormat = "cBOOST{0}";
    std::string boostTextFormatja = "cB{0}";

    // Brings the notice up to the player's boosted spins.
    void ShowBoosterInfo();
    // The notice's click area: in a stage, the booster information popup.
    void ShowBoostPopup();
    // The notice's text for `count` spins, in the language in force.
    [[nodiscard]] std::string BoostText(int count) const;

protected:
    void Awake() override;

private:
    friend void RegisterTopBoosterNotice(engine::ComponentRegistry& registry);
    void EvTop_BoostChange() { ShowBoosterInfo(); }
    void WriteText(int count);
    void Resize();
    void PlaceGold();
    engine::Routine CountDown();
    engine::Routine Hiding();
    engine::Routine LobbyShowing();
};

void RegisterTopBoosterNotice(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
