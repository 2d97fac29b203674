#include "top_bar/notices/TopMissionBadge.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

void TopMissionBadge::Awake() {
    EventBag::AddListening(EnumEvent::EvMs_Mission, this, &TopMissionBadge::EvMs_Mission);
    EventBag::AddListening(EnumEvent::EvMs_Complete, this, &TopMissionBadge::EvMs_Complete);
    EventBag::AddListening(EnumEvent::EvMs_MissionClear, this, &TopMissionBadge::EvMs_MissionClear);
}

void TopMissionBadge::Start() { ShowBadge(false); }

void TopMissionBadge::OnEnable() { StartCoroutine(DayCheck()); }

void TopMissionBadge::ShowBadge(bool hideWhenEmpty) {
    const bool waiting = !GlobalData::Instance()->completedMId.empty();
    if (waiting) {
        if (missionIconComplete) missionIconComplete->SetActive(true);
    } else if (hideWhenEmpty) {
        if (missionIconComplete) missionIconComplete->SetActive(false);
        if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(false);
    }
}

void TopMissionBadge::EvMs_Mission() { ShowBadge(true); }

void TopMissionBadge::EvMs_Complete() {
    GlobalData& g = *GlobalData::Instance();
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Mission)) return;
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_Mission;
}

void TopMissionBadge::EvMs_MissionClear() {
    if (missionIconComplete) missionIconComplete->SetActive(false);
    HideCompleteAni();
}

void TopMissionBadge::HideCompleteAni() {
    GlobalData& g = *GlobalData::Instance();
    if (missionCompleteAni) missionCompleteAni->gameObject()->SetActive(false);
    g.topState = g.topState & ~EnumTopState::Es_Mission;
}

engine::Routine TopMissionBadge::DayCheck() {
    for (;;) {
        EventBag::Invoke(EnumEvent::EvMs_DayCheck);
        co_await engine::WaitForSeconds(waitmin);
    }
}

void RegisterTopMissionBadge(engine::ComponentRegistry& registry) {
    registry.Register<TopMissionBadge>("TopMissionBadge", [](engine::ComponentBuilder<TopMissionBadge>& b) {
        b.Field("missionIconComplete", &TopMissionBadge::missionIconComplete)
            .Field("missionCompleteAni", &TopMissionBadge::missionCompleteAni)
            .Field("waitmin", &TopMissionBadge::waitmin);
    });
}

} // namespace Tarvo::Top
