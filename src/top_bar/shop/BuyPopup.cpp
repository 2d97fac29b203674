#include "top_bar/shop/BuyPopup.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CoinSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "server_link/analytics/GameLog.h"
#include "top_bar/shop/BuyItem.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumSceneState;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;

namespace {

bool IsOn(const engine::Ref<engine::Toggle>& t) { return t && t->isOn(); }

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Trigger(const engine::Ref<engine::Animator>& a, const char* name) {
    if (engine::Animator* p = a.get()) p->SetTrigger(name);
}

// Seconds to the next local midnight.
std::int64_t SecondsToMidnight() {
    const std::int64_t local = Lib::UtilTime::UnixTiLocal();
    return 86400 - ((local % 86400) + 86400) % 86400;
}

void Send(GlobalData& g, int act) { Lib::SendAct(g, act); }

} // namespace

std::string LuckyBoxComment(bool japanese, bool blink, int perDay, int left, int hours, int minutes) {
    const char* colon = blink ? "<color=#00000000>:</color>" : "<color=white>:</color>";
    const std::string format = japanese ? std::string("ラッキーボックスは1日{0}回購入できます。（本日{1}/{0}、{2:00}") +
                                              colon + "{3:00}残り)"
                                        : std::string("You can buy lucky box {0} times a day. (Today {1}/{0}, {2:00}") +
                                              colon + "{3:00} left)";
    return TextFormat::Format(format, perDay, left, hours, minutes);
}

// --- Direct crediting ---

void BuyPopup::BuyApply(const Lib::BuyItemInfo& item) {
    GlobalData* g = GlobalData::Instance();
    if (!g) return;
    g->usr.uExt.chip += item.chip;
    if (item.code.find("bo") != std::string::npos) return;
    g->usr.uInfo.coin += item.coin;
    g->evTop_CoinChange = static_cast<float>(item.coin);
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
}

// --- Coming up ---

GlobalData& BuyPopup::gd() { return *GlobalData::Instance(); }

bool BuyPopup::InStage() const {
    const GlobalData* g = GlobalData::Instance();
    return g && g->enumSceneState == EnumSceneState::Es_StageScene;
}

void BuyPopup::Awake() {
    if (!popupAni) popupAni = gameObject()->GetComponent<engine::Animator>();
    arrowWaitTime = Lib::UtilPrefs::GetFloat(kArrowWaitKey, arrowWaitTime);
    RegisterEvents();
}

void BuyPopup::RegisterEvents() {
    EventBag::AddListening(EnumEvent::EvPop_BuyCoin, this, &BuyPopup::EvPop_BuyCoin);
    EventBag::AddListening(EnumEvent::EvPop_BuyBox, this, &BuyPopup::EvPop_BuyBox);
    EventBag::AddListening(EnumEvent::EvPop_BuyBooster, this, &BuyPopup::EvPop_BuyBooster);
    EventBag::AddListening(EnumEvent::EvPop_Buy, this, &BuyPopup::EvPop_Buy);
    EventBag::AddListening(EnumEvent::EvBuy_Coin, this, &BuyPopup::EvBuy_Coin);
    EventBag::AddListening(EnumEvent::EvBuy_Booster, this, &BuyPopup::EvBuy_Booster);
    EventBag::AddListening(EnumEvent::EvBuy_LuckyBox, this, &BuyPopup::EvBuy_LuckyBox);
    EventBag::AddListening(EnumEvent::EvBuy_AdReward, this, &BuyPopup::GetAdCoin);
}

void BuyPopup::Start() {
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
    platform::RewardedVideoService& ads = platform::RewardedVideoService::Current();
    engine::Ref<BuyPopup> self(this);
    try {
        ads.Initialize(engine::Settings::Get("ad_game_id", ""), false, [self](bool ok) {
            if (!ok) engine::Log::Info("ad init failed");
            if (BuyPopup* p = self.get())
                if (engine::Button* b = p->freeCoinButton.get()) b->SetInteractable(ok);
        });
    } catch (const std::exception&) {
        GlobalData::SendError("ad init fail");
        if (engine::Button* b = freeCoinButton.get()) b->SetInteractable(false);
        return;
    }
    if (engine::Button* b = freeCoinButton.get()) b->SetInteractable(ads.IsInitialized());
}

