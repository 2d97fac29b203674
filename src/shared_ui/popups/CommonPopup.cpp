#include "shared_ui/popups/CommonPopup.h"

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shared_ui/popups/LobbyLoadSeam.h"

namespace Tarvo::Lib {

namespace {

using Key = TextModule::KeyString;

bool AnyPopupOpen(const GlobalData& gd) { return UtilEnum::HasState(gd.topState, EnumTopState::Es_Popup); }

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// --- Layout actions ---

void CommonPopup::LayoutAction::Take(engine::Button* b) {
    button = b;
    call.reset();
    on = true;
    if (b && !b->onClick.calls.empty()) call = b->onClick.calls.front();
}

void CommonPopup::LayoutAction::Switch(bool wanted) {
    engine::Button* b = button.get();
    if (!b || !call || on == wanted) return;
    auto& calls = b->onClick.calls;
    if (wanted) calls.insert(calls.begin(), *call);
    else if (!calls.empty()) calls.erase(calls.begin());
    on = wanted;
}

// --- Coming up ---

GlobalData& CommonPopup::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

void CommonPopup::Awake() {
    gData = GlobalData::Instance();
    EventBag::AddListening(EnumEvent::EvPop_ErrorStop, this, &CommonPopup::EvPop_ErrorStop);
    EventBag::AddListening(EnumEvent::EvPop_ErrorQuit, this, &CommonPopup::EvPop_ErrorQuit);
    EventBag::AddListening(EnumEvent::EvPop_ErrorQuitMsg, this, &CommonPopup::EvPop_ErrorQuitMsg);
    EventBag::AddListening(EnumEvent::EvPop_StoreUpdate, this, &CommonPopup::EvPop_StoreUpdate);
    EventBag::AddListening(EnumEvent::EvPop_StageUpdate, this, &CommonPopup::EvPop_StageUpdate);
    EventBag::AddListening(EnumEvent::EvPop_OtherLogin, this, &CommonPopup::EvPop_OtherLogin);
    EventBag::AddListening(EnumEvent::EvPop_Maintenance, this, &CommonPopup::EvPop_Maintenance);
    EventBag::AddListening(EnumEvent::EvPop_ExitThis, this, &CommonPopup::EvPop_ExitThis);
    EventBag::AddListening(EnumEvent::EvPop_Rank, this, &CommonPopup::EvPop_Rank);
    EventBag::AddListening(EnumEvent::EvPop_ExitGame, this, &CommonPopup::EvPop_ExitGame);
    EventBag::AddListening(EnumEvent::EvPop_ErrorLobby, this, &CommonPopup::EvPop_ErrorLobby);
    EventBag::AddListening(EnumEvent::EvPop_StoreUpdateSelect, this, &CommonPopup::EvPop_StoreUpdateSelect);
    EventBag::AddListening(EnumEvent::EvPop_Disconnected, this, &CommonPopup::EvPop_Disconnected);
    EventBag::AddListening(EnumEvent::EvPop_SrvChange, this, &CommonPopup::EvPop_SrvChange);

    okLayout_.Take(okButton.get());
    yesLayout_.Take(yes_twoButton.get());
    noLayout_.Take(no_twoButton.get());
    engine::Button* rowNo = RowNoButton();
    rowNoLayout_.Take(rowNo != no_twoButton.get() ? rowNo : nullptr);
    if (engine::Text* t = content.get()) layoutRichText_ = t->richText;
    disappearHash = engine::Animator::StringToHash("disappear");
    reOpenHash = engine::Animator::StringToHash("reOpen");

    gameObject()->SetActive(false);
    popupAnim = gameObject()->GetComponent<engine::Animator>();
    if (engine::Button* ok = okButton.get()) ok->SetInteractable(false);

    const GlobalData* g = gData.get();
    if (g && (g->language == "ko" || (g->language == "gl" && g->localLanguage == "ko"))) {
        if (engine::Text* t = content.get()) t->font = kKoreanFont;
        if (engine::Text* t = otherContent.get()) t->font = kKoreanFont;
    }
}

void CommonPopup::OnEnable() { ApplyLineSpacing(); }

void CommonPopup::Start() { transform()->SetPosition({0, 0, 0}); }

void CommonPopup::ApplyLineSpacing() {
    const GlobalData* g = gData.get();
    if (!g || g->common.lineSpacing <= 0) return;
    if (engine::Text* t = content.get()) t->lineSpacing = g->common.lineSpacing;
}

bool CommonPopup::HasLayout() const { return content || okButton; }

engine::Button* CommonPopup::RowNoButton() const {
    const engine::Button* yes = yes_twoButton.get();
    engine::Transform* row = yes ? yes->transform()->parent() : nullptr;
    engine::Transform* no = row ? row->Find("NoButton") : nullptr;
    return no ? no->gameObject()->GetComponent<engine::Button>() : nullptr;
}

// --- What the handlers share ---

void CommonPopup::LobbyOff() { EventBag::Trigger(EnumEvent::EvLobby_InActive); }

void CommonPopup::Install(engine::Button* button, Action action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Ref<CommonPopup> self(this);
    button->onClick.AddListener([self, action] {
        if (CommonPopup* p = self.get()) (p->*action)();
    });
}

void CommonPopup::InstallOk(Action action) {
    okAction_ = action;
    if (action) Install(okButton.get(), action);
    else if (engine::Button* ok = okButton.get()) ok->onClick.RemoveAllListeners();
}

void CommonPopup::SetText(const std::string& text, bool fromServer) {
    engine::Text* t = content.get();
    if (!t) return;
    // A notice written by the server may not dress itself up as the game's own text.
    t->richText = fromServer ? false : layoutRichText_;
    t->SetText(text);
}

void CommonPopup::Play(int hash) {
    if (engine::Animator* a = popupAnim.get()) a->Play(hash);
}

void CommonPopup::ShowRow(bool row) {
    rowShown_ = row;
    if (engine::Button* ok = okButton.get()) ok->gameObject()->SetActive(!row);
    if (engine::Button* yes = yes_twoButton.get())
        if (engine::Transform* parent = yes->transform()->parent()) parent->gameObject()->SetActive(row);
}

bool CommonPopup::PopupOpen(bool over) {
    FinishPendingClose();
    GlobalData& g = gd();
    bool opened = false;
    if (over || !AnyPopupOpen(g) || g.multiPopup) {
        g.topState = g.topState | EnumTopState::Es_Popup;
        gameObject()->SetActive(true);
        g.PushPopup(this);
        isOpen = true;
        opened = true;
        // Without an opening animation nothing else would make OK react.
        if (!popupAnim) InteractButton();
    }
    g.ActionFinish(EnumActionState::CommonPopup);
    return opened;
}

void CommonPopup::OpenWithText(const std::string& text, bool fromServer, bool backdrop, bool over) {
    SetText(text, fromServer);
    if (PopupOpen(over)) {
        if (backdrop) Show(darkBack.get(), true);
        if (!HasLayout()) AnswerWithoutLayout();
    }
}

void CommonPopup::GuardedOpen(const std::string& text, bool fromServer, bool backdrop, bool over) {
    if (isOpen) {
        Play(reOpenHash);
        return;
    }
    OpenWithText(text, fromServer, backdrop, over);
}

void CommonPopup::ForcedOpen(const std::string& text) {
    FinishPendingClose();
    GlobalData& g = gd();
    SetText(text, false);
    Show(darkBack.get(), true);
    g.topState = g.topState | EnumTopState::Es_Popup;
    gameObject()->SetActive(true);
    g.PushPopup(this);
    isOpen = true;
    if (!popupAnim) InteractButton();
}

void CommonPopup::AnswerWithoutLayout() {
    const Action answer = rowShown_ ? noAction_ : okAction_;
    engine::Log::Warning("common popup has no look; answered at once");
    if (answer) (this->*answer)();
    else Close();
}

// --- Handlers ---

void CommonPopup::EvPop_ErrorStop() {
    LobbyOff();
    GlobalData& g = gd();
    const Key key = g.commonPopupString;
    std::string text;
    bool fromServer = false;
    if (key == Key::socketserverfail) {
        text = TextFormat::Format("{0}\r\n{1}", TextModule::String(key), g.commonPopupMsg);
        fromServer = true;
    } else if (key == Key::extra) {
        text = g.commonPopupMsg;
        fromServer = true;
    } else {
        text = TextModule::String(key);
    }
    InstallOk(nullptr);
    // This notice closes by the layout's own OK action, which the other notices switch off.
    okLayout_.Switch(true);
    okAction_ = &CommonPopup::Close;
    GuardedOpen(text, fromServer, true);
}

void CommonPopup::EvPop_ErrorQuit() {
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::Quit);
    GuardedOpen(TextModule::String(Key::webconnfail), false, true, true);
}

void CommonPopup::EvPop_ErrorQuitMsg() {
    LobbyOff();
    const GlobalData& g = gd();
    const bool extra = g.commonPopupString == Key::extra;
    const std::string text = extra ? g.commonPopupMsg : TextModule::String(g.commonPopupString);
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::Quit);
    GuardedOpen(text, extra, true, true);
}

