#include "top_bar/offers/TimeOffer.h"

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/TimeOfferSetting.h"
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
#include "engine/ui/Text.h"

namespace Tarvo::LobbyScene {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

} // namespace

std::string TimeOffer::TimeLeftText(std::int64_t seconds) {
    const std::int64_t s = std::max<std::int64_t>(seconds, 0);
    // The span's hours part: whole days are not shown.
    return Lib::TextFormat::Format("{0:00}:{1:00}:{2:00}", (s / 3600) % 24, (s / 60) % 60, s % 60);
}

void TimeOffer::Awake() {
    EventBag::AddListening(EnumEvent::EvPop_SaleCoin, this, &TimeOffer::EvPop_SaleCoin);
    EventBag::AddListening(EnumEvent::EvPop_BuySaleCoin, this, &TimeOffer::EvPop_BuySaleCoin);
}

void TimeOffer::Start() {
    isActive = false;
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
}

void TimeOffer::OnEnable() {
    if (!isActive) Init();
}

void TimeOffer::EvPop_SaleCoin() {
    if (isActive) {
        ClosePopup();
    } else {
        Init();
    }
}

void TimeOffer::EvPop_BuySaleCoin() {
    if (gameObject()->activeInHierarchy()) ClosePopup();
    Gd().timeOfferUse = false;
}

void TimeOffer::Init() {
    GlobalData& g = Gd();
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup)) return;
    if (g.enumSceneState == Lib::EnumSceneState::Es_StageScene) {
        Lib::SendAct(g, Lib::kActSpinBatch);
    }
    g.topState = g.topState | EnumTopState::Es_Popup;
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    g.PushPopup(this);
    if (darkBack) darkBack->SetActive(true);

    const int f = g.usr.uRef.firBuy.size() > 4 ? g.usr.uRef.firBuy[4] % 10 : 0;
    if (firstMark) firstMark->SetActive(f == 0);
    const Lib::BuyItemSetting* sale = g.sPackBuy.pay && g.sPackBuy.pay->timeOffer ? &*g.sPackBuy.pay->timeOffer
                                                                                  : nullptr;
    const std::vector<Lib::BuyItemInfo>* list = sale ? (f == 0 ? &sale->first : &sale->buy) : nullptr;
    if (list && !list->empty()) {
        const Lib::BuyItemInfo& item = list->front();
        const std::int64_t factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
        if (coinText) {
            coinText->SetText(
                Lib::TextFormat::Format("<sprite index=0>{0}", Lib::UtilString::MoneyFormat(item.coin * factor)));
        }
        if (oldCoinText) oldCoinText->SetText(Lib::UtilString::MoneyFormat(item.gCoin));
        if (chipText) chipText->SetText(Lib::TextFormat::Format("chip bonus : {0}", item.chip));
        if (priceText) priceText->SetText(Lib::TextFormat::Format("{0}", item.price));
        if (perCoinText) perCoinText->SetText(Lib::TextFormat::Format("{0}%", item.bonusRatio));
    }
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (timeText) StartCoroutine(Timer());
    isActive = true;
}

engine::Routine TimeOffer::Timer() {
    const GlobalData& g = Gd();
    const std::int64_t end = g.usr.uLoc.timeOfferTime + static_cast<std::int64_t>(g.timeOffer.keepHour) * 3600;
    timeLeft = end - Lib::UtilTime::UnixTiLocal();
    while (timeLeft > 0) {
        timeLeft = end - Lib::UtilTime::UnixTiLocal();
        if (timeText) timeText->SetText(TimeLeftText(timeLeft));
        co_await engine::WaitForSeconds(1.0f);
    }
    if (timeText) timeText->SetText("00:00");
    EndTimeOffer();
}

void TimeOffer::EndTimeOffer() { Gd().timeOfferUse = false; }

void TimeOffer::ClosePopup() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine TimeOffer::Closing() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (darkBack) darkBack->SetActive(false);
    if (popupAni) popupAni->Play("disappear");
    co_await engine::WaitForSeconds(1.0f);
    GlobalData& g = Gd();
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    isActive = false;
    closing_ = false;
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void TimeOffer::DisablePopup() {
    closing_ = false;
    isActive = false;
    gameObject()->SetActive(false);
}

void RegisterTimeOffer(engine::ComponentRegistry& registry) {
    registry.Register<TimeOffer>("TimeOffer", [](engine::ComponentBuilder<TimeOffer>& b) {
        b.Field("darkBack", &TimeOffer::darkBack)
            .Field("timeText", &TimeOffer::timeText)
            .Field("coinText", &TimeOffer::coinText)
            .Field("oldCoinText", &TimeOffer::oldCoinText)
            .Field("priceText", &TimeOffer::priceText)
            .Field("perCoinText", &TimeOffer::perCoinText)
            .Field("chipText", &TimeOffer::chipText)
            .Field("firstMark", &TimeOffer::firstMark)
            .Field("popupAni", &TimeOffer::popupAni);
        b.Method("ClosePopup", &TimeOffer::ClosePopup).Method("InteractButton", &TimeOffer::InteractButton);
    });
}

} // namespace Tarvo::LobbyScene

namespace Tarvo::Lib {

void TimeOffer::Init(const BuyItemInfo& item) {
    if (coinText) coinText->SetText(UtilString::MoneyFormat(item.coin));
    if (priceText) priceText->SetText(item.price);
    if (chipText) chipText->SetText(TextFormat::Format("+{0} chip", item.chip));
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
}

void TimeOffer::Close() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine TimeOffer::Closing() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (darkBack) darkBack->SetActive(false);
    if (popupAni) popupAni->Play("disappear");
    co_await engine::WaitForSeconds(1.0f);
    closing_ = false;
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    gameObject()->SetActive(false);
}

void TimeOffer::DisablePopup() { gameObject()->SetActive(false); }

void RegisterLibTimeOffer(engine::ComponentRegistry& registry) {
    registry.Register<TimeOffer>("Lib.TimeOffer", [](engine::ComponentBuilder<TimeOffer>& b) {
        b.Field("darkBack", &TimeOffer::darkBack)
            .Field("coinText", &TimeOffer::coinText)
            .Field("priceText", &TimeOffer::priceText)
            .Field("chipText", &TimeOffer::chipText)
            .Field("popupAni", &TimeOffer::popupAni);
        b.Method("Close", &TimeOffer::Close);
    });
}

} // namespace Tarvo::Lib