void BuyPopup::OnEnable() {
    AdDayReset();
    if (engine::Button* b = freeCoinButton.get())
        b->SetInteractable(platform::RewardedVideoService::Current().IsInitialized());
}

void BuyPopup::AdDayReset() {
    Lib::UserLocal& loc = gd().usr.uLoc;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    if (loc.adDay == 0) loc.adDay = today;
    else if (loc.adDay < today) {
        loc.adDay = today;
        loc.adCnt = 0;
    }
}

int BuyPopup::LastStep() const { return std::max(0, static_cast<int>(moneyBack.size()) - 1); }

// --- Opening ---

void BuyPopup::Open(Opener page) {
    GlobalData& g = gd();
    if (InStage()) Send(g, Lib::kActSpinBatch);
    popupCallBack = page;
    Send(g, Lib::kActFirstBuyRenew);
}

void BuyPopup::EvPop_Buy() {
    GlobalData& g = gd();
    // Refused while another popup is open: the request is dropped, so a later shop state that an offer
    // asks for does not open the shop after all. A shop state nobody asked the shop for opens nothing.
    const Opener page = popupCallBack;
    popupCallBack = nullptr;
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup) || !page) return;
    g.topState = g.topState | EnumTopState::Es_Popup;
    BuildFreePage();
    BuildCoinPage();
    BuildLuckyPage(g.usr.uRef.firBuy.size() > 2 && g.usr.uRef.firBuy[2] == 0);
    BuildBoosterPage();
    (this->*page)();
}

void BuyPopup::OpenPage(engine::Toggle* on) {
    GlobalData& g = gd();
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    for (engine::Toggle* t : PageToggles())
        if (t) t->SetIsOnWithoutNotify(t == on);
    g.PushPopup(this);
    Show(darkBack.get(), true);
    gameObject()->SetActive(true);
    Send(g, Lib::kSockActLuckyBox); // 99500: nothing answers it
}

std::vector<engine::Toggle*> BuyPopup::PageToggles() const {
    return {coinPageButton.get(), boxPageButton.get(), boosterPageButton.get(), freePageButton.get()};
}

engine::Toggle* BuyPopup::LadderToggle() const { return freePageButton.get(); }

bool BuyPopup::ArrowGoesOn() const {
    const engine::Toggle* t = LadderToggle();
    return t && t->isOn() && gameObject()->activeInHierarchy();
}

void BuyPopup::OpenCoinPage() {
    OpenPage(coinPageButton.get());
    OnClick_Coins();
}

void BuyPopup::OpenBoosterPage() {
    OpenPage(boosterPageButton.get());
    OnClick_Booster();
}

void BuyPopup::OpenBoxPage() {
    OpenPage(boxPageButton.get());
    ShowBoxPage();
    yieldwait = false;
    GlobalData& g = gd();
    if (const int* prize = g.usr.uExt.ownItem.Find("cLb")) {
        if (engine::Button* b = buyBoxButton.get()) b->SetInteractable(false);
        yieldwait = true;
        StartCoroutine(LuckyBoxOpen(*prize));
    } else {
        SetBoxButtons(g.usr.uRef.firBuy.size() > 2 && g.usr.uRef.firBuy[2] == 0);
    }
}

// --- Pages ---

void BuyPopup::BuildCoinPage() {
    GlobalData& g = gd();
    if (!g.sPackBuy.pay || !g.sPackBuy.pay->coin) return;
    const int flags = g.usr.uRef.firBuy.empty() ? 0 : g.usr.uRef.firBuy[0];
    FillPage(buyItems, *g.sPackBuy.pay->coin, g.coin.ui, flags, 6);
}

void BuyPopup::BuildBoosterPage() {
    GlobalData& g = gd();
    if (!g.sPackBuy.pay || !g.sPackBuy.pay->boCnt) return;
    const int flags = g.usr.uRef.firBuy.size() > 1 ? g.usr.uRef.firBuy[1] : 0;
    FillPage(boosterItems, *g.sPackBuy.pay->boCnt, g.boost.ui, flags, BoosterWidth());
}