void CommonPopup::EvPop_StoreUpdate() {
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::UpdateApp);
    GuardedOpen(TextModule::String(Key::upgrade_title), false, false);
}

void CommonPopup::EvPop_StageUpdate() {
    GlobalData& g = gd();
    if (AnyPopupOpen(g)) {
        g.ActionFinish(EnumActionState::CommonPopup);
        return;
    }
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::UpdateApp);
    GuardedOpen(TextModule::String(Key::upgrade_lobby), false, false);
}

void CommonPopup::EvPop_OtherLogin() {
    LobbyOff();
    if (isOpen) {
        Play(disappearHash);
        isOpen = false;
        closing_ = true;
        closingCor_ = StartCoroutine(Closing());
    }
    if (engine::Text* t = otherContent.get()) t->SetText(TextModule::String(Key::alreadyuse));
    if (engine::Animator* panel = otherLoginPopup.get()) panel->gameObject()->SetActive(true);
}

void CommonPopup::EvPop_Maintenance() {
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::Quit);
    OpenWithText(TextModule::String(Key::maintenance), false, true, true);
}

void CommonPopup::EvPop_ExitThis() {
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::Quit);
    OpenWithText(TextModule::String(Key::otherlogin), false, true, true);
}

void CommonPopup::EvPop_Rank() {
    GlobalData& g = gd();
    if (AnyPopupOpen(g)) {
        g.ActionFinish(EnumActionState::CommonPopup);
        return;
    }
    LobbyOff();
    okLayout_.Switch(true);
    InstallOk(&CommonPopup::Close);
    GuardedOpen(TextModule::String(Key::notournament), false, true);
}

