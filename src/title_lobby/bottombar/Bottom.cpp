#include "title_lobby/bottombar/Bottom.h"

#include <algorithm>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/RecordMap.h"
#include "core/records/social/FriendData.h"
#include "core/records/user/User.h"
#include "core/scene/UtilScreen.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/TimeOfferSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/PurchaseService.h"
#include "server_link/signin/Facebook.h"
#include "title_lobby/rewardact/RewardAct.h"

namespace Tarvo::LobbyScene {

namespace {

// How long the friend button waits for the friend list before it shows what it has.
constexpr float kFriendWait = 5.0f;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

std::string Bottom::SaleTimeText(std::int64_t leftSeconds) {
    const std::int64_t s = std::max<std::int64_t>(leftSeconds, 0);
    if (s > 3600) return Lib::TextFormat::Format("{0:00}:{1:00}", (s / 3600) % 24, (s / 60) % 60);
    return Lib::TextFormat::Format("{0:00}:{1:00}", (s / 60) % 60, s % 60);
}

float Bottom::LayoutRate(const Lib::CustomLayout& layout, float ratio) {
    const std::vector<float>& norms = layout.ratio;
    const std::vector<float>& body = layout.bodyRate;
    if (body.empty()) return 0;
    const int i = Lib::UtilScreen::GetRatioIndex(norms, ratio);
    const auto at = [&](int k) {
        return body[static_cast<std::size_t>(std::min<int>(k, static_cast<int>(body.size()) - 1))];
    };
    if (i + 1 < static_cast<int>(norms.size())) {
        const float lo = norms[static_cast<std::size_t>(i)] / 9, hi = norms[static_cast<std::size_t>(i + 1)] / 9;
        const float t = (ratio - lo) / (hi - lo);
        return Lib::UtilScreen::GetLayoutVal(at(i), at(i + 1), t);
    }
    return body.back();
}

Lib::GlobalData& Bottom::gd() {
    if (!gData) gData = Lib::GlobalData::Instance();
    return *gData.get();
}

void Bottom::Awake() {
    gData = Lib::GlobalData::Instance();
    bottomAni = {buyIconAnim, profileIconAnim, boosterIconAnim, giftIconAnim, missionIconAnim, rankIconAnim};
    using Lib::EnumEvent;
    Lib::EventBag::AddListening(EnumEvent::EvBottom_GiftCount, this, &Bottom::GiftCountUpdate);
    Lib::EventBag::AddListening(EnumEvent::EvNet_LoginComplete, this, &Bottom::LoginIconUpdate);
    Lib::EventBag::AddListening(EnumEvent::EvNet_LogOut, this, &Bottom::LoginIconUpdate);
    Lib::EventBag::AddListening(EnumEvent::EvMs_Mission, this, &Bottom::MissionUpdate);
    Lib::EventBag::AddListening(EnumEvent::EvMs_MissionClear, this, &Bottom::MissionClear);
    Lib::EventBag::AddListening(EnumEvent::EvPop_BuySaleCoin, this, &Bottom::SaleEnd);
    Lib::EventBag::AddListening(EnumEvent::EvBottom_IconPlay, this, &Bottom::IconPlay);
    Lib::EventBag::AddListening(EnumEvent::EvBottom_IconStop, this, &Bottom::IconStop);
    SetLayout();
}

void Bottom::Start() {
    Init();
    bottomCor = StartCoroutine(ButtonAniCor());
}

void Bottom::Init() {
    LoginIconUpdate();
    Lib::GlobalData& g = gd();
    if (g.timeOfferUse && platform::PurchaseService::Current().IsInitialized()) {
        Show(saleButton.get(), true);
        Show(buyButton.get(), false);
        if (saleCor_) StopCoroutine(saleCor_);
        saleCor_ = StartCoroutine(SaleCountdown());
    } else {
        Show(buyButton.get(), true);
        Show(saleButton.get(), false);
    }
    GiftCountUpdate();
    MissionUpdate();
}

void Bottom::LoginIconUpdate() {
    const auto index = static_cast<std::size_t>(LoginSpriteIndex(gd().loginplatform));
    if (engine::Image* icon = loginIcon.get())
        if (index < loginSpr.size()) icon->SetSprite(loginSpr[index]);
}

void Bottom::GiftCountUpdate() {
    const std::string text = BadgeText(gd().giftCount);
    Show(giftCount.get(), !text.empty());
    if (engine::Text* t = giftCountText.get(); t && !text.empty()) t->SetText(text);
}

void Bottom::MissionUpdate() {
    const std::string text = BadgeText(static_cast<int>(gd().completedMId.size()));
    Show(missionNoti.get(), !text.empty());
    if (engine::Text* t = missionCountText.get(); t && !text.empty()) t->SetText(text);
}

void Bottom::MissionClear() { Show(missionNoti.get(), false); }

void Bottom::SaleEnd() {
    if (saleCor_) StopCoroutine(saleCor_);
    saleCor_ = {};
    Show(saleButton.get(), false);
    Show(buyButton.get(), true);
}

engine::Routine Bottom::SaleCountdown() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0f);
        const Lib::GlobalData& g = gd();
        const std::int64_t end = g.usr.uLoc.timeOfferTime + static_cast<std::int64_t>(g.timeOffer.keepHour) * 3600;
        const std::int64_t left = end - Lib::UtilTime::UnixTiLocal();
        if (engine::Text* t = saleTimeText.get()) t->SetText(SaleTimeText(left));
        if (left <= 0) break;
    }
    Show(saleButton.get(), false);
    Show(buyButton.get(), true);
    gd().timeOfferUse = false;
    saleCor_ = {};
}