// Each entry shows the first-purchase offer while its digit of `flags` is 0, the plain one after.
void BuyPopup::FillPage(const std::vector<engine::Ref<BuyItem>>& entries, const Lib::BuyItemSetting& items,
                        const std::vector<Lib::BuyItemUIInfo>& ui, int flags, int width) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        BuyItem* entry = entries[i].get();
        if (!entry) continue;
        const int digit = Lib::UtilNumber::GetDigit(flags, width, static_cast<int>(i));
        const Lib::BuyItemUIInfo look = i < ui.size() ? ui[i] : Lib::BuyItemUIInfo{};
        const engine::Sprite* back = look.backColor == 0   ? &blueBack
                                     : look.backColor == 1 ? &redBack
                                     : look.backColor == 2 ? &yellowBack
                                                           : nullptr;
        const engine::Sprite* tag = look.backColor == 0   ? &blueTag
                                    : look.backColor == 1 ? &redTag
                                    : look.backColor == 2 ? &yellowTag
                                                          : nullptr;
        const std::vector<Lib::BuyItemInfo>& list = digit != 0 ? items.buy : items.first;
        const Lib::BuyItemInfo* item = i < list.size() ? &list[i] : nullptr;
        const engine::Sprite* mark = digit != 0 ? (look.mark == 1   ? &bestMark
                                                   : look.mark == 2 ? &hitMark
                                                                    : nullptr)
                                                : &firstMark;
        entry->Init(item, back, tag, mark);
    }
}

void BuyPopup::BuildCoinFirstPage() {
    GlobalData& g = gd();
    if (!g.sPackBuy.pay || !g.sPackBuy.pay->coin) return;
    const std::vector<Lib::BuyItemInfo>& first = g.sPackBuy.pay->coin->first;
    for (std::size_t i = 0; i < buyItems.size(); ++i)
        if (BuyItem* entry = buyItems[i].get())
            entry->Init(i < first.size() ? &first[i] : nullptr, nullptr, nullptr, &firstMark);
}

void BuyPopup::BuildBoosterFirstPage() {
    GlobalData& g = gd();
    if (!g.sPackBuy.pay || !g.sPackBuy.pay->boCnt) return;
    const std::vector<Lib::BuyItemInfo>& first = g.sPackBuy.pay->boCnt->first;
    for (std::size_t i = 0; i < boosterItems.size(); ++i)
        if (BuyItem* entry = boosterItems[i].get())
            entry->Init(i < first.size() ? &first[i] : nullptr, nullptr, nullptr, &firstMark);
}

void BuyPopup::OnAdReady(const std::string& placementId) {
    if (placementId != GlobalData::adPlacementId) return;
    if (engine::Button* b = freeCoinButton.get()) b->SetInteractable(true);
}

void BuyPopup::BuildLuckyPage(bool first) {
    GlobalData& g = gd();
    const Lib::BuyItemSetting* box = g.sPackBuy.pay && g.sPackBuy.pay->luckyBox ? &*g.sPackBuy.pay->luckyBox : nullptr;
    const std::vector<Lib::BuyItemInfo>* list = box ? (first ? &box->first : &box->buy) : nullptr;
    if (list && !list->empty()) {
        if (engine::Text* t = luckyCoinCostText.get()) t->SetText((*list)[0].price);
        if (engine::Text* t = maxPercent.get()) t->SetText(TextFormat::Format("{0}%", (*list)[0].bonusRatio));
        if (luckyCoinDefault.size() == list->size())
            for (std::size_t i = 0; i < list->size(); ++i) luckyCoinDefault[i] = (*list)[i].coin;
    }
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    for (std::size_t i = 0; i < luckyCoinText.size() && i < luckyCoinDefault.size(); ++i)
        if (engine::Text* t = luckyCoinText[i].get())
            t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(luckyCoinDefault[i]) * factor));
    for (const auto& m : firstLuckyMark) Show(m.get(), first);
    SetBoxButtons(first);
}

void BuyPopup::SetBoxButtons(bool first) {
    GlobalData& g = gd();
    Lib::UserRef& ref = g.usr.uRef;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    if (ref.lbDay < today) {
        ref.lbDay = today;
        ref.lbCnt = 0;
    }
    const bool open = first || ref.lbCnt < g.luckyBox.todayMaxCnt;
    if (engine::Button* b = buyBoxButton.get()) b->SetInteractable(open);
    Show(nBoxButton.get(), !open);
}

