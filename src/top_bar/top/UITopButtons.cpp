// The top bar's buttons, the way from a stage back to the lobby, its small popups and its icons.

#include <algorithm>
#include <string>
#include <typeinfo>

#include "core/base/SingleTon.h"
#include "core/base/UtilEnum.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "server_link/signin/Facebook.h"
#include "top_bar/top/ITopBarNotices.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumSceneState;
using Lib::EnumStageSceneState;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;

namespace {

bool Has(EnumTopState state, EnumTopState check) { return Lib::UtilEnum::HasState(state, check); }

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}

template <class T>
bool Shown(const engine::Ref<T>& c) {
    const T* t = c.get();
    return t && t->gameObject()->activeSelf();
}

float StateLength(const engine::Ref<engine::Animator>& a) {
    const engine::Animator* an = a.get();
    return an ? an->GetCurrentAnimatorStateInfo(0).length : 0.f;
}

constexpr int kBusyStage = static_cast<int>(EnumStageSceneState::Es_FS) |
                           static_cast<int>(EnumStageSceneState::Es_BonusGame) |
                           static_cast<int>(EnumStageSceneState::Es_Respin) |
                           static_cast<int>(EnumStageSceneState::Es_Spin);

} // namespace

// --- The bar's popups ---

void UITop::BarPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}

void UITop::BarPopup::DisablePopup() {
    if (engine::Animator* a = popupani.get()) a->gameObject()->SetActive(false);
}

void UITop::LevelupPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
    GlobalData* g = GlobalData::Instance();
    if (!g) return;
    if (g->PeekPopup() == this) g->PopupRemove(true);
    else if (Lib::IPopup* top = g->PeekPopup())
        engine::Log::Warning(
            TextFormat::Format("popup type mismatch : level up/{0}", Lib::ShortTypeName(typeid(*top))));
}

// --- Home and leaving a stage ---

void UITop::Click_BtnHome() {
    if (!ButtonsOpen()) return;
    if (InStage()) {
        if (StageHolds(kBusyStage)) EvPop_StageExit();
        else Lobby();
    } else if (InLobby()) {
        Click_Profile();
    }
}

void UITop::Lobby() {
    if (!InStage()) return;
    GlobalData& g = gd();
    engine::Time::SetTimeScale(1);
    EventBag::Invoke(EnumEvent::EvSd_SendLast);
    if (engine::Toggle* t = optionButton.get()) t->SetIsOn(true);
    ShowOf(optionAni, false);
    isoptionani = false;
    Show(panExpDetail.get(), false);
    g.topState = g.topState & ~EnumTopState::Es_Option & ~EnumTopState::Es_Disappear;
    EventBag::Invoke(EnumEvent::Ev_SaveStateNow);
    auto it = g.userStageData.find(g.selectSNo);
    if (it != g.userStageData.end()) {
        const Lib::UserStageClass* part = it->second.RoomClass(g.selectRClass);
        if (part && part->sInfo.jptbm > 0) EventBag::Invoke(EnumEvent::EvNet_SendJPCoin);
    }
    Lib::KeepOnDevice(g);
    g.ChangeScene();
    engine::Engine::Get().scenes().LoadScene(GlobalData::stageLoad);
}

void UITop::EvPop_StageExit() {
    GlobalData& g = gd();
    Show(darkBack.get(), true);
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(&stageExitPopup);
    ShowOf(stageExit, true);
    StartCoroutine(StageExitOpen());
}

engine::Routine UITop::StageExitOpen() {
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{StateLength(stageExit)};
    // The stage stands still until a button of the question sets the time going again.
    engine::Time::SetTimeScale(0);
}

void UITop::CloseButton(engine::Animator* animator) {
    engine::Time::SetTimeScale(1);
    StartCoroutine(CloseCor(engine::Ref<engine::Animator>(animator), true));
}

void UITop::CloseStageExit() { CloseButton(stageExit.get()); }

