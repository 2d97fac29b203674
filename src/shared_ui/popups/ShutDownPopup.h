#pragma once
// The notice of a server maintenance about to begin, and its countdown. The web handler's notice call
// writes the announcement into GlobalData::commonPopupMsg and the start into maintenanceStartTimeMs (a
// UTC instant), then raises EvPop_ShutDown. The popup shows the announcement; once the player closes it a
// small badge ticks down each second ("4:05 Left"), and at zero the common popup's quit notice comes. The
// stage mode (EvPop_StageShutDown) sends the player from a stage back to the lobby instead.
//
// Without its look (no template) it skips the notice and goes straight to the countdown.

#include <cstdint>
#include <string>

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

namespace Tarvo::Lib {

class GlobalData;

class ShutDownPopup : public engine::Component, public IPopup {
public:
    engine::Ref<GlobalData> gData;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> leftTimeText; // its parent's parent is the countdown badge
    engine::Ref<engine::Animator> popupAni;
    bool isStage = false;
    int disappearHash = 0;

    // The badge's text for `remainingMs` left: minutes within the hour and two-digit seconds.
    [[nodiscard]] static std::string LeftTimeText(std::int64_t remainingMs);

    void Click_Ok();
    void ClosePopup() override { Click_Ok(); }
    void DisablePopup() override;
    void InteractButton();
    void OnChangeScene();

    void EvPop_ShutDown();
    void EvPop_StageShutDown();

    engine::Routine MaintenanceTimeCor();

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterShutDownPopup(engine::ComponentRegistry& registry);

    GlobalData& gd();
    void ShowNotice();
    [[nodiscard]] std::int64_t RemainingMs();
    [[nodiscard]] engine::GameObject* Badge() const;
    [[nodiscard]] engine::GameObject* NoticePanel() const;
    engine::Routine Closing();

    bool closing_ = false;
};

void RegisterShutDownPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