void BuyPopup::BuildFreePage() {
    GlobalData& g = gd();
    const std::vector<int>& views = g.shopSetting.adViewCnt;
    if (g.adCoinReward.size() != views.size()) g.adCoinReward.assign(views.size(), 0);
    for (std::size_t i = 0; i < money.size() && i < views.size(); ++i) g.adCoinReward[i] = g.usr.uInfo.lev * views[i];
    if (g.adCoinReward.empty()) return;
    const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(g.adCoinReward.back()), -1);
    for (std::size_t i = 0; i < money.size() && i < g.adCoinReward.size(); ++i)
        if (engine::Text* t = money[i].get()) t->SetText(Lib::UtilString::NumberFormat(g.adCoinReward[i], grade, true));
}

void BuyPopup::ShowOnly(engine::GameObject* page) {
    for (const auto* p : {&coinPage, &luckyPage, &boosterPage, &freePage})
        if (engine::GameObject* go = p->get()) go->SetActive(go == page);
}

void BuyPopup::OnClick_Coins() {
    if (IsOn(coinPageButton)) ShowOnly(coinPage.get());
}

void BuyPopup::OnClick_Booster() {
    if (IsOn(boosterPageButton)) ShowOnly(boosterPage.get());
}

void BuyPopup::OnClick_LuckyBox() {
    if (IsOn(boxPageButton)) ShowOnly(luckyPage.get());
    if (!gameObject()->activeInHierarchy()) return;
    std::string lang = gd().language;
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(lang == "ja"));
}

void BuyPopup::OnClick_Free() {
    if (!IsOn(freePageButton)) return;
    ShowOnly(freePage.get());
    if (!gameObject()->activeInHierarchy()) return;
    if (display_) StopCoroutine(display_);
    display_ = StartCoroutine(FreePageDisplay());
}

engine::Routine BuyPopup::Countdown(bool japanese) {
    const GlobalData& g = gd();
    const int perDay = g.luckyBox.todayMaxCnt;
    const int cnt = g.usr.uRef.lbCnt;
    const int left = cnt < perDay && cnt != -1 ? perDay - cnt : 0;
    for (;;) {
        const std::int64_t rest = SecondsToMidnight();
        const int hours = static_cast<int>(rest / 3600), minutes = static_cast<int>(rest % 3600 / 60);
        if (engine::Text* t = commentText.get())
            t->SetText(LuckyBoxComment(japanese, false, perDay, left, hours, minutes));
        co_await engine::WaitForSeconds{0.5f};
        if (engine::Text* t = commentText.get())
            t->SetText(LuckyBoxComment(japanese, true, perDay, left, hours, minutes));
        co_await engine::WaitForSeconds{0.5f};
        if (rest <= 0) break;
    }
    countdown_ = {};
}

void BuyPopup::BoxBuyFull() {
    GlobalData& g = gd();
    g.multiPopup = true;
    g.commonPopupString = Lib::TextModule::KeyString::buyend;
    EventBag::Invoke(EnumEvent::EvPop_ErrorStop);
    g.multiPopup = false;
}

// --- The lucky box opening ---

void BuyPopup::EvBuy_LuckyBox() {
    if (engine::Button* b = buyBoxButton.get()) b->SetInteractable(false);
    const int* prize = gd().usr.uExt.ownItem.Find("cLb");
    if (!prize) {
        engine::Log::Warning("lucky box bought but none owned");
        return;
    }
    StartCoroutine(LuckyBoxOpen(*prize));
}

engine::Routine BuyPopup::LuckyBoxOpen(int prize) {
    if (yieldwait) co_await engine::WaitForSeconds{1};
    else co_await engine::NextFrame{};
    if (engine::Animator* a = popupAni.get()) a->Play(TextFormat::Format("LuckyBox{0}", prize));
    co_await engine::NextFrame{};
    const float length = popupAni ? popupAni->GetCurrentAnimatorStateInfo(0).length : 0.f;
    co_await engine::WaitForSeconds{length + 3};
    ClosePopup();
    GlobalData& g = gd();
    g.ty = 0;
    g.productType = "lb";
    Lib::SendAct(g, Lib::kActBoughtMiniGameEnd, {.raise = Lib::ActRaise::NextFrame});
}

// --- Free coins ---

