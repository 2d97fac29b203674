#include "top_bar/offers/Popup_CoinNow.h"
#include "core/store/KeepOnDevice.h"

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuyNowSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

void SetShown(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(const std::vector<engine::Ref<engine::Text>>& texts, std::size_t k, const std::string& s) {
    if (k < texts.size() && texts[k]) texts[k]->SetText(s);
}

engine::GameObject* ObjectOf(const engine::Ref<engine::Animator>& a) { return a ? a->gameObject() : nullptr; }

} // namespace

CoinNowPace PaceCoinNow(std::int64_t buyNowDay, int buyNowCnt, std::int64_t today, int day, int buyCashCnt) {
    const int d = Lib::UtilTime::DayDiff(today, buyNowDay);
    const int c = buyNowCnt;
    CoinNowPace pace{c == -1 || c >= buyCashCnt || d >= day, buyNowDay, c};
    if (d >= 1) pace.buyNowCnt = c + 1; // shortages are counted once a day has passed
    if (pace.show) {
        pace.buyNowDay = today;
        pace.buyNowCnt = 0;
    }
    return pace;
}

void Popup_CoinNow::SurePopup::ClosePopup() {
    if (closeButton) closeButton->onClick.Invoke();
}

void Popup_CoinNow::SurePopup::DisablePopup() {
    if (popupani) popupani->gameObject()->SetActive(false);
}

void Popup_CoinNow::Awake() {
    iSurePopup = std::make_unique<SurePopup>();
    iSurePopup->popupani = surePopup;
    if (surePopup) iSurePopup->closeButton = surePopup->gameObject()->GetComponentInChildren<engine::Button>(true);
    EventBag::AddListening(EnumEvent::EvPop_CoinShort, this, &Popup_CoinNow::Init);
    EventBag::AddListening(EnumEvent::EvBuy_BuyNow, this, &Popup_CoinNow::EvBuy_BuyNow);
}

void Popup_CoinNow::Start() {
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
}

void Popup_CoinNow::Init() {
    if (!platform::PurchaseService::Current().IsInitialized()) return;
    GlobalData& g = Gd();
    if (isActive) {
        isActive = false;
        Closing(popupAni, {}, false);
        g.topState = g.topState & ~EnumTopState::Es_Popup;
        return;
    }
    Lib::UserLocal& loc = g.usr.uLoc;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    const CoinNowPace pace = PaceCoinNow(loc.buyNowDay, loc.buyNowCnt, today, g.buyNow.day, g.buyNow.buyCashCnt);
    loc.buyNowCnt = pace.buyNowCnt;
    loc.buyNowDay = pace.buyNowDay;
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(this);
    SetShown(darkBack, true);
    if (!pace.show) {
        if (engine::GameObject* n = ObjectOf(noMoneyPopup)) n->SetActive(true);
        return;
    }
    isActive = true;
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    ShowOffer();
}

void Popup_CoinNow::ShowOffer() {
    GlobalData& g = Gd();
    const Lib::BuyItemSetting* packs = g.sPackBuy.pay && g.sPackBuy.pay->buyNow ? &*g.sPackBuy.pay->buyNow : nullptr;
    if (packs) {
        const std::int64_t factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
        const int n = static_cast<int>(packs->buy.size());
        const int digits = g.usr.uRef.firBuy.size() > 3 ? g.usr.uRef.firBuy[3] : 0;
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const bool first = Lib::UtilNumber::GetDigit(digits, n, k) == 0 && i < packs->first.size();
            const Lib::BuyItemInfo& item = first ? packs->first[i] : packs->buy[i];
            SetText(oldCoin, i,
                    Lib::TextFormat::Format("<sprite index=0>{0}",
                                            Lib::UtilString::MoneyFormat(packs->buy[i].gCoin * factor)));
            SetText(currentCoin, i, Lib::UtilString::MoneyFormat(item.coin * factor));
            SetText(percent, i, Lib::TextFormat::Format("{0}%", item.bonusRatio));
            SetText(price, i, Lib::TextFormat::Format("{0}", item.price));
            if (i < firstMark.size()) SetShown(firstMark[i], first);
        }
    }
    gameObject()->SetActive(true);
}

// The routine runs on the closing popup's own animator: the notice and the sure popup are objects apart
// from the offer, shown while the offer's object is hidden.
void Popup_CoinNow::Closing(engine::Ref<engine::Animator> a, engine::Ref<engine::GameObject> open, bool keepDark) {
    engine::Component* runner = a ? static_cast<engine::Component*>(a.get()) : this;
    if (!runner->gameObject()->activeInHierarchy()) return;
    runner->StartCoroutine(ClosingCor(engine::Ref<Popup_CoinNow>(this), a, open, keepDark));
}