engine::Routine UITop::CloseCor(engine::Ref<engine::Animator> animator, bool dark) {
    if (dark) Show(darkBack.get(), false);
    if (!Shown(animator)) co_return;
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (engine::Animator* a = animator.get()) {
        if (a->HasParameter("disappear")) a->SetTrigger("disappear");
        else a->Play("disappear");
    }
    co_await engine::WaitForSeconds{0.5f};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    ShowOf(animator, false);
    GlobalData& g = gd();
    if (Lib::IPopup* top = g.PeekPopup()) {
        const std::string name = Lib::ShortTypeName(typeid(*top));
        g.PopupRemove(true);
        engine::Log::Info(TextFormat::Format("close {0}", name));
    }
}

// --- Profile, VIP, buy, deal ---

void UITop::Pop_Close(int flags) {
    if (rePopStay) StopCoroutine(rePopStay);
    rePopStay = {};
    bPopStay = false;
    GlobalData& g = gd();
    const auto f = static_cast<EnumTopState>(flags);
    if (!Has(g.topState, f)) return;
    g.topState = g.topState & ~f;
    if (f == EnumTopState::Es_ExpDetail) Show(panExpDetail.get(), false);
    else if (f == EnumTopState::Es_LevelUp) StartCoroutine(LevelUpClose());
    else if (f == EnumTopState::Es_Unlocked) ShowOf(panUnlocked, false);
}

void UITop::Click_Profile() {
    if (!ButtonsOpen()) return;
    GlobalData& g = gd();
    g.ActionStart(Lib::EnumActionState::Profile, 5);
    Pop_Close(static_cast<int>(g.topState & ~EnumTopState::Es_Popup));
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EventBag::Trigger(EnumEvent::EvPop_Profile);
}

void UITop::Click_Vip() {
    if (!ButtonsOpen()) return;
    GlobalData& g = gd();
    g.ActionStart(Lib::EnumActionState::Profile, 5);
    Pop_Close(static_cast<int>(g.topState & ~EnumTopState::Es_Popup));
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EventBag::Trigger(EnumEvent::EvPop_Vip);
}

void UITop::Click_BtnBuy() {
    if (!ButtonsOpen()) return;
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EventBag::Trigger(EnumEvent::EvMs_Shop);
    EventBag::Trigger(EnumEvent::EvPop_BuyCoin);
}

void UITop::Click_BtnDeal() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EventBag::Trigger(EnumEvent::EvPop_SaleCoin);
}

void UITop::EvPop_BuySaleCoin() {
    Show(btnBuy.get(), true);
    Show(btnSale.get(), false);
}

// --- Jackpot chip popup ---

void UITop::Click_BtnSale() {
    GlobalData& g = gd();
    const bool blocked = Has(g.topState, EnumTopState::Es_Popup) || Has(g.topState, EnumTopState::Es_Disable) ||
                         Has(g.topState, EnumTopState::Es_Disappear) ||
                         (InStage() && StageHolds(static_cast<int>(EnumStageSceneState::Es_Bigwin)));
    if (blocked) {
        g.ActionFinish(Lib::EnumActionState::JackpotCoinPopup);
        return;
    }
    g.topState = g.topState | EnumTopState::Es_Popup;
    RepointChipTexts();
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    if (g.usr.uExt.chipDay < today) g.usr.uExt.chipDayCnt = 0;
    g.usr.uExt.chipDay = today;
    Show(darkBack.get(), true);
    if (engine::Text* t = chipPopupCount.get()) t->SetText(TextFormat::Format("{0:n0}", g.usr.uExt.chip));
    if (engine::Text* t = chipPopupToday.get())
        t->SetText(TextFormat::Format("{0}/{1}", g.usr.uExt.chipDayCnt, g.chip.dailyMax));
    EventBag::Invoke(EnumEvent::EvSn_Button);
    ShowOf(jackpotChipPopup, true);
    g.PushPopup(&jackpotPopup);
    g.ActionFinish(Lib::EnumActionState::JackpotCoinPopup);
}