engine::Routine BuyPopup::FreePageDisplay() {
    if (arrow_) StopCoroutine(arrow_);
    arrow_ = StartCoroutine(ArrowLoop());
    co_await engine::NextFrame{};
    currentAdCount = std::min(gd().usr.uLoc.adCnt, LastStep());
    const auto cur = static_cast<std::size_t>(currentAdCount);
    for (std::size_t i = 0; i < cur && i < moneyBack.size(); ++i) Trigger(moneyBack[i], "on");
    if (cur < moneyBack.size()) Trigger(moneyBack[cur], "next");
    if (moneyBack.size() >= cur + 3)
        for (std::size_t i = cur + 1; i < moneyBack.size(); ++i) Trigger(moneyBack[i], "off");
    for (std::size_t i = 0; i < freeItemButtons.size(); ++i) Show(freeItemButtons[i].get(), i == cur);
    display_ = {};
}

engine::Routine BuyPopup::ArrowLoop() {
    co_await engine::WaitForSeconds{arrowWaitTime};
    if (engine::Animator* a = arrowAnimator.get()) a->Play("on");
    co_await engine::NextFrame{};
    const float length = arrowAnimator ? arrowAnimator->GetCurrentAnimatorStateInfo(0).length : 0.f;
    for (;;) {
        co_await engine::WaitForSeconds{arrowWaitTime};
        if (!ArrowGoesOn()) break;
        if (engine::Animator* a = arrowAnimator.get()) a->Play("on");
        if (length > 0) co_await engine::WaitForSeconds{length};
        else co_await engine::NextFrame{};
    }
    arrow_ = {};
}

void BuyPopup::ShowAd() {
    engine::Button* b = freeCoinButton.get();
    if (!b || !b->interactable()) return;
    b->SetInteractable(false);
    arrowWaitTime += arrowWaitTimeAdd;
    if (arrowWaitTime > maxArrowWaitTime) arrowWaitTime = maxArrowWaitTime;
    else Lib::UtilPrefs::SetFloat(kArrowWaitKey, arrowWaitTime);
    engine::Ref<BuyPopup> self(this);
    platform::RewardedVideoService::Current().Show(GlobalData::adPlacementId,
                                                   [self](const std::string&, platform::ShowResult r) {
                                                       if (BuyPopup* p = self.get()) p->OnAdFinished(r);
                                                   });
}

void BuyPopup::OnAdFinished(platform::ShowResult result) {
    GlobalData& g = gd();
    switch (result) {
    case platform::ShowResult::Failed:
    case platform::ShowResult::Skipped:
        g.commonPopupString = Lib::TextModule::KeyString::extra;
        g.commonPopupMsg = result == platform::ShowResult::Failed ? "광고를 불러올 수 없습니다."
                                                                  : "광고 시청이 취소되었습니다.";
        EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
        break;
    case platform::ShowResult::Finished: Send(g, Lib::kActAdReward); break;
    }
    if (engine::Button* b = freeCoinButton.get()) b->SetInteractable(true);
}

void BuyPopup::GetAdCoin() {
    adRewardCnt += 1;
    if (InStage()) {
        EventBag::Invoke(EnumEvent::EvCa_NoBigwin);
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        EventBag::Invoke(EnumEvent::EvCa_Bigwin);
    } else {
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    }
    Lib::UserLocal& loc = gd().usr.uLoc;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    if (loc.adDay == 0) loc.adDay = today;
    if (loc.adDay < today) {
        loc.adDay = today;
        loc.adCnt = 0;
        if (gameObject()->activeInHierarchy()) display_ = StartCoroutine(FreePageDisplay());
        return;
    }
    const int cnt = loc.adCnt;
    if (cnt < static_cast<int>(moneyBack.size())) {
        if (cnt >= 1) Trigger(moneyBack[static_cast<std::size_t>(cnt - 1)], "on");
        Trigger(moneyBack[static_cast<std::size_t>(cnt)], "next");
        currentAdCount = cnt;
        for (std::size_t i = 0; i < freeItemButtons.size(); ++i)
            Show(freeItemButtons[i].get(), i == static_cast<std::size_t>(cnt));
    }
}

// --- Closing ---

void BuyPopup::ClosePopup() {
    GlobalData& g = gd();
    if (adRewardCnt > 0) {
        Lib::GameLog::SendAdUdpAnalytics(g, adRewardCnt);
        adRewardCnt = 0;
    }
    EventBag::Invoke(EnumEvent::EvSn_Button);
    Show(darkBack.get(), false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    if (LadderToggle() && LadderToggle()->isOn() && !moneyBack.empty())
        Trigger(moneyBack[static_cast<std::size_t>(std::min(g.usr.uLoc.adCnt, LastStep()))], "off");
    if (gameObject()->activeInHierarchy()) StartCoroutine(CloseCor());
}

engine::Routine BuyPopup::CloseCor() {
    co_await engine::WaitForSeconds{1};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false); // last: the routine ends with its object
}

