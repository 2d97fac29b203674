#include "top_bar/shop/BuyPopup_kr.h"

#include <algorithm>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/services/PurchaseService.h"
#include "server_link/analytics/GameLog.h"
#include "top_bar/shop/BuyItem.h"
#include "top_bar/shop/BuyPopup_d.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

bool IsOn(const engine::Ref<engine::Toggle>& t) { return t && t->isOn(); }

} // namespace

void BuyPopup_kr::Awake() {
    if (!popupAni) popupAni = gameObject()->GetComponent<engine::Animator>();
    // No stored arrow wait: the hint arrow waits its default.
    gd().freeCoinCount = Lib::UtilPrefs::GetInt(kFreeCoinCountKey, 0);
    RegisterEvents();
}

void BuyPopup_kr::RegisterEvents() {
    EventBag::AddListening(EnumEvent::EvPop_BuyCoin, this, &BuyPopup_kr::EvPop_BuyCoin_kr);
    EventBag::AddListening(EnumEvent::EvPop_FreeCoin, this, &BuyPopup_kr::EvPop_BuyCoin_kr);
    EventBag::AddListening(EnumEvent::EvPop_BuyBooster, this, &BuyPopup_kr::EvPop_BuyBooster_kr);
    EventBag::AddListening(EnumEvent::EvPop_Buy, this, &BuyPopup_kr::EvPop_Buy);
    EventBag::AddListening(EnumEvent::EvBuy_Booster, this, &BuyPopup_kr::EvBuy_Booster);
    EventBag::AddListening<BuyPopup>(EnumEvent::EvBuy_AdReward, this, &BuyPopup_kr::GetAdCoin);
    EventBag::AddListening(EnumEvent::EvBuy_ChipChange, this, &BuyPopup_kr::EvBuy_ChipChange);
}

void BuyPopup_kr::Start() {
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
}

void BuyPopup_kr::OnEnable() {
    if (IsOn(coinPageButton)) display_ = StartCoroutine(FreePageDisplay());
}

void BuyPopup_kr::Init() {
    BuildFreePage();
    BuildBoosterPage();
    BuildChipPage();
}

// --- Opening ---

void BuyPopup_kr::OpenFor(Opener page) {
    GlobalData& g = gd();
    if (InStage()) {
        Lib::SendAct(g, Lib::kActSpinBatch);
    }
    popupCallBack = page;
    Lib::SendAct(g, Lib::kActFirstBuyRenew);
}

void BuyPopup_kr::EvPop_Buy() {
    GlobalData& g = gd();
    const Opener page = popupCallBack;
    popupCallBack = nullptr;
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup) || !page) return;
    g.topState = g.topState | EnumTopState::Es_Popup;
    Init();
    (this->*page)();
}

std::vector<engine::Toggle*> BuyPopup_kr::PageToggles() const {
    return {coinPageButton.get(), boosterPageButton.get(), chipPageButton.get()};
}

engine::Toggle* BuyPopup_kr::LadderToggle() const { return coinPageButton.get(); }

void BuyPopup_kr::OpenPage(engine::Toggle* on) {
    GlobalData& g = gd();
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    for (engine::Toggle* t : PageToggles())
        if (t) t->SetIsOnWithoutNotify(t == on);
    g.PushPopup(this);
    if (engine::GameObject* d = darkBack.get()) d->SetActive(true);
    gameObject()->SetActive(true);
}

void BuyPopup_kr::ShowOnly(engine::GameObject* page) {
    for (const auto* p : {&coinPage, &boosterPage, &chipPage})
        if (engine::GameObject* go = p->get()) go->SetActive(go == page);
}

void BuyPopup_kr::OnClick_Coins() {
    if (!IsOn(coinPageButton)) return;
    ShowOnly(coinPage.get());
    if (gameObject()->activeInHierarchy()) {
        if (display_) StopCoroutine(display_);
        display_ = StartCoroutine(FreePageDisplay());
    }
}

void BuyPopup_kr::OnClick_Booster() {
    if (IsOn(boosterPageButton)) ShowOnly(boosterPage.get());
}

void BuyPopup_kr::OnClick_Chip() {
    if (IsOn(chipPageButton)) ShowOnly(chipPage.get());
}

// --- Chips ---

void BuyPopup_kr::BuildChipPage() {
    GlobalData& g = gd();
    const ChipPageTexts page = MakeChipPage(g, false);
    chipCoins = page.coins;
    ShowChipPage(page, g.usr.uExt.chip, ownChipText, jackpot_coinAmount, jackpot_chipAmount);
}

void BuyPopup_kr::BuyChip(int index) { RequestChipExchange(gd(), index); }

void BuyPopup_kr::EvBuy_ChipChange() { ShowChipExchange(gd().usr.uExt.chip, ownChipText); }

// Free coins of this shop's own kind: nothing grants them (the limit stays 0), so the button does nothing.
void BuyPopup_kr::GetFreeCoin() {
    const GlobalData& g = gd();
    if (g.freeCoinCount >= g.freeCoinMax) return;
}

// --- Boosts and closing ---

