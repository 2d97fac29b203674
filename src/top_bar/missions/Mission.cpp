#include "top_bar/missions/Mission.h"

#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

bool InStage(const GlobalData& g) { return g.enumSceneState == Lib::EnumSceneState::Es_StageScene; }

bool NewMissionDay(const GlobalData& g) { return g.usr.uExt.miDay < Lib::UtilTime::DayLocal(0); }

} // namespace

void Mission::Awake() {
    EventBag::AddListeningEx(EnumEvent::EvUI_Mission, this, &Mission::EvUI_Mission);
    EventBag::AddListening(EnumEvent::EvMs_StageIn, this, &Mission::EvMs_StageIn);
    EventBag::AddListening(EnumEvent::EvMs_StageOut, this, &Mission::EvMs_StageOut);
}

void Mission::Start() {
    gameObject()->SetActive(false);
    transform()->SetPosition({0, 0, 0});
}

MissionItem* Mission::MakeRow(engine::RectTransform* parent) {
    engine::GameObject* under = parent ? parent->gameObject() : gameObject();
    engine::GameObject* row = nullptr;
    if (itemPrefab) {
        engine::Result<engine::GameObject*> made = engine::SceneLoader::Instantiate(itemPrefab.get(), under);
        if (!made) {
            engine::Log::Error("mission row not made: " + made.error());
            return nullptr;
        }
        row = *made;
        row->SetActive(true);
    } else {
        row = engine::GameObject::Create("MissionItem", under);
    }
    row->transform()->SetLocalScale({1, 1, 1});
    row->transform()->SetLocalPosition({0, 0, 0});
    auto* item = row->GetComponent<MissionItem>();
    if (!item) item = row->AddComponent<MissionItem>();
    item->root = this;
    return item;
}

void Mission::SizeList(engine::RectTransform* parent, std::size_t rows) {
    if (!parent) return;
    const auto* grid = parent->gameObject()->GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    const float n = static_cast<float>(rows);
    parent->SetSizeDelta({parent->sizeDelta().x, grid->cellSize.y * n + grid->spacing.y * (n + 1)});
}

// Built only once all three lists are there; an absent list is skipped, and an id has one row at most.
void Mission::Init() {
    GlobalData& g = Gd();
    lastdownload = {};
    const bool newDay = NewMissionDay(g);
    for (const Lib::MainMissionData& m : g.mainMission) {
        if (m.mId == 0 || FindItem(m.mId)) continue;
        if (MissionItem* row = MakeRow(mainParent.get())) {
            row->InitMain(m);
            row->EventRegister();
            mainMissions.emplace_back(m.mId, engine::Ref<MissionItem>(row));
        }
    }
    SizeList(mainParent.get(), mainMissions.size());
    if (newDay) {
        if (const auto total = g.uMission.find(0); total != g.uMission.end()) total->second.cnt = 0;
        for (const auto& list : g.dailyMissions) {
            for (const Lib::MissionData& m : list) g.uMission.erase(m.mId);
        }
    }
    if (g.dailyTotalMission && dailyTotal) {
        Lib::MissionData total = *g.dailyTotalMission;
        const auto rec = g.uMission.find(0);
        total.cnt = newDay ? 0 : (rec == g.uMission.end() ? 0 : rec->second.cnt);
        total.max = static_cast<int>(g.dailyMission.size());
        dailyTotal->root = this;
        dailyTotal->InitDaily(total, std::nullopt);
        dailyTotal->EventRegister();
    }
    for (Lib::MissionData& m : g.dailyMission) {
        if (FindItem(m.mId)) continue;
        if (newDay) {
            m.cnt = 0;
            if (const auto rec = g.uMission.find(m.mId); rec != g.uMission.end()) rec->second.cnt = 0;
        } else {
            const auto rec = g.uMission.find(m.mId);
            m.cnt = rec == g.uMission.end() ? 0 : rec->second.cnt;
        }
        MissionItem* row = MakeRow(dailyParent.get());
        if (!row) continue;
        if (m.mId < 1000) {
            row->InitDaily(m, std::nullopt);
            row->EventRegister();
        } else {
            row->InitDaily(m, m.mId / 10);
        }
        dailyMissions.emplace_back(m.mId, engine::Ref<MissionItem>(row));
    }
    SizeList(dailyParent.get(), dailyMissions.size());
    isInit = g.dailyTotalMission.has_value(); // the main and daily lists always exist
    if (!g.completedMId.empty()) EventBag::Trigger(EnumEvent::EvMs_Mission);
}

MissionItem* Mission::FindItem(int mid) const {
    if (mid == 0)
        return dailyTotal && dailyTotal->missionData.mId == 0 && Gd().dailyTotalMission ? dailyTotal.get() : nullptr;
    for (const auto& [id, row] : mainMissions) {
        if (id == mid) return row.get();
    }
    for (const auto& [id, row] : dailyMissions) {
        if (id == mid) return row.get();
    }
    return nullptr;
}

void Mission::EvUI_Mission() {
    GlobalData& g = Gd();
    if (!isInit) {
        Init();
        return;
    }
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup)) return;
    if (InStage(g)) {
        Lib::SendAct(g, Lib::kActSpinBatch);
    }
    g.topState = g.topState | EnumTopState::Es_Popup;
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
    g.PushPopup(this);
}

