#include "top_bar/offers/BoostChance.h"

#include <algorithm>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilList.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

const Lib::BuyItemSetting* BoostPacks(const GlobalData& g) {
    return g.sPackBuy.pay && g.sPackBuy.pay->boCnt ? &*g.sPackBuy.pay->boCnt : nullptr;
}

int BoostDigits(const GlobalData& g) { return g.usr.uRef.firBuy.size() > 1 ? g.usr.uRef.firBuy[1] : 0; }

template <class T>
void SetText(const std::vector<engine::Ref<T>>& v, std::size_t i, const std::string& s) {
    if (i < v.size() && v[i]) v[i]->SetText(s);
}

} // namespace

std::vector<int> ChooseBoostPackages(int firBuyDigits, int n, int slots,
                                     const std::function<void(std::vector<int>&)>& shuffle) {
    std::vector<int> fresh, rest;
    for (int k = 0; k < n; ++k) (Lib::UtilNumber::GetDigit(firBuyDigits, n, k) == 0 ? fresh : rest).push_back(k);
    const auto want = static_cast<std::size_t>(std::max(slots, 0));
    if (fresh.size() < want) {
        shuffle(rest);
        for (std::size_t i = 0; i < rest.size() && fresh.size() < want; ++i) fresh.push_back(rest[i]);
    } else {
        shuffle(fresh);
        fresh.resize(want);
    }
    std::sort(fresh.begin(), fresh.end());
    return fresh;
}

void BoostChance::Awake() {
    EventBag::AddListening(EnumEvent::EvPop_BoostChance, this, &BoostChance::EvPop_BoostChance);
    EventBag::AddListening(EnumEvent::EvBuy_Booster, this, &BoostChance::EvBuy_Booster);
    gameObject()->SetActive(false);
}

void BoostChance::Start() { transform()->SetPosition({0, 0, 0}); }

void BoostChance::EvPop_BoostChance() {
    GlobalData& g = Gd();
    Init();
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(this);
    for (auto& b : buttons) {
        if (b) b->SetInteractable(false);
    }
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
}

void BoostChance::Init() {
    GlobalData& g = Gd();
    Lib::SendAct(g, Lib::kActFirstBuyRenew); // reopens first-purchase terms whose time has come
    const Lib::BuyItemSetting* packs = BoostPacks(g);
    if (!packs) return;
    const int n = static_cast<int>(packs->buy.size());
    const int digits = BoostDigits(g);
    const std::vector<int> shown = ChooseBoostPackages(digits, n, static_cast<int>(percentText.size()),
                                                       [](std::vector<int>& l) { Lib::UtilList::Shuffle(l, 0, -1); });
    productIds.assign(shown.size(), {});
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int k = shown[i];
        const auto ki = static_cast<std::size_t>(k);
        const bool bought = Lib::UtilNumber::GetDigit(digits, n, k) != 0;
        const Lib::BuyItemInfo& item = bought || ki >= packs->first.size() ? packs->buy[ki] : packs->first[ki];
        SetText(percentText, i, Lib::TextFormat::Format(percentformat, item.bonusRatio));
        SetText(spinText, i, Lib::TextFormat::Format(spinformat, item.boCnt));
        SetText(orgSpinText, i, Lib::TextFormat::Format("{0}", item.boCntOrg));
        SetText(priceText, i, Lib::TextFormat::Format(priceformat, item.price));
        if (i < firstMark.size() && firstMark[i]) firstMark[i]->SetActive(!bought);
        productIds[i] = item.code;
        if (i < buttons.size() && buttons[i] && setButtonProduct) setButtonProduct(*buttons[i], item.code);
    }
}

void BoostChance::InteractButton() {
    for (auto& b : buttons) {
        if (b) b->SetInteractable(true);
    }
}

void BoostChance::EvBuy_Booster() {
    if (!gameObject()->activeInHierarchy()) return;
    ClosePopup();
    GlobalData& g = Gd();
    const Lib::BuyItemSetting* packs = BoostPacks(g);
    if (!packs || g.usr.uRef.firBuy.size() < 2) return;
    const int n = static_cast<int>(packs->buy.size());
    const int k = g.usr.uLoc.boIdx;
    if (k >= 0 && k < n && Lib::UtilNumber::GetDigit(g.usr.uRef.firBuy[1], n, k) == 0) {
        Lib::UtilNumber::AddDigit(g.usr.uRef.firBuy[1], n, k, 1);
    }
}

void BoostChance::ClosePopup() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine BoostChance::Closing() {
    GlobalData& g = Gd();
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (darkBack) darkBack->SetActive(false);
    if (popupAni) popupAni->Play("disappear");
    if (g.PeekPopup() == this) g.PopupRemove(true);
    co_await engine::WaitForSeconds(1.0f);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    closing_ = false;
    gameObject()->SetActive(false);
}

void BoostChance::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterBoostChance(engine::ComponentRegistry& registry) {
    registry.Register<BoostChance>("BoostChance", [](engine::ComponentBuilder<BoostChance>& b) {
        b.Field("darkBack", &BoostChance::darkBack)
            .Field("percentText", &BoostChance::percentText)
            .Field("spinText", &BoostChance::spinText)
            .Field("orgSpinText", &BoostChance::orgSpinText)
            .Field("priceText", &BoostChance::priceText)
            .Field("firstMark", &BoostChance::firstMark)
            .Field("buttons", &BoostChance::buttons)
            .Field("popupAni", &BoostChance::popupAni);
        b.Method("InteractButton", &BoostChance::InteractButton).Method("ClosePopup", &BoostChance::ClosePopup);
    });
}

// --- The booster notice ---

void boostNoti::Awake() {
    EventBag::AddListening(EnumEvent::EvPop_BoostNoti, this, &boostNoti::EvPop_BoostNoti);
    gameObject()->SetActive(false);
}

void boostNoti::EvPop_BoostNoti() {
    GlobalData& g = Gd();
    if (g.enumSceneState != Lib::EnumSceneState::Es_StageScene || gameObject()->activeSelf()) return;
    if (!darkBack) darkBack = g.darkBack;
    if (g.usr.uExt.boCnt < 1) return;
    const int bet = g.GetBetLevel ? g.GetBetLevel() : 0;
    const auto rc = static_cast<std::size_t>(g.selectRClass);
    const auto bi = static_cast<std::size_t>(bet);
    const int uses = rc < g.boost.useBoCnt.size() && bi < g.boost.useBoCnt[rc].size() ? g.boost.useBoCnt[rc][bi] : 0;
    if (boostText) boostText->SetText(Lib::TextFormat::Format(g.language == "ja" ? formatja : format, uses));
    transform()->SetPosition({0, 0, 0});
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_Popup;
    g.PushPopup(this);
}

void boostNoti::ClosePopup() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    if (darkBack) darkBack->SetActive(false);
    StartCoroutine(Closing());
    EventBag::Trigger(EnumEvent::EvUI_ChangeBoMulti);
}

engine::Routine boostNoti::Closing() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (popupAni) popupAni->Play("disappear");
    co_await engine::WaitForSeconds(1.0f);
    GlobalData& g = Gd();
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    closing_ = false;
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void boostNoti::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterboostNoti(engine::ComponentRegistry& registry) {
    registry.Register<boostNoti>("boostNoti", [](engine::ComponentBuilder<boostNoti>& b) {
        b.Field("darkBack", &boostNoti::darkBack)
            .Field("boostText", &boostNoti::boostText)
            .Field("popupAni", &boostNoti::popupAni);
        b.Method("ClosePopup", &boostNoti::ClosePopup);
    });
}

} // namespace Tarvo::Top