void UITop::CloseJackpotChipPopup() {
    Show(darkBack.get(), false);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (engine::Animator* a = jackpotChipPopup.get()) a->Play("disappear");
    StartCoroutine(JackpotChipClose());
}

engine::Routine UITop::JackpotChipClose() {
    co_await engine::WaitForSeconds{1};
    ShowOf(jackpotChipPopup, false);
    GlobalData& g = gd();
    if (g.PeekPopup() == &jackpotPopup) g.PopupRemove(true);
    else if (Lib::IPopup* top = g.PeekPopup())
        engine::Log::Warning(
            TextFormat::Format("popup type mismatch : jackpot coin popup/{0}", Lib::ShortTypeName(typeid(*top))));
}

void UITop::SetDefaultJpImage() {
    GlobalData& g = gd();
    if (engine::Image* i = g.topChip.get()) i->SetSprite(defaultChipImage);
    if (engine::Image* i = g.chipPopupText.get()) i->SetSprite(defaultChipPopupContent);
    if (engine::Image* i = g.jpTimePopupText.get()) i->SetSprite(defaultJpTimeContent);
    engine::Transform* root = g.chipTopFrameRoot.get();
    engine::GameObject* frame = defaultJpChipFrame.get();
    if (!root || !frame) return;
    for (int i = root->childCount() - 1; i >= 0; --i) engine::Engine::Get().Destroy(root->GetChild(i)->gameObject());
    auto made = engine::SceneLoader::Instantiate(frame, root->gameObject(), false);
    if (!made) {
        engine::Log::Warning("jackpot chip frame not made: " + made.error());
        return;
    }
    engine::GameObject* copy = *made;
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalScale(engine::Vector3::one());
    RepointChipTexts();
}

void UITop::RepointChipTexts() {
    // The frame under the root is the lobby's default or a stage's jackpot-time frame: its "current" and
    // "today" texts are the popup's.
    engine::Transform* root = gd().chipTopFrameRoot.get();
    if (!root) return;
    for (int i = root->childCount() - 1; i >= 0; --i) {
        engine::GameObject* frame = root->GetChild(i)->gameObject();
        if (frame->IsDestroyed()) continue;
        engine::GameObject* c = frame->FindDeep("current");
        engine::GameObject* t = frame->FindDeep("today");
        if (c)
            if (auto* text = c->GetComponent<engine::Text>()) chipPopupCount = text;
        if (t)
            if (auto* text = t->GetComponent<engine::Text>()) chipPopupToday = text;
        if (c || t) return;
    }
}

// --- Experience detail panel ---

void UITop::Click_ExpDetail_Area() {
    if (!ButtonsOpen()) return;
    GlobalData& g = gd();
    if (Has(g.topState, EnumTopState::Es_ExpDetail)) {
        Pop_Close(static_cast<int>(EnumTopState::Es_ExpDetail));
        return;
    }
    g.topState = g.topState | EnumTopState::Es_ExpDetail;
    const double have = bExpChange ? expNow : static_cast<double>(g.usr.uInfo.exp);
    if (engine::Text* t = nextExp.get()) t->SetText(TextFormat::Format("{0:0,0}", std::max(0.0, expNext - have)));
    EventBag::Invoke(EnumEvent::EvSn_Button);
    Show(panExpDetail.get(), true);
    rePopStay = StartCoroutine(PopStay());
}

engine::Routine UITop::PopStay() {
    bPopStay = true;
    float sum = 0;
    while (sum < 5) {
        co_await engine::NextFrame{};
        sum += engine::Time::deltaTime();
    }
    rePopStay = {};
    Pop_Close(static_cast<int>(EnumTopState::Es_ExpDetail));
}

// --- Option menu ---

void UITop::Click_BtnOption() {
    if (!ButtonsOpen()) return;
    GlobalData& g = gd();
    if (isoptionani) {
        if (engine::Toggle* t = optionButton.get()) t->SetIsOnWithoutNotify(Has(g.topState, EnumTopState::Es_Option));
        return;
    }
    EventBag::Invoke(EnumEvent::EvSn_Button);
    StartCoroutine(OptionCor());
}