void BuyPopup::DisablePopup() { gameObject()->SetActive(false); }

void BuyPopup::EvBuy_Booster() {
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(BoostClose());
        return;
    }
    if (InStage()) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

engine::Routine BuyPopup::BoostClose() {
    const bool stage = InStage();
    if (!stage) Show(darkBack.get(), false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    co_await engine::WaitForSeconds{1};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    if (stage) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
    gameObject()->SetActive(false);
}

void RegisterBuyPopup(engine::ComponentRegistry& registry) {
    registry.Register<BuyItem>("BuyItem", [](engine::ComponentBuilder<BuyItem>& b) {
        b.Field("type", &BuyItem::type)
            .Field("background", &BuyItem::background)
            .Field("tagIcon", &BuyItem::tagIcon)
            .Field("mark", &BuyItem::mark)
            .Field("coin", &BuyItem::coin)
            .Field("price", &BuyItem::price)
            .Field("bonus", &BuyItem::bonus);
    });
    registry.Register<BuyPopup>("BuyPopup", [](engine::ComponentBuilder<BuyPopup>& b) {
        b.Field("darkBack", &BuyPopup::darkBack)
            .Field("coinPageButton", &BuyPopup::coinPageButton)
            .Field("boxPageButton", &BuyPopup::boxPageButton)
            .Field("boosterPageButton", &BuyPopup::boosterPageButton)
            .Field("freePageButton", &BuyPopup::freePageButton)
            .Field("coinPage", &BuyPopup::coinPage)
            .Field("luckyPage", &BuyPopup::luckyPage)
            .Field("boosterPage", &BuyPopup::boosterPage)
            .Field("freePage", &BuyPopup::freePage)
            .Field("buyItems", &BuyPopup::buyItems)
            .Field("boosterItems", &BuyPopup::boosterItems)
            .Field("luckyCoinText", &BuyPopup::luckyCoinText)
            .Field("luckyCoinCostText", &BuyPopup::luckyCoinCostText)
            .Field("maxPercent", &BuyPopup::maxPercent)
            .Field("luckyCoinDefault", &BuyPopup::luckyCoinDefault)
            .Field("firstLuckyMark", &BuyPopup::firstLuckyMark)
            .Field("buyBoxButton", &BuyPopup::buyBoxButton)
            .Field("nBoxButton", &BuyPopup::nBoxButton)
            .Field("commentText", &BuyPopup::commentText)
            .Field("moneyBack", &BuyPopup::moneyBack)
            .Field("money", &BuyPopup::money)
            .Field("freeItemButtons", &BuyPopup::freeItemButtons)
            .Field("freeCoinButton", &BuyPopup::freeCoinButton)
            .Field("arrowAnimator", &BuyPopup::arrowAnimator)
            .Field("redBack", &BuyPopup::redBack)
            .Field("blueBack", &BuyPopup::blueBack)
            .Field("yellowBack", &BuyPopup::yellowBack)
            .Field("redTag", &BuyPopup::redTag)
            .Field("blueTag", &BuyPopup::blueTag)
            .Field("yellowTag", &BuyPopup::yellowTag)
            .Field("hitMark", &BuyPopup::hitMark)
            .Field("bestMark", &BuyPopup::bestMark)
            .Field("firstMark", &BuyPopup::firstMark);
        b.Method("Init", &BuyPopup::Init)
            .Method("ClosePopup", &BuyPopup::ClosePopup)
            .Method("OnClick_Coins", &BuyPopup::OnClick_Coins)
            .Method("OnClick_LuckyBox", &BuyPopup::OnClick_LuckyBox)
            .Method("OnClick_Booster", &BuyPopup::OnClick_Booster)
            .Method("OnClick_Free", &BuyPopup::OnClick_Free)
            .Method("ShowAd", &BuyPopup::ShowAd)
            .Method("BoxBuyFull", &BuyPopup::BoxBuyFull);
    });
}

} // namespace Tarvo::Top