void CommonPopup::EvPop_ExitGame() {
    if (exitopen) return;
    exitopen = true;
    LobbyOff();
    ShowRow(true);
    yesLayout_.Switch(false);
    Install(yes_twoButton.get(), &CommonPopup::ExitGame);
    noAction_ = nullptr; // no leaves the question to the row's own action
    OpenWithText(TextModule::String(Key::leavegame), false, true);
}

void CommonPopup::EvPop_ErrorLobby() {
    if (gd().enumSceneState == EnumSceneState::Es_LobbyScene) LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::ReloadLobby);
    ForcedOpen(TextModule::String(Key::crash_stage));
    if (!HasLayout()) {
        ReloadLobby();
        return;
    }
    pauseCor_ = StartCoroutine(PauseRoutine());
}

void CommonPopup::EvPop_StoreUpdateSelect() {
    ShowRow(true);
    yesLayout_.Switch(false);
    engine::Button* rowNo = RowNoButton();
    (rowNo == no_twoButton.get() ? noLayout_ : rowNoLayout_).Switch(false);
    Install(yes_twoButton.get(), &CommonPopup::UpdateApp);
    Install(rowNo, &CommonPopup::UpdateAppCancel);
    noAction_ = &CommonPopup::UpdateAppCancel;
    GuardedOpen(TextModule::String(Key::upgrade_title), false, false);
}

void CommonPopup::EvPop_Disconnected() {
    lastEvent = EnumEvent::EvPop_Disconnected;
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::Quit);
    if (isOpen) {
        Play(reOpenHash);
        return;
    }
    ForcedOpen(TextModule::String(Key::otherlogin));
    gd().ActionFinish(EnumActionState::CommonPopup);
    if (!HasLayout()) AnswerWithoutLayout();
}

