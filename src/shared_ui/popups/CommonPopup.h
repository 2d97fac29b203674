#pragma once
// The app's one message box for errors and notices: connection and server failures, forced and optional
// updates, maintenance, another login, the lobby's leave-game question, the no-tournament notice and the
// stage-crash notice that sends the player back to the lobby. It sits on the common canvas that outlives
// scene loads, so one popup serves every scene. Nobody calls it: a raiser writes
// GlobalData::commonPopupString (and commonPopupMsg) and raises one of the EvPop_ events it hears; the
// popup takes its text from the text tables, installs the action of OK (or of its yes/no pair) and goes on
// the popup stack. Text that came from the server is shown with its markup switched off.
//
// Its look is a template (see PopupTemplates.h). Without one the popup still takes every event and, as
// nothing can be tapped, answers it at once the way its OK (or, on a question, its no) would.

#include <functional>
#include <optional>
#include <string>

#include "core/events/EnumEvent.h"
#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/PersistentEvent.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Text;
} // namespace engine

namespace Tarvo::Lib {

class GlobalData;

class CommonPopup : public engine::Component, public IPopup {
public:
    // The store page that UpdateApp opens: the app's own page, fixed when the game is built.
    static constexpr const char* kAppPackageId = "com.tarvo.slots";
    static constexpr const char* kStoreUrl = "https://play.google.com/store/apps/details?id=com.tarvo.slots";
    // The font of Korean texts.
    static constexpr const char* kKoreanFont = "Font/NanumGothicBold_SDF33";

    engine::Ref<GlobalData> gData;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> yes_twoButton; // its parent is the two-button row, which holds "NoButton"
    engine::Ref<engine::Button> no_twoButton;
    engine::Ref<engine::Animator> otherLoginPopup; // its object is the other-login panel
    engine::Ref<engine::Text> otherContent;
    bool isOpen = false;
    bool waitRecon = false; // a restart is pending: the Back key is ignored
    engine::Ref<engine::Animator> popupAnim;
    int disappearHash = 0;
    int reOpenHash = 0;
    engine::WaitForSeconds closeWait{0.5f};
    EnumEvent lastEvent = EnumEvent::Ev_SaveSpinState;
    bool exitopen = false;

    // IPopup: the Back key presses no on a question, OK on anything else.
    void ClosePopup() override;
    void DisablePopup() override;

    // Called by the opening animation when it ends: OK reacts from then on.
    void InteractButton();
    void ExitOther();
    void ExitApp();
    void Reconnect();
    void ReOpen();
    engine::Routine ReconnectCor();
    void OpenPopup() {}
    void OnChangeScene();

    // The actions installed on the buttons.
    void Quit();
    void ExitGame();
    void UpdateApp();
    void UpdateAppCancel();
    void Close();
    void ReloadLobby();

    // The event handlers.
    void EvPop_ErrorStop();
    void EvPop_ErrorQuit();
    void EvPop_ErrorQuitMsg();
    void EvPop_StoreUpdate();
    void EvPop_StageUpdate();
    void EvPop_OtherLogin();
    void EvPop_Maintenance();
    void EvPop_ExitThis();
    void EvPop_Rank();
    void EvPop_ExitGame();
    void EvPop_ErrorLobby();
    void EvPop_StoreUpdateSelect();
    void EvPop_Disconnected();
    void EvPop_SrvChange();

    // Opens the popup unless another one is open (or multiPopup, or `over`, lets it over one); true when
    // it opened. The CommonPopup watch is finished either way.
    bool PopupOpen(bool over = false);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    friend void RegisterCommonPopup(engine::ComponentRegistry& registry);

    using Action = void (CommonPopup::*)();
    // A button's first layout-bound click action, which the handlers switch off and on.
    struct LayoutAction {
        engine::Ref<engine::Button> button;
        std::optional<engine::PersistentCall> call;
        bool on = true;
        void Switch(bool wanted);
        void Take(engine::Button* b);
    };

    GlobalData& gd();
    void LobbyOff();
    // Replaces the button's run-time actions with one.
    void Install(engine::Button* button, Action action);
    // The same for OK; none leaves OK with its layout action alone.
    void InstallOk(Action action);
    void SetText(const std::string& text, bool fromServer);
    // Guarded open: an open popup plays "reOpen" and keeps its text; otherwise the text and the open step.
    // A quit notice opens `over` any other popup: the work it reports has stopped, so it may not be lost.
    void GuardedOpen(const std::string& text, bool fromServer, bool backdrop, bool over = false);
    void OpenWithText(const std::string& text, bool fromServer, bool backdrop, bool over = false);
    void ForcedOpen(const std::string& text);
    void ShowRow(bool row);
    void ApplyLineSpacing();
    void Play(int hash);
    void AnswerWithoutLayout();
    [[nodiscard]] bool HasLayout() const;
    [[nodiscard]] engine::Button* RowNoButton() const;
    engine::Routine Closing();
    void FinishClosing();
    void FinishPendingClose();
    engine::Routine PauseRoutine();

    LayoutAction okLayout_, yesLayout_, noLayout_, rowNoLayout_;
    bool layoutRichText_ = true;
    // What OK (and no) would do now, for a popup without a look.
    Action okAction_ = nullptr;
    Action noAction_ = nullptr;
    bool rowShown_ = false;
    // A close under way; a notice that opens meanwhile finishes it first, so the old close cannot hide it.
    engine::RoutineHandle closingCor_;
    bool closing_ = false;
    engine::RoutineHandle pauseCor_;
};

void RegisterCommonPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
