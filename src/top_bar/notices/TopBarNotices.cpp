#include "top_bar/notices/TopBarNotices.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

void TopBarNotices::OnTopAwake() {
    lastNoticeTime = Lib::UtilTime::UnixTick();
    if (goldFrame) frameWidthFirst = goldFrame->sizeDelta().x;
}

void TopBarNotices::OnTopFirstStart() {
    if (!GlobalData::Instance()->completedMId.empty() && missionIconComplete) missionIconComplete->SetActive(true);
}

void TopBarNotices::OnTopEnable() {
    StartCoroutine(NoticeCheck());
    StartCoroutine(DayCheck());
}

void TopBarNotices::EvMs_Mission() {
    if (!GlobalData::Instance()->completedMId.empty()) {
        if (missionIconComplete) missionIconComplete->SetActive(true);
        return;
    }
    if (missionIconComplete) missionIconComplete->SetActive(false);
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(false);
}

void TopBarNotices::EvMs_Complete() {
    GlobalData& g = *GlobalData::Instance();
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Mission)) return;
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_Mission;
}

void TopBarNotices::EvMs_MissionClear() {
    GlobalData& g = *GlobalData::Instance();
    if (missionIconComplete) missionIconComplete->SetActive(false);
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(false);
    g.topState = g.topState & ~EnumTopState::Es_Mission;
}

// The bar clears Es_Mission itself.
void TopBarNotices::HideMissionComplete() {
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(false);
    ClickMissionCollect();
}

void TopBarNotices::ClickMissionCollect() {
    if (missionNoti != engine::RoutineHandle{}) {
        StopCoroutine(missionNoti);
        missionNoti = {};
    }
}

engine::Routine TopBarNotices::MissionNotiClear() {
    co_await engine::WaitForSeconds(GlobalData::Instance()->notiClearTime);
    co_await engine::WaitForSeconds(2.0f);
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(false);
}

engine::Routine TopBarNotices::DayCheck() {
    for (;;) {
        EventBag::Invoke(EnumEvent::EvMs_DayCheck);
        co_await engine::WaitForSeconds(waitmin);
    }
}

void RegisterTopBarNotices(engine::ComponentRegistry& registry) {
    registry.Register<TopBarNotices>("TopBarNotices", [](engine::ComponentBuilder<TopBarNotices>& b) {
        b.Field("boosterNotice", &TopBarNotices::boosterNotice)
            .Field("boosterAmount", &TopBarNotices::boosterAmount)
            .Field("goldFrame", &TopBarNotices::goldFrame)
            .Field("silverFrame", &TopBarNotices::silverFrame)
            .Field("boNotiClickArea", &TopBarNotices::boNotiClickArea)
            .Field("goldposition", &TopBarNotices::goldposition)
            .Field("silverposition", &TopBarNotices::silverposition)
            .Field("boostNormalFont", &TopBarNotices::boostNormalFont)
            .Field("boostOffFont", &TopBarNotices::boostOffFont)
            .Field("bigwinNotice", &TopBarNotices::bigwinNotice)
            .Field("jackpotNotice", &TopBarNotices::jackpotNotice)
            .Field("jackpotTimeNotice", &TopBarNotices::jackpotTimeNotice)
            .Field("bigwinType", &TopBarNotices::bigwinType)
            .Field("bigwinAmount", &TopBarNotices::bigwinAmount)
            .Field("bigwinUserName", &TopBarNotices::bigwinUserName)
            .Field("jackpotAmount", &TopBarNotices::jackpotAmount)
            .Field("jackpotUserName", &TopBarNotices::jackpotUserName)
            .Field("jackpotStage", &TopBarNotices::jackpotStage)
            .Field("jackpotTimeStageName", &TopBarNotices::jackpotTimeStageName)
            .Field("missionIconComplete", &TopBarNotices::missionIconComplete)
            .Field("missionCompleteAni", &TopBarNotices::missionCompleteAni)
            .Field("waitsixsec", &TopBarNotices::waitsixsec)
            .Field("waitmin", &TopBarNotices::waitmin);
        b.Method("ShowBoostPopup", &TopBarNotices::ShowBoostPopup)
            .Method("ClickMissionCollect", &TopBarNotices::ClickMissionCollect);
    });
}

} // namespace Tarvo::Top
