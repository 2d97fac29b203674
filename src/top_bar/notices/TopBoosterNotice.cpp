#include "top_bar/notices/TopBoosterNotice.h"

#include <algorithm>
#include <cmath>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

bool InStage(const GlobalData& g) { return g.enumSceneState == Lib::EnumSceneState::Es_StageScene; }
bool Shown(const GlobalData& g) { return Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Boost); }

} // namespace

void TopBoosterNotice::Awake() {
    EventBag::AddListening(EnumEvent::EvTop_BoostChange, this, &TopBoosterNotice::EvTop_BoostChange);
}

std::string TopBoosterNotice::BoostText(int count) const {
    const bool ja = GlobalData::Instance()->language == "ja";
    return Lib::TextFormat::Format(ja ? boostTextFormatja : boostTextFormat, count);
}

void TopBoosterNotice::WriteText(int count) {
    if (boosterAmount) boosterAmount->SetText(BoostText(count));
    Resize();
}

// The frames and the click area follow the text's width.
void TopBoosterNotice::Resize() {
    if (!boosterAmount || !goldFrame) return;
    const float width = boosterAmount->textBounds().width + 45;
    const float height = goldFrame->sizeDelta().y;
    goldFrame->SetSizeDelta({width, height});
    if (silverFrame) silverFrame->SetSizeDelta({width, height});
    if (boNotiClickArea) boNotiClickArea->SetSizeDelta({width, height});
}

void TopBoosterNotice::PlaceGold() {
    if (!boosterNotice) return;
    engine::Transform* t = boosterNotice->transform();
    const engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({goldposition, p.y, p.z});
}

void TopBoosterNotice::ShowBoosterInfo() {
    GlobalData& g = *GlobalData::Instance();
    const int left = g.usr.uExt.boCnt;
    if (left > 0 && Shown(g)) {
        if (gameObject()->activeInHierarchy() && InStage(g)) StartCoroutine(CountDown());
        else WriteText(left);
        g.evTop_BoostChange = 0;
    } else if (left > 0) {
        const bool lobby = g.enumSceneState == Lib::EnumSceneState::Es_LobbyScene;
        g.evTop_BoostChange = 0;
        WriteText(left);
        if (InStage(g)) {
            EventBag::Invoke(EnumEvent::EvSd_SetGenData);
            PlaceGold();
        }
        if (lobby && gameObject()->activeInHierarchy()) {
            StartCoroutine(LobbyShowing());
        } else {
            if (boosterNotice) boosterNotice->gameObject()->SetActive(true);
            g.topState = g.topState | EnumTopState::Es_Boost;
        }
        Resize();
        g.evTop_BoostChange = 0;
    } else if (Shown(g) && gameObject()->activeInHierarchy()) {
        StartCoroutine(Hiding());
    }
}

engine::Routine TopBoosterNotice::CountDown() {
    GlobalData& g = *GlobalData::Instance();
    const int used = static_cast<int>(g.evTop_BoostChange);
    const int end = g.usr.uExt.boCnt;
    float shown = static_cast<float>(end + used);
    const float rate = std::max(2.0f * static_cast<float>(used), 1.0f);
    while (shown > static_cast<float>(end)) {
        WriteText(static_cast<int>(shown));
        co_await engine::NextFrame{};
        shown -= engine::Time::smoothDeltaTime() * rate;
    }
    WriteText(GlobalData::Instance()->usr.uExt.boCnt);
}

engine::Routine TopBoosterNotice::LobbyShowing() {
    GlobalData& g = *GlobalData::Instance();
    WriteText(g.usr.uExt.boCnt);
    if (boosterNotice) boosterNotice->gameObject()->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_Boost;
    co_await engine::WaitForSeconds(3.0f);
}

engine::Routine TopBoosterNotice::Hiding() {
    if (boosterNotice) {
        boosterNotice->Play("disappear");
        co_await engine::NextFrame{};
        if (boosterNotice) co_await engine::WaitForSeconds(boosterNotice->GetCurrentAnimatorStateInfo(0).length);
        if (boosterNotice) boosterNotice->gameObject()->SetActive(false);
    }
    GlobalData& g = *GlobalData::Instance();
    g.topState = g.topState & ~EnumTopState::Es_Boost;
    PlaceGold();
}

void TopBoosterNotice::ShowBoostPopup() {
    if (InStage(*GlobalData::Instance())) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

void RegisterTopBoosterNotice(engine::ComponentRegistry& registry) {
    registry.Register<TopBoosterNotice>("TopBoosterNotice", [](engine::ComponentBuilder<TopBoosterNotice>& b) {
        b.Field("boosterNotice", &TopBoosterNotice::boosterNotice)
            .Field("boosterAmount", &TopBoosterNotice::boosterAmount)
            .Field("goldFrame", &TopBoosterNotice::goldFrame)
            .Field("silverFrame", &TopBoosterNotice::silverFrame)
            .Field("boNotiClickArea", &TopBoosterNotice::boNotiClickArea)
            .Field("goldposition", &TopBoosterNotice::goldposition)
            .Field("silverposition", &TopBoosterNotice::silverposition);
        b.Method("ShowBoostPopup", &TopBoosterNotice::ShowBoostPopup);
    });
}

} // namespace Tarvo::Top