void CommonPopup::EvPop_SrvChange() {
    lastEvent = EnumEvent::EvPop_SrvChange;
    LobbyOff();
    okLayout_.Switch(false);
    InstallOk(&CommonPopup::Quit);
    const bool wasOpen = isOpen;
    if (!wasOpen) ForcedOpen(TextModule::String(Key::waitconnect));
    gd().ActionFinish(EnumActionState::CommonPopup);
    if (!wasOpen && !HasLayout()) AnswerWithoutLayout();
}

// --- Actions ---

void CommonPopup::Quit() { engine::Engine::Get().Quit(); }

void CommonPopup::ExitGame() { engine::Engine::Get().Quit(); }

void CommonPopup::UpdateApp() {
    if (!engine::Application::OpenURL(kStoreUrl))
        engine::Log::Warning(std::string("store page not opened: ") + kStoreUrl);
    Quit();
}

void CommonPopup::UpdateAppCancel() {
    EventBag::Trigger(EnumEvent::Ev_PlayOldData);
    Close();
}

void CommonPopup::Close() {
    // The no-tournament notice has its layout action and its own both close: one close is enough.
    if (closing_) return;
    if (pauseCor_) StopCoroutine(pauseCor_); // a tap before the freeze must not freeze the game after it
    pauseCor_ = {};
    engine::Time::SetTimeScale(1);
    if (engine::Button* ok = okButton.get()) ok->SetInteractable(false);
    Play(disappearHash);
    isOpen = false;
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (gameObject()->activeInHierarchy()) {
        closing_ = true;
        closingCor_ = StartCoroutine(Closing());
    } else {
        FinishClosing(); // nothing shows, so nothing to wait for
    }
}

engine::Routine CommonPopup::Closing() {
    co_await closeWait;
    FinishClosing();
}

void CommonPopup::FinishPendingClose() {
    if (!closing_) return;
    if (closingCor_) StopCoroutine(closingCor_);
    FinishClosing();
}

void CommonPopup::FinishClosing() {
    closing_ = false;
    closingCor_ = {};
    exitopen = false;
    ApplyLineSpacing();
    GlobalData& g = gd();
    if (g.IsLastPopup()) Show(darkBack.get(), false);
    ShowRow(false);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (g.PeekPopup() == this) g.PopupRemove(true);
    // Last: a closing routine ends with its object.
    gameObject()->SetActive(false);
}

engine::Routine CommonPopup::PauseRoutine() {
    co_await engine::NextFrame{};
    if (gameObject()->GetComponent<engine::Animator>()) co_await closeWait;
    pauseCor_ = {};
    engine::Time::SetTimeScale(0);
}

void CommonPopup::ReloadLobby() {
    engine::Time::SetTimeScale(1);
    Show(darkBack.get(), false);
    Close();
    GlobalData& g = gd();
    g.ChangeScene();
    if (g.enumSceneState != EnumSceneState::Es_LoadingScene) {
        engine::Engine::Get().scenes().LoadScene(GlobalData::stageLoad);
        return;
    }
    if (!LobbyLoadSeam::LobbyLoad()) {
        // No loading scene answers: straight to the lobby rather than leave the player stuck.
        engine::Log::Warning("no loading scene to take the player to the lobby");
        engine::Engine::Get().scenes().LoadScene("Lobby");
    }
}

// --- Other operations ---

void CommonPopup::ClosePopup() {
    if (waitRecon) return;
    engine::Button* no = no_twoButton.get();
    engine::Button* press = no && no->gameObject()->activeInHierarchy() ? no : okButton.get();
    if (press) press->OnPointerClick({});
}

void CommonPopup::DisablePopup() {
    // Taken off with the whole stack: it is closed, so the next notice opens it again.
    isOpen = false;
    closing_ = false;
    closingCor_ = {};
    gameObject()->SetActive(false);
}

void CommonPopup::InteractButton() {
    if (engine::Button* ok = okButton.get()) ok->SetInteractable(true);
}

