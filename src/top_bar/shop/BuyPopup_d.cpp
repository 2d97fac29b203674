#include "top_bar/shop/BuyPopup_d.h"

#include <algorithm>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/ChipExchangeItem.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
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

void Send(GlobalData& g, int act) { Lib::SendAct(g, act); }

bool IsOn(const engine::Ref<engine::Toggle>& t) { return t && t->isOn(); }

} // namespace

ChipPageTexts MakeChipPage(const GlobalData& gd, bool chipSprite) {
    ChipPageTexts out;
    const auto& offers = gd.shopSetting.chipChange;
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
    for (const Lib::ChipExchangeItem& o : offers) out.coins.push_back(static_cast<std::int64_t>(o.coin) * factor);
    if (offers.empty()) return out;
    const int chipGrade = Lib::UtilNumber::FindCutGrade(static_cast<float>(offers.back().chip), -1);
    const std::int64_t most = *std::max_element(out.coins.begin(), out.coins.end());
    const int coinGrade = Lib::UtilNumber::FindCutGrade(static_cast<float>(most), -1);
    for (std::size_t j = 0; j < offers.size(); ++j) {
        out.coinTexts.push_back(Lib::UtilString::NumberFormat(out.coins[j], coinGrade, true));
        const std::string chips = Lib::UtilString::NumberFormat(offers[j].chip, chipGrade, true);
        out.chipTexts.push_back(chipSprite ? TextFormat::Format("<sprite index=0>{0}", chips) : chips);
    }
    return out;
}

void ShowChipPage(const ChipPageTexts& page, std::int64_t chips, const engine::Ref<engine::Text>& ownChip,
                  const std::vector<engine::Ref<engine::Text>>& coinAmounts,
                  const std::vector<engine::Ref<engine::Text>>& chipAmounts) {
    if (engine::Text* t = ownChip.get()) t->SetText(Lib::UtilString::MoneyFormat(chips));
    for (std::size_t j = 0; j < page.coinTexts.size(); ++j) {
        if (j < coinAmounts.size())
            if (engine::Text* t = coinAmounts[j].get()) t->SetText(page.coinTexts[j]);
        if (j < chipAmounts.size())
            if (engine::Text* t = chipAmounts[j].get()) t->SetText(page.chipTexts[j]);
    }
}

void RequestChipExchange(GlobalData& g, int index) {
    const auto& offers = g.shopSetting.chipChange;
    if (index < 0 || static_cast<std::size_t>(index) >= offers.size()) return;
    g.selectedIndex = index;
    if (g.usr.uExt.chip < offers[static_cast<std::size_t>(index)].chip) {
        EventBag::Trigger(EnumEvent::EvPop_NoChip);
        return;
    }
    Lib::SendAct(g, Lib::kActChipExchange, {.raise = Lib::ActRaise::NextFrame});
}

void ShowChipExchange(std::int64_t chips, const engine::Ref<engine::Text>& ownChip) {
    if (engine::Text* t = ownChip.get()) t->SetText(Lib::UtilString::MoneyFormat(chips));
    EventBag::Invoke(EnumEvent::EvTop_CoinAni);
    EventBag::Trigger(EnumEvent::EvMs_ChipExchange);
}

void BuyPopup_d::RegisterEvents() {
    EventBag::AddListening(EnumEvent::EvPop_BuyCoin, this, &BuyPopup_d::EvPop_BuyCoin_d);
    EventBag::AddListening(EnumEvent::EvPop_BuyBox, this, &BuyPopup_d::EvPop_BuyBox_d);
    EventBag::AddListening(EnumEvent::EvPop_BuyBooster, this, &BuyPopup_d::EvPop_BuyBooster_d);
    EventBag::AddListening(EnumEvent::EvPop_FreeCoin, this, &BuyPopup_d::EvPop_FreeCoin_d);
    EventBag::AddListening(EnumEvent::EvPop_Buy, this, &BuyPopup_d::EvPop_Buy);
    EventBag::AddListening<BuyPopup>(EnumEvent::EvBuy_Coin, this, &BuyPopup_d::EvBuy_Coin);
    EventBag::AddListening(EnumEvent::EvBuy_Booster, this, &BuyPopup_d::EvBuy_Booster);
    EventBag::AddListening<BuyPopup>(EnumEvent::EvBuy_LuckyBox, this, &BuyPopup_d::EvBuy_LuckyBox);
    EventBag::AddListening<BuyPopup>(EnumEvent::EvBuy_AdReward, this, &BuyPopup_d::GetAdCoin);
    EventBag::AddListening(EnumEvent::EvBuy_ChipChange, this, &BuyPopup_d::EvBuy_ChipChange);
}

void BuyPopup_d::Start() {
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
}

void BuyPopup_d::OnEnable() {
    AdDayReset();
    if (IsOn(freePageButton)) display_ = StartCoroutine(FreePageDisplay());
}

// --- Opening ---