void Mission::OnEnable() {
    GlobalData& g = Gd();
    if (g.enumSceneState == Lib::EnumSceneState::Es_LoadingScene) return;
    if (isInit) {
        g.completedMId.clear();
        for (auto& [id, row] : mainMissions) {
            if (row) row->Refresh();
        }
        if (dailyTotal) dailyTotal->Refresh();
        for (auto& [id, row] : dailyMissions) {
            if (row) row->Refresh();
        }
    } else {
        Init();
    }
    Lib::SendAct(g, Lib::kSockActDailyMissions);
    if (NewMissionDay(g)) {
        SendMissionList();
    } else {
        const engine::DateTime day = Lib::UtilTime::DayToDateTime(g.usr.uExt.miDay);
        resetTime = Lib::UtilTime::DateTimeToUnixTick(day) - Lib::UtilTime::UnixTiLocal();
        if (!countdownRunning_) {
            countdownRunning_ = true;
            StartCoroutine(Countdown());
        }
    }
    if (mainParent) mainParent->SetAnchoredPosition(mainPagePosition);
    if (dailyParent) dailyParent->SetAnchoredPosition(dailyPagePosition);
}

void Mission::OnDisable() { countdownRunning_ = false; }

// The mission-list request belongs to the socket act protocol. The in-app server's act of the same
// number sets a player value, so the request is never handed to it.
void Mission::SendMissionList() {
    GlobalData& g = Gd();
    g.currentMainMission.clear();
    for (auto& [id, row] : mainMissions) {
        if (row) g.currentMainMission.push_back(row->missionData);
    }
    if (dynamic_cast<const Lib::LocalHandler*>(g.networkHandler.get())) {
        engine::Log::Warning("mission list request kept from the in-app server");
        return;
    }
    Lib::SendAct(g, Lib::kSockActMainMission);
}

engine::Routine Mission::Countdown() {
    for (;;) {
        resetTime -= 1;
        const std::int64_t left = std::max<std::int64_t>(resetTime, 0);
        if (timeText)
            timeText->SetText(Lib::TextFormat::Format(timeFormat, (left / 3600) % 24, (left / 60) % 60, left % 60));
        co_await engine::WaitForSeconds(1.0f);
        if (resetTime <= 0) break;
    }
    SendMissionList();
    countdownRunning_ = false;
}

void Mission::OnClick_MainMission() {
    const bool main = mainPageButton && mainPageButton->isOn();
    if (mainPage) mainPage->SetActive(main);
    if (dailyPage) dailyPage->SetActive(!main);
}

void Mission::EvMs_StageIn() {
    const int sno = Gd().selectSNo;
    for (auto& [id, row] : dailyMissions) {
        if (!row) continue;
        // A stage row is taken off the bus first: entering its stage again never counts twice.
        if (row->sNo() > 999) row->EventUnRegister();
        if (row->sNo() == sno) row->EventRegister();
    }
}

void Mission::EvMs_StageOut() {
    const int sno = Gd().selectSNo;
    for (auto& [id, row] : dailyMissions) {
        if (row && row->sNo() == sno) row->EventUnRegister();
    }
}

void Mission::EvLobby_StartDownload() {
    downloadQueue.push_back(Gd().downloadStage);
    if (isDownloading) return;
    isDownloading = true;
    if (MissionItem* row = FindItem(downloadQueue.front() * 10)) row->Download();
}

void Mission::EvLobby_EndDownload() {
    if (!downloadQueue.empty()) downloadQueue.erase(downloadQueue.begin());
    isDownloading = false;
    if (!downloadQueue.empty()) {
        isDownloading = true;
        if (MissionItem* row = FindItem(downloadQueue.front() * 10)) row->Download();
    }
}

void Mission::ClosePopup() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    if (mainParent) mainPagePosition = mainParent->anchoredPosition();
    if (dailyParent) dailyPagePosition = dailyParent->anchoredPosition();
    StartCoroutine(Closing());
}

engine::Routine Mission::Closing() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (darkBack) darkBack->SetActive(false);
    if (auto* ani = gameObject()->GetComponent<engine::Animator>()) ani->Play("disappear");
    co_await engine::WaitForSeconds(1.0f);
    GlobalData& g = Gd();
    closing_ = false;
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void Mission::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterOldMission(engine::ComponentRegistry& registry) {
    registry.Register<MissionItem>("MissionItem", [](engine::ComponentBuilder<MissionItem>& b) {
        b.Field("icon", &MissionItem::icon)
            .Field("iconMask", &MissionItem::iconMask)
            .Field("gauge", &MissionItem::gauge)
            .Field("downloadImage", &MissionItem::downloadImage)
            .Field("lockImage", &MissionItem::lockImage)
            .Field("downloading", &MissionItem::downloading)
            .Field("rewardIcon", &MissionItem::rewardIcon)
            .Field("content", &MissionItem::content)
            .Field("counts", &MissionItem::counts)
            .Field("rewardValue", &MissionItem::rewardValue)
            .Field("iconButton", &MissionItem::iconButton)
            .Field("collectButton", &MissionItem::collectButton);
        b.Method("IconClick", &MissionItem::IconClick).Method("Collect", &MissionItem::Collect);
    });
    registry.Register<Mission>("Mission", [](engine::ComponentBuilder<Mission>& b) {
        b.Field("darkBack", &Mission::darkBack)
            .Field("itemPrefab", &Mission::itemPrefab)
            .Field("mainPageButton", &Mission::mainPageButton)
            .Field("dailyPageButton", &Mission::dailyPageButton)
            .Field("mainPage", &Mission::mainPage)
            .Field("dailyPage", &Mission::dailyPage)
            .Field("mainParent", &Mission::mainParent)
            .Field("dailyParent", &Mission::dailyParent)
            .Field("dailyTotal", &Mission::dailyTotal)
            .Field("timeText", &Mission::timeText);
        b.Method("OnClick_MainMission", &Mission::OnClick_MainMission).Method("ClosePopup", &Mission::ClosePopup);
    });
}

} // namespace Tarvo::Top
