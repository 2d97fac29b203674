// The mission popup's two pages: the lists with their counts, one list's missions, and the way from a
// list to its stage (downloading the stage first when needed).

#include <algorithm>
#include <cctype>
#include <string>

#include "core/containers/ImageDictionary.h"
#include "core/events/EventBag.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/records/user/User.h"
#include "core/settings/BoostSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "top_bar/missions/MissionItems.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

bool InStage(const GlobalData& g) { return g.enumSceneState == Lib::EnumSceneState::Es_StageScene; }

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

engine::Sprite IconOf(const GlobalData& g, int sno) {
    engine::Sprite icon;
    (void)g.iconSpr.TryGetValue(std::to_string(sno), icon);
    return icon;
}

constexpr float kExpandedHeight = 50;
constexpr float kCollapsedHeight = 20;

} // namespace

int MissionNew::TodayLength(int page) const {
    const Lib::WeeklyMissionData* today = Today();
    if (!today || page < 0 || static_cast<std::size_t>(page) >= today->val.size()) return 0;
    return static_cast<int>(today->val[static_cast<std::size_t>(page)].mData.size());
}

void MissionNew::RestoreListStep(int sno) {
    const auto list = gd().dailyMissionData.find(sno);
    if (list != gd().dailyMissionData.end()) RestoreStep(sno, list->second);
}

// --- Page 1 ---

void MissionNew::BuildPage1() {
    GlobalData& g = gd();
    std::vector<int> lists{0};
    for (const Lib::StageOrderData& s : g.stageOrder) {
        if (s.sNo != 0 && g.dailyMissionData.contains(s.sNo)) lists.push_back(s.sNo);
    }
    for (int sno : lists) {
        if (!g.uMissionStage.contains(sno)) RestoreListStep(sno);
        if (!page1ItemPrefab) continue;
        engine::Result<engine::GameObject*> made = engine::SceneLoader::Instantiate(
            page1ItemPrefab.get(), page1Parent ? page1Parent->gameObject() : gameObject());
        if (!made) {
            engine::Log::Error("mission row not made: " + made.error());
            continue;
        }
        engine::GameObject* row = *made;
        row->SetActive(true);
        row->transform()->SetLocalScale({1, 1, 1});
        row->transform()->SetLocalPosition({0, 0, 0});
        auto* item = row->GetComponent<MissionItem1>();
        if (!item) item = row->AddComponent<MissionItem1>();
        item->Init(sno, ListIndex(sno), this);
        page1Items.emplace_back(sno, engine::Ref<MissionItem1>(item));
        if (auto* button = row->GetComponentInChildren<engine::Button>(true)) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([ref = engine::Ref<MissionItem1>(item)] {
                if (ref) ref->OnClick();
            });
        }
    }
}

void MissionNew::DestroyRows(bool page1Rows) {
    engine::Engine* e = engine::Engine::Current();
    auto drop = [e](auto& rows) {
        for (auto& [key, row] : rows) {
            if (row && e) e->Destroy(row->gameObject());
        }
        rows.clear();
    };
    drop(page2Items);
    currentPage2Item = {};
    if (page1Rows) drop(page1Items);
}

// --- Page 2 ---

bool MissionNew::RowExpanded(int sno, int index, int step) const {
    GlobalData& g = gd();
    const auto list = g.dailyMissionData.find(sno);
    if (list == g.dailyMissionData.end()) return false;
    const int n = static_cast<int>(list->second.mData.size());
    const std::int64_t p = Lib::UtilNet::GetMission(g.usr.uExt.miSet[sno], n, index);
    const std::int64_t got = Lib::UtilNumber::GetDigit(g.usr.uExt.miGet[sno], n, index);
    return (p >= list->second.mData[static_cast<std::size_t>(index)].max && got == 0) || index == step;
}

void MissionNew::LayPage2(bool initial) {
    GlobalData& g = gd();
    const auto list = g.dailyMissionData.find(popupsNo);
    if (list == g.dailyMissionData.end()) return;
    const int n = static_cast<int>(list->second.mData.size());
    const int step = g.uMissionStage[popupsNo].step;
    if (page2StageText) page2StageText->SetText(CountText(step, n, Collected(popupsNo), g.language, false));
    float s = 0;
    for (std::size_t i = 0; i < page2Items.size(); ++i) {
        MissionItem2* row = page2Items[i].second.get();
        if (!row) continue;
        const bool expanded = RowExpanded(popupsNo, row->id, step);
        const float h = expanded ? kExpandedHeight : kCollapsedHeight;
        s += page2Gap + h;
        row->transform()->SetLocalPosition({0, -s - page2Gap, 0});
        s += h + page2Gap;
        if (initial && expanded) currentPage2Item = engine::Ref<MissionItem2>(row);
        if (!initial) row->Refresh(expanded);
    }
    if (page2Parent) page2Parent->SetSizeDelta({page2Parent->sizeDelta().x, s});
}