void BuyPopup_d::OpenFor(Opener page) {
    GlobalData& g = gd();
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup)) return;
    popupCallBack = page;
    Send(g, Lib::kActFirstBuyRenew);
}

void BuyPopup_d::EvPop_FreeCoin_d() { OpenFor(static_cast<Opener>(&BuyPopup_d::OpenFreePage)); }

void BuyPopup_d::EvPop_BuyBox_d() {
    GlobalData& g = gd();
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup)) return;
    popupCallBack = &BuyPopup_d::OpenBoxPage;
    Send(g, Lib::kActLuckyBoxDay);
    Send(g, Lib::kActFirstBuyRenew);
}

void BuyPopup_d::EvPop_Buy() {
    GlobalData& g = gd();
    const Opener page = popupCallBack;
    popupCallBack = nullptr;
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup) || !page) return;
    g.topState = g.topState | EnumTopState::Es_Popup;
    if (InStage()) Send(g, Lib::kActSpinBatch);
    BuildCoinPage();
    BuildLuckyPage(g.usr.uRef.firBuy.size() > 2 && g.usr.uRef.firBuy[2] == 0);
    BuildBoosterPage();
    BuildFreePage();
    BuildChipPage();
    (this->*page)();
}

std::vector<engine::Toggle*> BuyPopup_d::PageToggles() const {
    return {coinPageButton.get(), boxPageButton.get(), boosterPageButton.get(), freePageButton.get(),
            chipPageButton.get()};
}

void BuyPopup_d::OpenPage(engine::Toggle* on) {
    GlobalData& g = gd();
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    for (engine::Toggle* t : PageToggles())
        if (t) t->SetIsOnWithoutNotify(t == on);
    g.PushPopup(this);
    if (engine::GameObject* d = darkBack.get()) d->SetActive(true);
    gameObject()->SetActive(true);
    // The day's lucky boxes are counted on every page but the box page, which asked before opening.
    if (on != boxPageButton.get()) Send(g, Lib::kActLuckyBoxDay);
}

void BuyPopup_d::OpenFreePage() {
    OpenPage(freePageButton.get());
    OnClick_Free();
}

void BuyPopup_d::ShowOnly(engine::GameObject* page) {
    for (const auto* p : {&coinPage, &luckyPage, &boosterPage, &freePage, &chipPage})
        if (engine::GameObject* go = p->get()) go->SetActive(go == page);
}

void BuyPopup_d::OnClick_Box() {
    if (!IsOn(boxPageButton)) return;
    ShowOnly(luckyPage.get());
    if (!gameObject()->activeInHierarchy()) return;
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(false));
}

void BuyPopup_d::OnClick_Free() {
    if (!IsOn(freePageButton)) return;
    ShowOnly(freePage.get());
    if (!gameObject()->activeInHierarchy()) return;
    if (display_) StopCoroutine(display_);
    display_ = StartCoroutine(FreePageDisplay());
    StartCoroutine(FreeCoinCountdown());
}

void BuyPopup_d::OnClick_Chip() {
    if (IsOn(chipPageButton)) ShowOnly(chipPage.get());
}

bool BuyPopup_d::ArrowGoesOn() const {
    const engine::Animator* a = arrowAnimator.get();
    return a && a->enabled() && a->gameObject()->activeInHierarchy() && BuyPopup::ArrowGoesOn();
}

engine::Routine BuyPopup_d::FreeCoinCountdown() {
    for (;;) {
        const std::int64_t local = Lib::UtilTime::UnixTiLocal();
        const std::int64_t rest = 86400 - ((local % 86400) + 86400) % 86400;
        const int hours = static_cast<int>(rest / 3600), minutes = static_cast<int>(rest % 3600 / 60);
        if (engine::Text* t = freeCoinTime.get())
            t->SetText(TextFormat::Format("{0:00}<color=white>:</color>{1:00}", hours, minutes));
        co_await engine::WaitForSeconds{0.5f};
        if (engine::Text* t = freeCoinTime.get())
            t->SetText(TextFormat::Format("{0:00}<color=#00000000>:</color>{1:00}", hours, minutes));
        co_await engine::WaitForSeconds{0.5f};
        if (rest <= 0) break;
    }
}

// --- Chips ---

void BuyPopup_d::BuildChipPage() {
    GlobalData& g = gd();
    const ChipPageTexts page = MakeChipPage(g, true);
    chipCoins = page.coins;
    ShowChipPage(page, g.usr.uExt.chip, ownChipText, jackpot_coinAmount, jackpot_chipAmount);
}

void BuyPopup_d::BuyChip(int index) { RequestChipExchange(gd(), index); }

void BuyPopup_d::EvBuy_ChipChange() { ShowChipExchange(gd().usr.uExt.chip, ownChipText); }

// --- Closing ---