void Bottom::SetLayout() {
    const Lib::GlobalData& g = gd();
    if (!g.bottomLayout) return;
    const float v = LayoutRate(*g.bottomLayout, Lib::UtilScreen::GetRatio()) / 100.0f;
    if (engine::RectTransform* bg = background.get()) Lib::UtilScreen::SetLayoutUI(bg, v);
    for (const auto& row : layoutRateObj)
        for (const auto& r : row)
            if (engine::RectTransform* rect = r.get()) Lib::UtilScreen::SetLayoutUI(rect, v);
    for (const auto& row : layoutPosObj)
        for (const auto& r : row)
            if (engine::RectTransform* rect = r.get()) Lib::UtilScreen::SetLayoutPosRate(rect, v);
}

engine::Routine Bottom::ButtonAniCor() {
    const std::vector<float> times = gd().common.bottomTime;
    const std::vector<std::vector<int>> plays = gd().common.bottomPlay;
    if (times.empty()) co_return;
    for (;;) {
        if (currentBottomAni >= static_cast<int>(times.size())) currentBottomAni = 0;
        co_await engine::WaitForSeconds(times[static_cast<std::size_t>(currentBottomAni)]);
        float longest = 0;
        if (static_cast<std::size_t>(currentBottomAni) < plays.size()) {
            for (const int group : plays[static_cast<std::size_t>(currentBottomAni)]) {
                if (group < 0 || static_cast<std::size_t>(group) >= bottomAni.size()) continue;
                for (const auto& ref : bottomAni[static_cast<std::size_t>(group)]) {
                    engine::Animator* a = ref.get();
                    if (!a || !a->isActiveAndEnabled()) continue;
                    a->SetTrigger("play");
                    longest = std::max(longest, a->GetCurrentAnimatorStateInfo(0).length);
                }
            }
        }
        currentBottomAni = currentBottomAni + 1 >= static_cast<int>(times.size()) ? 0 : currentBottomAni + 1;
        if (longest > 0) co_await engine::WaitForSeconds(longest);
    }
}

engine::Routine Bottom::ButtonAniCorOld(std::vector<engine::Ref<engine::Animator>> anis, float gap) {
    co_await engine::WaitForSeconds(gap);
    for (;;) {
        float longest = 0;
        for (const auto& ref : anis) {
            engine::Animator* a = ref.get();
            if (!a || !a->gameObject()->activeInHierarchy()) continue;
            a->SetTrigger("play");
            longest = std::max(longest, a->GetCurrentAnimatorStateInfo(0).length);
        }
        co_await engine::WaitForSeconds(longest + gap);
    }
}

void Bottom::IconStop() {
    if (bottomCor) StopCoroutine(bottomCor);
    bottomCor = {};
    if (restartCor_) StopCoroutine(restartCor_);
    restartCor_ = {};
}

void Bottom::IconPlay() {
    const auto& plays = gd().common.bottomPlay;
    std::vector<int> groups;
    if (static_cast<std::size_t>(currentBottomAni) < plays.size())
        groups = plays[static_cast<std::size_t>(currentBottomAni)];
    if (restartCor_) StopCoroutine(restartCor_);
    restartCor_ = StartCoroutine(RestartWhenIdle(groups));
}