engine::Routine UITop::OptionCor() {
    isoptionani = true;
    GlobalData& g = gd();
    if (Has(g.topState, EnumTopState::Es_Option)) {
        co_await CloseCor(optionAni, false);
        isoptionani = false;
        g.topState = g.topState & ~EnumTopState::Es_Option;
        engine::Log::Info("option false");
    } else {
        ShowOf(optionAni, true);
        if (engine::Animator* a = optionAni.get()) a->SetTrigger("appear");
        co_await engine::WaitForSeconds{StateLength(optionAni)};
        isoptionani = false;
        g.topState = g.topState | EnumTopState::Es_Option;
        engine::Log::Info("option true");
    }
}

void UITop::EvPop_Close() {
    if (Has(gd().topState, EnumTopState::Es_Option)) StartCoroutine(OptionClose());
    Show(panExpDetail.get(), false);
}

engine::Routine UITop::OptionClose() {
    engine::Log::Info("popup_close option");
    while (isoptionani) co_await engine::NextFrame{};
    GlobalData& g = gd();
    if (!Has(g.topState, EnumTopState::Es_Option)) co_return;
    EventBag::Invoke(EnumEvent::EvSn_Button);
    isoptionani = true;
    if (engine::Animator* a = optionAni.get()) a->SetTrigger("disappear");
    if (engine::Toggle* t = optionButton.get()) t->SetIsOn(true);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{StateLength(optionAni)};
    ShowOf(optionAni, false);
    isoptionani = false;
    g.topState = g.topState & ~EnumTopState::Es_Option;
}

void UITop::OptionOff() {
    if (engine::Toggle* t = optionButton.get()) t->SetInteractable(false);
}

void UITop::OptionOn() {
    if (engine::Toggle* t = optionButton.get()) t->SetInteractable(true);
}

// --- Mission buttons ---

void UITop::Click_MissionNotice() {
    GlobalData& g = gd();
    if (Has(g.topState, EnumTopState::Es_Popup) || Has(g.topState, EnumTopState::Es_Disable) ||
        Has(g.topState, EnumTopState::Es_Disappear))
        return;
    if (InStage() && StageHolds(static_cast<int>(EnumStageSceneState::Es_Bigwin))) return;
    if (ITopBarNotices* n = notices()) n->HideMissionComplete();
    g.topState = g.topState & ~EnumTopState::Es_Mission;
    Click_Mission();
}

void UITop::Click_Mission() {
    if (!ButtonsOpen()) return;
    GlobalData& g = gd();
    Pop_Close(static_cast<int>(g.topState & ~EnumTopState::Es_Popup));
    if (ITopBarNotices* n = notices()) n->HideMissionComplete();
    g.topState = g.topState & ~EnumTopState::Es_Mission;
    EventBag::Invoke(EnumEvent::EvLobby_InActive);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EventBag::Trigger(EnumEvent::EvUI_Mission);
}

// --- Slide out and in ---

void UITop::EvTop_Disappear() {
    GlobalData& g = gd();
    if (Has(g.topState, EnumTopState::Es_Disappear)) return;
    for (const auto& a : topAni) {
        if (engine::Animator* an = a.get()) an->Play("appear");
    }
    g.topState = g.topState | EnumTopState::Es_Disappear;
}

void UITop::EvTop_Appear() {
    GlobalData& g = gd();
    if (!Has(g.topState, EnumTopState::Es_Disappear)) return;
    Refresh();
    for (const auto& a : topAni) {
        if (engine::Animator* an = a.get()) an->Play("disappear");
    }
    g.topState = g.topState & ~EnumTopState::Es_Disappear;
}

// --- Icon attention cycle ---