void MissionNew::Page2(int sno) {
    GlobalData& g = gd();
    const auto list = g.dailyMissionData.find(sno);
    if (list == g.dailyMissionData.end()) return;
    Show(page1, false);
    Show(page2, true);
    popupsNo = sno;
    const engine::Sprite icon = IconOf(g, sno);
    if (iconMask) iconMask->SetSprite(icon);
    if (page2StageIcon) page2StageIcon->SetSprite(icon);
    if (page2TitleText) page2TitleText->SetText(Upper(Lib::TextModule::StageName(sno)));

    Show(lockImage, false);
    if (sno != 0) {
        const auto info = g.stageInfo.find(sno);
        const IMissionStageBundles* bundles = IMissionStageBundles::Of(stageBundles);
        isDownload = bundles && bundles->IsDownloaded(sno);
        const bool bought = std::find(g.usr.uExt.sNoBuy.begin(), g.usr.uExt.sNoBuy.end(), sno) !=
                            g.usr.uExt.sNoBuy.end();
        const bool locked = info != g.stageInfo.end() && g.usr.uInfo.lev < info->second.unLockLev && !bought;
        if (locked) {
            state = IconState::Locked;
            if (iconMask) {
                iconMask->SetFillAmount(1);
                iconMask->gameObject()->SetActive(true);
            }
            Show(lockImage, true);
        } else if (isDownload) {
            state = IconState::Normal;
            if (iconMask) iconMask->gameObject()->SetActive(false);
            Show(downloadImage, false);
        } else {
            state = IconState::Download;
            if (iconMask) {
                iconMask->SetFillAmount(1);
                iconMask->gameObject()->SetActive(true);
            }
            Show(downloadImage, true);
        }
    } else {
        state = IconState::Normal;
        if (iconMask) iconMask->gameObject()->SetActive(false);
        Show(downloadImage, false);
    }

    currentPage2Item = {};
    const int n = static_cast<int>(list->second.mData.size());
    const int step = g.uMissionStage[sno].step;
    for (int i = 0; i < n; ++i) {
        const Lib::MissionItemData& m = list->second.mData[static_cast<std::size_t>(i)];
        const bool expanded = RowExpanded(sno, i, step);
        MissionItem2* item = nullptr;
        if (page2ItemPrefab) {
            engine::Result<engine::GameObject*> made = engine::SceneLoader::Instantiate(
                page2ItemPrefab.get(), page2Parent ? page2Parent->gameObject() : gameObject());
            if (!made) {
                engine::Log::Error("mission row not made: " + made.error());
                continue;
            }
            (*made)->SetActive(true);
            item = (*made)->GetComponent<MissionItem2>();
            if (!item) item = (*made)->AddComponent<MissionItem2>();
        } else {
            item = engine::GameObject::Create("MissionItem2", page2Parent ? page2Parent->gameObject() : gameObject())
                       ->AddComponent<MissionItem2>();
        }
        item->Init(m, this, sno, ListIndex(sno), i, expanded);
        page2Items.emplace_back(m.mid, engine::Ref<MissionItem2>(item));
    }
    LayPage2(true);
}

void MissionNew::Page1() {
    for (auto& [sno, row] : page1Items) {
        if (row) row->Refresh();
    }
    Show(page2, false);
    Show(page1, true);
    popupsNo = -1;
    DestroyRows(false);
    isDownload = false;
}

void MissionNew::BackButton() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    Page1();
}

void MissionNew::Refresh() {
    for (auto& [sno, row] : page1Items) {
        if (row) row->Refresh();
    }
    if (popupsNo != -1) LayPage2(false);
    RefreshLeft();
}

// --- The step gauge ---

void MissionNew::SetGauge(float target) {
    if (!gauge) return;
    if (target > gauge->fillAmount() && gameObject()->activeInHierarchy()) {
        StartCoroutine(LeftGaugeCor(target));
    } else {
        gauge->SetFillAmount(target);
    }
}

// A rise of d takes d squared seconds.
engine::Routine MissionNew::LeftGaugeCor(float target) {
    if (!gauge || gauge->fillAmount() >= target) co_return;
    const float rate = 1.0f / (target - gauge->fillAmount());
    while (gauge) {
        const float next = gauge->fillAmount() + engine::Time::smoothDeltaTime() * rate;
        if (next >= target) {
            gauge->SetFillAmount(target);
            break;
        }
        gauge->SetFillAmount(next);
        co_await engine::NextFrame{};
    }
}

// --- To the stage ---

void MissionNew::IconClick() {
    GlobalData& g = gd();
    if (popupsNo == 0 && InStage(g)) {
        EventBag::Trigger(EnumEvent::Ev_LobbyScene);
        return;
    }
    if (state == IconState::Download) {
        Download();
    } else if (state == IconState::Normal) {
        PlayButton();
    }
}