engine::Routine Bottom::RestartWhenIdle(std::vector<int> groups) {
    for (;;) {
        bool busy = false;
        for (const int group : groups) {
            if (group < 0 || static_cast<std::size_t>(group) >= bottomAni.size()) continue;
            for (const auto& ref : bottomAni[static_cast<std::size_t>(group)])
                if (engine::Animator* a = ref.get(); a && !a->GetCurrentAnimatorStateInfo(0).IsName("New State"))
                    busy = true;
        }
        if (!busy) break;
        co_await engine::WaitForSeconds(0.5f);
    }
    if (bottomCor) StopCoroutine(bottomCor);
    bottomCor = StartCoroutine(ButtonAniCor());
    restartCor_ = {};
}

void Bottom::ButtonLogin() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Profile); }
void Bottom::ButtonProfile() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Profile); }
void Bottom::ButtonBuy() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_BuyCoin); }
void Bottom::ButtonSale() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_SaleCoin); }
void Bottom::ButtonBooster() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_BuyBooster); }
void Bottom::ButtonFreecoin() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_FreeCoin); }
void Bottom::ButtonLucky() { Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_BuyBox); }
void Bottom::ButtonTornament() { Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_Mission); }

void Bottom::ButtonRank() {
    gd().ActionStart(Lib::EnumActionState::CommonPopup, 5);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Rank);
}

void Bottom::ButtonGift() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_InActive);
    struct Later {
        static engine::Routine Send() {
            co_await engine::NextFrame{};
            (void)RewardAct::Send(Lib::kActGiftList);
        }
    };
    StartCoroutine(Later::Send());
}

void Bottom::ButtonFriend() {
    Show(gd().waitImage.get(), true);
    struct Wait {
        // The wait overlay never stays up: the popup opens with what the list holds once it has come, or
        // when it does not come in time, or at once without a Facebook login.
        static engine::Routine ForList(engine::Ref<Lib::GlobalData> g) {
            float waited = 0;
            while (waited < kFriendWait) {
                Lib::GlobalData* x = g.get();
                if (!x || !x->waitImage || !x->waitImage->activeSelf()) co_return; // the query failed
                if (!x->friends.empty()) break;
                co_await engine::NextFrame{};
                waited += engine::Time::unscaledDeltaTime();
            }
            Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Friend);
        }
    };
    if (!Lib::Facebook::IsLoggedIn()) {
        Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Friend);
        return;
    }
    gd().friends.clear();
    Lib::Facebook::GetFriendList();
    StartCoroutine(Wait::ForList(gData));
}

void RegisterBottom(engine::ComponentRegistry& registry) {
    registry.Register<Bottom>("Bottom", [](engine::ComponentBuilder<Bottom>& b) {
        b.Field("loginIcon", &Bottom::loginIcon)
            .Field("loginSpr", &Bottom::loginSpr)
            .Field("layoutPosObj", &Bottom::layoutPosObj)
            .Field("layoutRateObj", &Bottom::layoutRateObj)
            .Field("buyButton", &Bottom::buyButton)
            .Field("saleButton", &Bottom::saleButton)
            .Field("saleTimeText", &Bottom::saleTimeText)
            .Field("giftCount", &Bottom::giftCount)
            .Field("giftCountText", &Bottom::giftCountText)
            .Field("missionNoti", &Bottom::missionNoti)
            .Field("missionCountText", &Bottom::missionCountText)
            .Field("buyIconAnim", &Bottom::buyIconAnim)
            .Field("profileIconAnim", &Bottom::profileIconAnim)
            .Field("boosterIconAnim", &Bottom::boosterIconAnim)
            .Field("giftIconAnim", &Bottom::giftIconAnim)
            .Field("missionIconAnim", &Bottom::missionIconAnim)
            .Field("rankIconAnim", &Bottom::rankIconAnim)
            .Field("background", &Bottom::background);
        b.Method("ButtonLogin", &Bottom::ButtonLogin)
            .Method("ButtonProfile", &Bottom::ButtonProfile)
            .Method("ButtonBuy", &Bottom::ButtonBuy)
            .Method("ButtonSale", &Bottom::ButtonSale)
            .Method("ButtonBooster", &Bottom::ButtonBooster)
            .Method("ButtonFreecoin", &Bottom::ButtonFreecoin)
            .Method("ButtonLucky", &Bottom::ButtonLucky)
            .Method("ButtonFriend", &Bottom::ButtonFriend)
            .Method("ButtonGift", &Bottom::ButtonGift)
            .Method("ButtonTornament", &Bottom::ButtonTornament)
            .Method("ButtonRank", &Bottom::ButtonRank);
    });
}

} // namespace Tarvo::LobbyScene
