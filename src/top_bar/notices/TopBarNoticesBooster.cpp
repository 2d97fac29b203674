#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "top_bar/notices/TopBarNotices.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

bool InStage(const GlobalData& g) { return g.enumSceneState == Lib::EnumSceneState::Es_StageScene; }
bool Shown(const GlobalData& g) { return Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Boost); }

} // namespace

std::string TopBarNotices::BoostText(int count) const {
    const bool ja = GlobalData::Instance()->language == "ja";
    return Lib::TextFormat::Format(ja ? boostTextFormatja : boostTextFormat, count);
}

void TopBarNotices::WriteText(int count) {
    if (boosterAmount) boosterAmount->SetText(BoostText(count));
    Resize();
}

// The frames and the click area follow the text's width.
void TopBarNotices::Resize() {
    if (!boosterAmount || !goldFrame) return;
    const float width = boosterAmount->textBounds().width + 45;
    const float height = goldFrame->sizeDelta().y;
    goldFrame->SetSizeDelta({width, height});
    if (silverFrame) silverFrame->SetSizeDelta({width, height});
    if (boNotiClickArea) boNotiClickArea->SetSizeDelta({width, height});
}

void TopBarNotices::PlaceAt(float x) {
    if (!boosterNotice) return;
    engine::Transform* t = boosterNotice->transform();
    const engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({x, p.y, p.z});
}

void TopBarNotices::ShowBoosterInfo() {
    GlobalData& g = *GlobalData::Instance();
    const int left = g.usr.uExt.boCnt;
    const bool running = gameObject()->activeInHierarchy();
    if (left > 0 && Shown(g)) {
        if (running && InStage(g)) StartCoroutine(CountDown());
        else WriteText(left);
        g.evTop_BoostChange = 0;
    } else if (left > 0) {
        const bool lobby = g.enumSceneState == Lib::EnumSceneState::Es_LobbyScene;
        g.evTop_BoostChange = 0;
        WriteText(left);
        if (InStage(g)) {
            EventBag::Invoke(EnumEvent::EvSd_SetGenData);
            PlaceAt(goldposition);
        }
        if (lobby && running) {
            StartCoroutine(LobbyShowing());
        } else {
            if (boosterNotice) boosterNotice->gameObject()->SetActive(true);
            g.topState = g.topState | EnumTopState::Es_Boost;
        }
        Resize();
        g.evTop_BoostChange = 0;
    } else if (Shown(g) && running) {
        StartCoroutine(Hiding());
    }
}

// Its first step runs before the caller clears the spins used, which it reads.
engine::Routine TopBarNotices::CountDown() {
    const GlobalData& g = *GlobalData::Instance();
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

engine::Routine TopBarNotices::LobbyShowing() {
    GlobalData& g = *GlobalData::Instance();
    WriteText(g.usr.uExt.boCnt);
    if (boosterNotice) boosterNotice->gameObject()->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_Boost;
    co_await engine::WaitForSeconds(3.0f);
}

engine::Routine TopBarNotices::Hiding() {
    if (boosterNotice) {
        boosterNotice->Play("disappear");
        co_await engine::NextFrame{};
        if (boosterNotice) co_await engine::WaitForSeconds(boosterNotice->GetCurrentAnimatorStateInfo(0).length);
        if (boosterNotice) boosterNotice->gameObject()->SetActive(false);
    }
    GlobalData& g = *GlobalData::Instance();
    g.topState = g.topState & ~EnumTopState::Es_Boost;
    PlaceAt(goldposition);
}

void TopBarNotices::ShowBoostPopup() {
    if (InStage(*GlobalData::Instance())) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

engine::Routine TopBarNotices::SilverFrame() {
    if (!boosterNotice) co_return;
    boosterNotice->Play("disappear");
    co_await engine::NextFrame{};
    if (boosterNotice) co_await engine::WaitForSeconds(boosterNotice->GetCurrentAnimatorStateInfo(0).length);
    if (boosterAmount) boosterAmount->font = boostOffFont;
    PlaceAt(silverposition);
    goldstate = false;
    if (silverFrame) silverFrame->gameObject()->SetActive(true);
    if (goldFrame) goldFrame->gameObject()->SetActive(false);
    if (boosterNotice) boosterNotice->Play("appear");
}

engine::Routine TopBarNotices::GoldFrame() {
    if (!boosterNotice) co_return;
    boosterNotice->Play("disappear");
    co_await engine::NextFrame{};
    if (boosterNotice) co_await engine::WaitForSeconds(boosterNotice->GetCurrentAnimatorStateInfo(0).length);
    if (boosterAmount) boosterAmount->font = boostNormalFont;
    PlaceAt(goldposition);
    if (goldFrame) goldFrame->gameObject()->SetActive(true);
    if (silverFrame) silverFrame->gameObject()->SetActive(false);
    goldstate = true;
    if (boosterNotice) boosterNotice->Play("appear");
}

// One second from boostSt to boostEn.
engine::Routine TopBarNotices::BoostCount() {
    float t = 0;
    while (t < 1.0f) {
        boostNow = boostSt + static_cast<int>(static_cast<float>(boostEn - boostSt) * t);
        WriteText(boostNow);
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    boostNow = boostEn;
    WriteText(boostNow);
}

} // namespace Tarvo::Top
