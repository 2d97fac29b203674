#include "stage_v2/cycle/room/SocialItem.h"

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/SocialSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

std::optional<engine::Sprite> SocialItem::AvatarSprite(int avatar) {
    if (avatar < 0 || avatar >= kAvatarCount) return std::nullopt;
    engine::Sprite s;
    s.name = Lib::TextFormat::Format("Common/social/{0}", avatar);
    s.texture = s.name;
    return s;
}

void SocialItem::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    ShowPortrait(gData ? gData->defaultPortrait : engine::Sprite{}, false);
    if (engine::GameObject* frame = portlaitObj.get()) frame->SetActive(false);
    maxsocialCnt = gData ? gData->socialSetting.socialCnt : 0;
    if (!animEvent) animEvent = [this](engine::Transform* seat) { SocialCoinAction(seat); };
}

void SocialItem::ShowPortrait(const engine::Sprite& sprite, bool shown) {
    if (engine::Image* p = portlait.get()) {
        p->SetSprite(sprite);
        p->gameObject()->SetActive(shown);
    }
}

void SocialItem::UserIn(const Lib::UsrVal& user) {
    uid = user.uid;
    if (engine::Text* t = uName.get()) t->SetText(user.uname);
    // A peer's avatar number picks a shipped picture only; anything else shows the default.
    const auto avatar = AvatarSprite(user.avatar);
    ShowPortrait(avatar ? *avatar : (gData ? gData->defaultPortrait : engine::Sprite{}), true);
    if (engine::GameObject* frame = portlaitObj.get()) frame->SetActive(true);
    if (marqueeCor) StopCoroutine(marqueeCor);
    marqueeCor = StartCoroutine(TextMarQuee());
}

void SocialItem::UserIn() {
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    if (engine::GameObject* frame = portlaitObj.get()) frame->SetActive(true);
    ShowPortrait(gData ? gData->defaultPortrait : engine::Sprite{}, true);
}

void SocialItem::UserOut() {
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    ShowPortrait(gData ? gData->defaultPortrait : engine::Sprite{}, false);
    if (engine::GameObject* frame = portlaitObj.get()) frame->SetActive(false);
    data.clear();
    if (marqueeCor) StopCoroutine(marqueeCor);
    marqueeCor = {};
    lastTi = 0;
}

void SocialItem::Clear() {
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    if (engine::Image* p = portlait.get()) p->gameObject()->SetActive(false);
    if (engine::GameObject* frame = portlaitObj.get()) frame->SetActive(false);
    data.clear();
}

void SocialItem::UserAction() {
    ++socialCnt;
    if (socialCnt >= maxsocialCnt) {
        if (animEvent) animEvent(transform());
        socialCnt = 0;
    }
}

void SocialItem::SocialCoinAction(engine::Transform*) {
    if (engine::Animator* coin = coinAni.get()) coin->gameObject()->SetActive(true);
}

void SocialItem::CoinGetResult() {
    if (!gData || !sData) return;
    const int perLine = Lib::UtilMath::Divide(gData->usr.uInfo.lev, sData->lineCount, 0);
    const auto amount = static_cast<int>(sData->AvgTotalBet() * static_cast<float>(perLine));
    if (amount > 0) {
        gData->ty = 0;
        sData->coin11500 = amount;
        Lib::SendAct(gData, Lib::kActPlotCoin);
        // The server clears the amount when it has settled the gift; an unsettled gift credits nothing.
        if (sData->coin11500 == 0) {
            gData->usr.uInfo.coin += amount;
            gData->evTop_CoinChange = static_cast<float>(amount);
            EventBag::Invoke(EnumEvent::EvTop_CoinChange);
        } else {
            sData->coin11500 = 0;
        }
    }
    StartCoroutine(HideCoin());
}

engine::Routine SocialItem::HideCoin() {
    co_await engine::WaitForSeconds(1);
    if (engine::Animator* coin = coinAni.get()) coin->gameObject()->SetActive(false);
}

engine::Routine SocialItem::TextMarQuee() {
    co_await engine::NextFrame{};
    engine::Ref<engine::Text> text = uName;
    if (!text) co_return;
    engine::Ref<engine::RectTransform> rt(dynamic_cast<engine::RectTransform*>(text->transform()));
    if (!rt) co_return;
    const float w = rt->parentRect().width;
    const float t = text->preferredWidth();
    if (t <= w) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        text->alignment = engine::TextAnchor::MiddleCenter;
        rt->SetAnchoredPosition({0, rt->anchoredPosition().y});
        co_return;
    }
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    text->alignment = engine::TextAnchor::MiddleLeft;
    rt->SetAnchoredX(0);
    const float rest = gData ? gData->socialSetting.marqueeTi : 0.0f;
    for (;;) {
        co_await engine::WaitForSeconds(rest);
        while (rt && rt->anchoredPosition().x > -t) {
            rt->SetAnchoredX(rt->anchoredPosition().x - kMarqueeSpeed * engine::Time::smoothDeltaTime());
            co_await engine::NextFrame{};
        }
        if (!rt) co_return;
        rt->SetAnchoredX(w);
        while (rt && rt->anchoredPosition().x > 0) {
            rt->SetAnchoredX(rt->anchoredPosition().x - kMarqueeSpeed * engine::Time::smoothDeltaTime());
            co_await engine::NextFrame{};
        }
        if (!rt) co_return;
        rt->SetAnchoredX(0);
    }
}

void RegisterSocialItem(engine::ComponentRegistry& r) {
    r.Register<SocialItem>("SocialItem", [](engine::ComponentBuilder<SocialItem>& b) {
        using S = SocialItem;
        b.Field("portlaitObj", &S::portlaitObj)
            .Field("portlait", &S::portlait)
            .Field("uName", &S::uName)
            .Field("coinAni", &S::coinAni);
    });
}

} // namespace Tarvo::StageScene_v2::Play