void CommonPopup::ExitOther() {
    Show(darkBack.get(), false);
    if (engine::Animator* panel = otherLoginPopup.get()) panel->Play(disappearHash);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    GlobalData& g = gd();
    Lib::SendAct(g, g.actID == kActEmpty30000 ? kActSocketLoginExit : kActLoginExit,
                 {.raise = Lib::ActRaise::NextFrame});
}

void CommonPopup::ExitApp() {
    GlobalData& g = gd();
    Lib::SendAct(g, g.actID == kActEmpty30000 ? kActSocketAppExit : kActAppExit, {.raise = Lib::ActRaise::NextFrame});
    Quit();
}

void CommonPopup::Reconnect() { gd().RestartApp(); }

void CommonPopup::ReOpen() {
    if (lastEvent != EnumEvent::EvPop_Disconnected) return;
    isOpen = false;
    EvPop_Disconnected();
}

engine::Routine CommonPopup::ReconnectCor() {
    waitRecon = true;
    co_await engine::WaitForSeconds(gd().srvChangeTi);
    gd().RestartApp();
}

void CommonPopup::OnChangeScene() {
    EventBag::RemoveListening(EnumEvent::EvPop_ErrorStop, this, &CommonPopup::EvPop_ErrorStop);
    EventBag::RemoveListening(EnumEvent::EvPop_ErrorQuit, this, &CommonPopup::EvPop_ErrorQuit);
    EventBag::RemoveListening(EnumEvent::EvPop_ErrorQuitMsg, this, &CommonPopup::EvPop_ErrorQuitMsg);
    EventBag::RemoveListening(EnumEvent::EvPop_StoreUpdate, this, &CommonPopup::EvPop_StoreUpdate);
    EventBag::RemoveListening(EnumEvent::EvPop_StageUpdate, this, &CommonPopup::EvPop_StageUpdate);
    EventBag::RemoveListening(EnumEvent::EvPop_OtherLogin, this, &CommonPopup::EvPop_OtherLogin);
    EventBag::RemoveListening(EnumEvent::EvPop_Maintenance, this, &CommonPopup::EvPop_Maintenance);
    EventBag::RemoveListening(EnumEvent::EvPop_ExitThis, this, &CommonPopup::EvPop_ExitThis);
    EventBag::RemoveListening(EnumEvent::EvPop_Rank, this, &CommonPopup::EvPop_Rank);
    EventBag::RemoveListening(EnumEvent::EvPop_ExitGame, this, &CommonPopup::EvPop_ExitGame);
    EventBag::RemoveListening(EnumEvent::EvPop_ErrorLobby, this, &CommonPopup::EvPop_ErrorLobby);
    EventBag::RemoveListening(EnumEvent::EvPop_StoreUpdateSelect, this, &CommonPopup::EvPop_StoreUpdateSelect);
    EventBag::RemoveListening(EnumEvent::EvPop_Disconnected, this, &CommonPopup::EvPop_Disconnected);
    EventBag::RemoveListening(EnumEvent::EvPop_SrvChange, this, &CommonPopup::EvPop_SrvChange);
}

// --- Registration ---

void RegisterCommonPopup(engine::ComponentRegistry& registry) {
    registry.Register<CommonPopup>("CommonPopup", [](engine::ComponentBuilder<CommonPopup>& b) {
        b.Field("darkBack", &CommonPopup::darkBack)
            .Field("content", &CommonPopup::content)
            .Field("okButton", &CommonPopup::okButton)
            .Field("yes_twoButton", &CommonPopup::yes_twoButton)
            .Field("no_twoButton", &CommonPopup::no_twoButton)
            .Field("otherLoginPopup", &CommonPopup::otherLoginPopup)
            .Field("otherContent", &CommonPopup::otherContent);
        b.Method("Close", &CommonPopup::Close)
            .Method("InteractButton", &CommonPopup::InteractButton)
            .Method("ExitOther", &CommonPopup::ExitOther)
            .Method("ExitApp", &CommonPopup::ExitApp)
            .Method("Reconnect", &CommonPopup::Reconnect)
            .Method("ReOpen", &CommonPopup::ReOpen)
            .Method("OpenPopup", &CommonPopup::OpenPopup);
    });
}

} // namespace Tarvo::Lib