engine::Routine UITop::IconAniCycle() {
    const std::size_t kind = InStage() ? 1 : 0;
    const GlobalData& g = gd();
    if (kind >= g.common.topTime.size() || kind >= g.common.topPlay.size()) co_return;
    const std::vector<float> times = g.common.topTime[kind];
    const std::vector<std::vector<int>> groups = g.common.topPlay[kind];
    if (times.empty()) co_return;
    for (;;) {
        if (currentTopIconAni >= static_cast<int>(times.size())) currentTopIconAni = 0;
        const auto step = static_cast<std::size_t>(currentTopIconAni);
        co_await engine::WaitForSeconds{times[step]};
        float longest = 0;
        if (step < groups.size()) {
            for (int index : groups[step]) {
                if (index < 0 || static_cast<std::size_t>(index) >= topIconAni.size()) continue;
                engine::Animator* a = topIconAni[static_cast<std::size_t>(index)].get();
                if (!a) continue;
                if (!a->gameObject()->activeSelf()) a->gameObject()->SetActive(true);
                if (a->enabled() && a->gameObject()->activeInHierarchy()) a->SetTrigger("play");
                longest = std::max(longest, a->GetCurrentAnimatorStateInfo(0).length);
            }
        }
        currentTopIconAni += 1;
        if (currentTopIconAni >= static_cast<int>(times.size())) currentTopIconAni = 0;
        // A step that plays nothing still waits a frame, so the cycle never spins in one frame.
        if (longest > 0) co_await engine::WaitForSeconds{longest};
        else co_await engine::NextFrame{};
    }
}

engine::Routine UITop::TopEffectCycle() {
    const std::size_t kind = InStage() ? 1 : 0;
    const GlobalData& g = gd();
    if (kind >= g.common.topTime.size() || g.common.topTime[kind].empty()) co_return;
    const std::vector<float> times = g.common.topTime[kind];
    for (;;) {
        if (currentTopIconAni >= static_cast<int>(times.size())) currentTopIconAni = 0;
        co_await engine::WaitForSeconds{std::max(times[static_cast<std::size_t>(currentTopIconAni)], 0.01f)};
        if (engine::Animator* a = topEffectAni.get()) {
            a->gameObject()->SetActive(true);
            a->SetTrigger("play");
        }
    }
}

// --- Profile picture ---

void UITop::EvNet_LoginComplete() {
    Show(darkBack.get(), false);
    if (engine::Image* i = profileImage.get()) i->SetSprite(gd().userPortrait);
}

void UITop::EvTop_ChangePhoto() {
    if (engine::Image* i = profileImage.get()) i->SetSprite(gd().userPortrait);
}

void UITop::EvNet_LogOut() {
    if (engine::Image* i = profileImage.get()) i->SetSprite(gd().defaultPortrait);
}

void UITop::EvNet_Login() {
    Show(darkBack.get(), true);
    Lib::Facebook::LogIn();
}

// --- Coin shortage popup ---

void UITop::OpenNoMoney() {
    GlobalData& g = gd();
    g.PushPopup(&noMoneyPop);
    g.topState = g.topState | EnumTopState::Es_Popup;
    ShowOf(noMoneyPopup, true);
}

void UITop::NoMoney_Click_Buy() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (engine::Animator* a = noMoneyPopup.get()) a->Play("disappear");
    gd().PopupRemove(true);
    StartCoroutine(NoMoneyBuy());
}

engine::Routine UITop::NoMoneyBuy() {
    co_await engine::WaitForSeconds{0.5f};
    EventBag::Trigger(EnumEvent::EvPop_BuyCoin);
    co_await engine::WaitForSeconds{0.5f};
    ShowOf(noMoneyPopup, false);
}

void UITop::NoMoney_Close() {
    StartCoroutine(CloseCor(noMoneyPopup, true));
    GlobalData& g = gd();
    if (Lib::IPopup* top = g.PeekPopup()) {
        const std::string name = Lib::ShortTypeName(typeid(*top));
        g.PopupRemove(true);
        engine::Log::Info(TextFormat::Format("close {0}", name));
    }
}

} // namespace Tarvo::Top