engine::Routine Popup_CoinNow::ClosingCor(engine::Ref<Popup_CoinNow> self, engine::Ref<engine::Animator> a,
                                          engine::Ref<engine::GameObject> open, bool keepDark) {
    GlobalData& g = Gd();
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (!self) co_return;
    SetShown(self->darkBack, keepDark);
    if (a) a->Play("disappear");
    Lib::IPopup* owner = a == self->surePopup ? static_cast<Lib::IPopup*>(self->iSurePopup.get()) : self.get();
    if (g.PeekPopup() == owner) {
        g.PopupRemove(true);
        if (open) g.topState = g.topState | EnumTopState::Es_Popup;
    }
    co_await engine::WaitForSeconds(1.0f);
    if (open) open->SetActive(true);
    if (!keepDark) EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (a) a->gameObject()->SetActive(false);
}

void Popup_CoinNow::ClosePopup() {
    if (!isActive) {
        Closing(noMoneyPopup, {}, false);
        return;
    }
    engine::Ref<engine::GameObject> sure(ObjectOf(surePopup));
    Closing(popupAni, sure, true);
    Gd().PushPopup(iSurePopup.get());
}

void Popup_CoinNow::ReturnSurePopup() {
    gameObject()->SetActive(true);
    Closing(surePopup, engine::Ref<engine::GameObject>(gameObject()), true);
    Gd().PushPopup(this);
}

void Popup_CoinNow::CloseSurePopup() {
    GlobalData& g = Gd();
    isActive = false;
    SetShown(darkBack, false);
    if (engine::GameObject* o = ObjectOf(surePopup)) o->SetActive(false);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (g.PeekPopup() == iSurePopup.get()) g.PopupRemove(true);
    g.topState = g.topState & ~EnumTopState::Es_Popup;
}

void Popup_CoinNow::NoMoney_Close() { Closing(noMoneyPopup, {}, false); }

void Popup_CoinNow::Click_Buy() {
    if (!platform::PurchaseService::Current().IsInitialized() || !noMoneyPopup) return;
    if (!noMoneyPopup->gameObject()->activeInHierarchy()) return;
    noMoneyPopup->StartCoroutine(BuyCor(engine::Ref<Popup_CoinNow>(this)));
}

engine::Routine Popup_CoinNow::BuyCor(engine::Ref<Popup_CoinNow> self) {
    GlobalData& g = Gd();
    if (!self) co_return;
    engine::Ref<engine::Animator> notice = self->noMoneyPopup;
    notice->Play("disappear");
    co_await engine::WaitForSeconds(0.5f);
    if (self && g.PeekPopup() == self.get()) g.PopupRemove(true);
    EventBag::Trigger(EnumEvent::EvPop_BuyCoin);
    co_await engine::WaitForSeconds(0.5f);
    if (notice) notice->gameObject()->SetActive(false);
}

void Popup_CoinNow::EvBuy_BuyNow() {
    if (!gameObject()->activeInHierarchy()) return;
    GlobalData& g = Gd();
    g.usr.uLoc.buyNowCnt = 0;
    isActive = false;
    Closing(popupAni, {}, false);
    g.topState = g.topState & ~EnumTopState::Es_Popup;
    Lib::KeepOnDevice(g);
}

void Popup_CoinNow::DisablePopup() { gameObject()->SetActive(false); }

void RegisterPopup_CoinNow(engine::ComponentRegistry& registry) {
    registry.Register<Popup_CoinNow>("Popup_CoinNow", [](engine::ComponentBuilder<Popup_CoinNow>& b) {
        b.Field("darkBack", &Popup_CoinNow::darkBack)
            .Field("oldCoin", &Popup_CoinNow::oldCoin)
            .Field("currentCoin", &Popup_CoinNow::currentCoin)
            .Field("percent", &Popup_CoinNow::percent)
            .Field("price", &Popup_CoinNow::price)
            .Field("firstMark", &Popup_CoinNow::firstMark)
            .Field("popupAni", &Popup_CoinNow::popupAni)
            .Field("noMoneyPopup", &Popup_CoinNow::noMoneyPopup)
            .Field("surePopup", &Popup_CoinNow::surePopup);
        b.Method("NoMoney_Close", &Popup_CoinNow::NoMoney_Close)
            .Method("Click_Buy", &Popup_CoinNow::Click_Buy)
            .Method("CloseSurePopup", &Popup_CoinNow::CloseSurePopup)
            .Method("ReturnSurePopup", &Popup_CoinNow::ReturnSurePopup)
            .Method("ClosePopup", &Popup_CoinNow::ClosePopup);
    });
}

} // namespace Tarvo::Top