void BuyPopup_d::ClosePopup() {
    GlobalData& g = gd();
    if (adRewardCnt > 0) {
        Lib::GameLog::SendAdUdpAnalytics(g, adRewardCnt);
        adRewardCnt = 0;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(CloseSequence());
}

engine::Routine BuyPopup_d::CloseSequence() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    GlobalData& g = gd();
    if (g.PeekPopup() != this) co_return;
    if (engine::GameObject* d = darkBack.get()) d->SetActive(false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    if (IsOn(freePageButton) && !moneyBack.empty())
        if (engine::Animator* a = moneyBack[static_cast<std::size_t>(std::min(g.usr.uLoc.adCnt, LastStep()))].get())
            a->SetTrigger("off");
    co_await engine::WaitForSeconds{1};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void BuyPopup_d::EvBuy_Booster() {
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(BoostCloseSequence());
        return;
    }
    if (InStage()) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

engine::Routine BuyPopup_d::BoostCloseSequence() {
    const bool stage = InStage();
    GlobalData& g = gd();
    if (!stage)
        if (engine::GameObject* d = darkBack.get()) d->SetActive(false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    if (IsOn(freePageButton) && !moneyBack.empty())
        if (engine::Animator* a = moneyBack[static_cast<std::size_t>(std::min(g.usr.uLoc.adCnt, LastStep()))].get())
            a->SetTrigger("off");
    co_await engine::WaitForSeconds{1};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (g.PeekPopup() == this) g.PopupRemove(true);
    if (stage) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
    gameObject()->SetActive(false);
}

void RegisterBuyPopup_d(engine::ComponentRegistry& registry) {
    registry.Register<BuyPopup_d>("BuyPopup_d", [](engine::ComponentBuilder<BuyPopup_d>& b) {
        b.Field("darkBack", &BuyPopup_d::darkBack)
            .Field("coinPageButton", &BuyPopup_d::coinPageButton)
            .Field("boxPageButton", &BuyPopup_d::boxPageButton)
            .Field("boosterPageButton", &BuyPopup_d::boosterPageButton)
            .Field("adPageButton", &BuyPopup_d::freePageButton)
            .Field("chipPageButton", &BuyPopup_d::chipPageButton)
            .Field("coinPage", &BuyPopup_d::coinPage)
            .Field("luckyPage", &BuyPopup_d::luckyPage)
            .Field("boosterPage", &BuyPopup_d::boosterPage)
            .Field("freePage", &BuyPopup_d::freePage)
            .Field("chipPage", &BuyPopup_d::chipPage)
            .Field("buyItems", &BuyPopup_d::buyItems)
            .Field("boosterItems", &BuyPopup_d::boosterItems)
            .Field("luckyCoinText", &BuyPopup_d::luckyCoinText)
            .Field("luckyCoinCostText", &BuyPopup_d::luckyCoinCostText)
            .Field("maxPercent", &BuyPopup_d::maxPercent)
            .Field("luckyCoinDefault", &BuyPopup_d::luckyCoinDefault)
            .Field("firstLuckyMark", &BuyPopup_d::firstLuckyMark)
            .Field("buyBoxButton", &BuyPopup_d::buyBoxButton)
            .Field("nBoxButton", &BuyPopup_d::nBoxButton)
            .Field("commentText", &BuyPopup_d::commentText)
            .Field("freeCoinTextBack", &BuyPopup_d::moneyBack)
            .Field("freeCoinText", &BuyPopup_d::money)
            .Field("freeItemButtons", &BuyPopup_d::freeItemButtons)
            .Field("freeCoinTime", &BuyPopup_d::freeCoinTime)
            .Field("freeCoinButton", &BuyPopup_d::freeCoinButton)
            .Field("arrowAnimator", &BuyPopup_d::arrowAnimator)
            .Field("ownChipText", &BuyPopup_d::ownChipText)
            .Field("jackpot_chipAmount", &BuyPopup_d::jackpot_chipAmount)
            .Field("jackpot_coinAmount", &BuyPopup_d::jackpot_coinAmount)
            .Field("redBack", &BuyPopup_d::redBack)
            .Field("blueBack", &BuyPopup_d::blueBack)
            .Field("yellowBack", &BuyPopup_d::yellowBack)
            .Field("redTag", &BuyPopup_d::redTag)
            .Field("blueTag", &BuyPopup_d::blueTag)
            .Field("yellowTag", &BuyPopup_d::yellowTag)
            .Field("hitMark", &BuyPopup_d::hitMark)
            .Field("bestMark", &BuyPopup_d::bestMark)
            .Field("firstMark", &BuyPopup_d::firstMark);
        b.Method("ClosePopup", &BuyPopup_d::ClosePopup)
            .Method("OnClick_Coins", &BuyPopup_d::OnClick_Coins)
            .Method("OnClick_Box", &BuyPopup_d::OnClick_Box)
            .Method("OnClick_Booster", &BuyPopup_d::OnClick_Booster)
            .Method("OnClick_Free", &BuyPopup_d::OnClick_Free)
            .Method("OnClick_Chip", &BuyPopup_d::OnClick_Chip)
            .Method("BuyChip", &BuyPopup_d::BuyChip)
            .Method("BoxBuyFull", &BuyPopup_d::BoxBuyFull);
    });
}

} // namespace Tarvo::Top
