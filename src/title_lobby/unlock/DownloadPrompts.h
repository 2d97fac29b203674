#pragma once
// Two download prompts that nothing in the game opens: the stage download question (with "do not ask
// again", skipped on Wi-Fi) and the stage data download notice. Their answer, EvLobby_ReadyDownload, has
// no listener, so they change nothing about downloads.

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
class Toggle;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class StageDownloadPopup : public engine::Component, public Lib::IPopup {
public:
    static constexpr const char* kDoNotAskKey = "downloaddonotask";

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Toggle> checkBox;
    engine::Ref<engine::Button> yesButton, noButton;
    engine::Ref<engine::Animator> popupAni;
    int disappearHash = 0;
    float closeWait = 0.5f;

    void EvPop_StageDownload();
    void YesButton();
    void ClosePopup() override;
    void DisablePopup() override { gameObject()->SetActive(false); }
    void InteractButton();
    void EventUnregister();

protected:
    void Awake() override;

private:
    friend void RegisterDownloadPrompts(engine::ComponentRegistry& registry);
    engine::Routine Closing();
    bool closing_ = false;
};

class SDataDownloadPopup : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Animator> popupAni;
    int disappearHash = 0;
    float closeWait = 0.5f;

    void EvPop_SdataDownload();
    void ClosePopup() override;
    void DisablePopup() override { gameObject()->SetActive(false); }
    void InteractButton();
    void EventUnregister();

protected:
    void Awake() override;

private:
    friend void RegisterDownloadPrompts(engine::ComponentRegistry& registry);
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterDownloadPrompts(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