void MissionNew::Download() {
    if (popupsNo <= 0) return;
    gd().downloadStage = popupsNo;
    StartCoroutine(DownloadStage());
}

engine::Routine MissionNew::DownloadStage() {
    GlobalData& g = gd();
    const int stage = popupsNo;
    state = IconState::Downloading;
    downloadProgress = 0;
    gaugeFull = false;
    if (iconMask) iconMask->SetFillAmount(1);
    Show(downloadImage, false);
    Show(downloading, true);
    StartCoroutine(DownloadDisplay());

    auto result = std::make_shared<std::optional<StageDownloadEnd>>();
    if (IMissionStageBundles* bundles = IMissionStageBundles::Of(stageBundles)) {
        engine::Ref<MissionNew> self(this);
        bundles->Download(
            stage,
            [self](float p) {
                if (self) self->downloadProgress = p;
            },
            [result](const StageDownloadEnd& end) { *result = end; });
    } else {
        *result = StageDownloadEnd{false, false, "no stage bundle store"};
    }
    co_await engine::WaitUntil([result] { return result->has_value(); });
    downloadProgress = 1;
    Show(downloading, false);
    const StageDownloadEnd end = **result;
    if (!end.reason.empty()) status = end.reason;
    if (end.kept) {
        state = IconState::Normal;
        co_await engine::WaitUntil([this] { return gaugeFull; });
        if (iconMask) iconMask->SetFillAmount(0);
        co_await engine::NextFrame{};
        Show(downloadImage, false);
        if (iconMask) iconMask->gameObject()->SetActive(false);
        isDownload = true;
        if (gameObject()->activeInHierarchy()) {
            PlayButton();
        } else {
            g.selectSNo = stage;
            EventBag::Trigger(EnumEvent::EvLobby_StageIconUpdate);
        }
    } else {
        const auto info = g.stageInfo.find(stage);
        const std::string url = info != g.stageInfo.end() && info->second.bundle ? info->second.bundle->url : "";
        g.commonPopupString = end.diskFull ? Lib::TextModule::KeyString::downloadfail_diskfull
                                           : Lib::TextModule::KeyString::downloadfail_s1;
        EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
        GlobalData::SendError(Lib::TextFormat::Format("stage bundle download from {0} fail. {1}", url, status));
        state = IconState::Download;
        if (iconMask) {
            iconMask->SetFillAmount(1);
            iconMask->gameObject()->SetActive(true);
        }
        Show(downloadImage, true);
    }
}

engine::Routine MissionNew::DownloadDisplay() {
    float shown = 0;
    while (shown < 1) {
        shown = std::min(shown + engine::Time::smoothDeltaTime() * downloadProgress, downloadProgress);
        if (iconMask) iconMask->SetFillAmount(1 - shown);
        co_await engine::NextFrame{};
    }
    gaugeFull = true;
}

void MissionNew::PlayButton() {
    GlobalData& g = gd();
    if (popupsNo == 0) {
        if (InStage(g)) EventBag::Trigger(EnumEvent::Ev_LobbyScene);
        return;
    }
    if (popupsNo < 0 || !isDownload) return;
    if (InStage(g) && g.selectSNo == popupsNo) {
        if (dynamic_cast<MissionNew*>(g.PeekPopup()) != nullptr) g.ClosePopup();
        return;
    }
    const auto info = g.stageInfo.find(popupsNo);
    if (info == g.stageInfo.end()) return;
    g.selectSNo = popupsNo;
    g.selectedStage = info->second;
    (void)g.GetUserStage(popupsNo);
    g.useLocalBundle = false;
    g.selectRClass = 0;
    g.usr.uLoc.lastRClass = 0;
    g.bettingTable.clear();
    const float base = static_cast<float>(g.usr.uInfo.lev) * static_cast<float>(info->second.line);
    for (int i = 0; i < 4; ++i) g.bettingTable.push_back(base * static_cast<float>(1 << i));
    const std::vector<int> last = g.usr.uLoc.lastBClass.value_or(std::vector<int>{});
    g.betLevel = last.empty() ? 0 : std::clamp(last[0], 0, 3);
    // The bet and the boost rate of the chosen bet level, as the room class selection sets them.
    g.betMoney = g.bettingTable[static_cast<std::size_t>(g.betLevel)];
    if (!g.boost.rate.empty() && static_cast<std::size_t>(g.betLevel) < g.boost.rate[0].size()) {
        g.currentBoostRate = g.boost.rate[0][static_cast<std::size_t>(g.betLevel)];
    }
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    StartCoroutine(StartStage());
}

engine::Routine MissionNew::StartStage() {
    co_await engine::NextFrame{};
    GlobalData& g = gd();
    g.ChangeScene();
    g.nextSceneState = Lib::EnumSceneState::Es_StageScene;
    engine::Engine::Get().scenes().LoadScene(GlobalData::stageLoad);
}

} // namespace Tarvo::Top