void BuyPopup_kr::EvBuy_Booster() {
    if (!gameObject()->activeInHierarchy()) return;
    const bool stage = InStage();
    if (stage) {
        // The running stage's state word of either engine: paused, not playing.
        EventBag::Invoke(EnumEvent::EvPlay_Pause);
        EventBag::Invoke(EnumEvent::EvPlay_PlayOff);
    }
    soundResume = false;
    ClosePopup();
    if (stage) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

void BuyPopup_kr::ClosePopup() {
    GlobalData& g = gd();
    if (adRewardCnt > 0) {
        Lib::GameLog::SendAdUdpAnalytics(g, adRewardCnt);
        adRewardCnt = 0;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(CloseSequence(soundResume));
    soundResume = true;
}

engine::Routine BuyPopup_kr::CloseSequence(bool resume) {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    GlobalData& g = gd();
    if (g.PeekPopup() != this) co_return;
    if (engine::GameObject* d = darkBack.get()) d->SetActive(false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    if (IsOn(coinPageButton) && !moneyBack.empty())
        if (engine::Animator* a = moneyBack[static_cast<std::size_t>(std::min(g.usr.uLoc.adCnt, LastStep()))].get())
            a->SetTrigger("off");
    co_await engine::WaitForSeconds{1};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (g.PeekPopup() == this) g.PopupRemove(resume);
    gameObject()->SetActive(false);
}

void BuyPopup_kr::OnClick_Buy() {
    GlobalData& g = gd();
    g.AbortAll();
    if (platform::PurchaseService::Current().IsInitialized()) return;
    if (adRewardCnt > 0) {
        Lib::GameLog::SendAdUdpAnalytics(g, adRewardCnt);
        adRewardCnt = 0;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(BuyErrorClose());
}

engine::Routine BuyPopup_kr::BuyErrorClose() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    GlobalData& g = gd();
    if (g.PeekPopup() != this) co_return;
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    if (IsOn(coinPageButton) && !moneyBack.empty())
        if (engine::Animator* a = moneyBack[static_cast<std::size_t>(std::min(g.usr.uLoc.adCnt, LastStep()))].get())
            a->SetTrigger("off");
    co_await engine::WaitForSeconds{1};
    g.commonPopupString = Lib::TextModule::KeyString::downloadfail_net;
    EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
    if (g.PeekPopup() == this) g.PopupRemove(soundResume);
    soundResume = true;
    gameObject()->SetActive(false);
}

void RegisterBuyPopup_kr(engine::ComponentRegistry& registry) {
    registry.Register<BuyPopup_kr>("BuyPopup_kr", [](engine::ComponentBuilder<BuyPopup_kr>& b) {
        b.Field("darkBack", &BuyPopup_kr::darkBack)
            .Field("coinPageButton", &BuyPopup_kr::coinPageButton)
            .Field("boosterPageButton", &BuyPopup_kr::boosterPageButton)
            .Field("chipPageButton", &BuyPopup_kr::chipPageButton)
            .Field("coinPage", &BuyPopup_kr::coinPage)
            .Field("boosterPage", &BuyPopup_kr::boosterPage)
            .Field("chipPage", &BuyPopup_kr::chipPage)
            .Field("boosterItems", &BuyPopup_kr::boosterItems)
            .Field("moneyBack", &BuyPopup_kr::moneyBack)
            .Field("money", &BuyPopup_kr::money)
            .Field("freeItemButtons", &BuyPopup_kr::freeItemButtons)
            .Field("freeCoinLeft", &BuyPopup_kr::freeCoinLeft)
            .Field("freeCoinButton", &BuyPopup_kr::freeCoinButton)
            .Field("arrowAnimator", &BuyPopup_kr::arrowAnimator)
            .Field("ownChipText", &BuyPopup_kr::ownChipText)
            .Field("jackpot_chipAmount", &BuyPopup_kr::jackpot_chipAmount)
            .Field("jackpot_coinAmount", &BuyPopup_kr::jackpot_coinAmount)
            .Field("redBack", &BuyPopup_kr::redBack)
            .Field("blueBack", &BuyPopup_kr::blueBack)
            .Field("yellowBack", &BuyPopup_kr::yellowBack)
            .Field("redTag", &BuyPopup_kr::redTag)
            .Field("blueTag", &BuyPopup_kr::blueTag)
            .Field("yellowTag", &BuyPopup_kr::yellowTag)
            .Field("hitMark", &BuyPopup_kr::hitMark)
            .Field("bestMark", &BuyPopup_kr::bestMark)
            .Field("firstMark", &BuyPopup_kr::firstMark);
        b.Method("ClosePopup", &BuyPopup_kr::ClosePopup)
            .Method("OnClick_Coins", &BuyPopup_kr::OnClick_Coins)
            .Method("OnClick_Booster", &BuyPopup_kr::OnClick_Booster)
            .Method("OnClick_Chip", &BuyPopup_kr::OnClick_Chip)
            .Method("OnClick_Buy", &BuyPopup_kr::OnClick_Buy)
            .Method("BuyChip", &BuyPopup_kr::BuyChip)
            .Method("GetFreeCoin", &BuyPopup_kr::GetFreeCoin);
    });
}

} // namespace Tarvo::Top
