#include "core/store/SendAct.h"
#include "top_bar/missions/Mission.h"

#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/containers/ImageDictionary.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

bool InStage(const GlobalData& g) { return g.enumSceneState == Lib::EnumSceneState::Es_StageScene; }

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

using Handler = void (MissionItem::*)();

Handler HandlerOf(OldCounter c) {
    switch (c) {
    case OldCounter::One: return &MissionItem::CountOne;
    case OldCounter::Daily: return &MissionItem::CountDaily;
    case OldCounter::BigWin: return &MissionItem::CountBigWin;
    case OldCounter::MegaWin: return &MissionItem::CountMegaWin;
    case OldCounter::UltraWin: return &MissionItem::CountUltraWin;
    case OldCounter::FreeSpin: return &MissionItem::CountFreeSpin;
    case OldCounter::ScatterHit: return &MissionItem::CountScatterHit;
    case OldCounter::Coin: return &MissionItem::CountCoin;
    case OldCounter::ScatterCount: return &MissionItem::CountScatterCount;
    case OldCounter::In400: return &MissionItem::CountIn400;
    case OldCounter::In500: return &MissionItem::CountIn500;
    }
    return &MissionItem::CountOne;
}

bool SelectedStageIs(const GlobalData& g, int sno) { return g.selectedStage && g.selectedStage->sNo == sno; }

void StampDay() { Lib::UtilPrefs::SetLong(Mission::dailyMissionDayKey, Lib::UtilTime::UnixTick()); }

} // namespace

std::vector<OldMissionListener> OldMissionListeners(int mid) {
    using E = EnumEvent;
    using C = OldCounter;
    auto plot = [](int k) { return static_cast<E>(static_cast<int>(E::EvMs_Plot1) + k - 1); };
    auto one = [](std::initializer_list<E> events) {
        std::vector<OldMissionListener> out;
        for (E e : events) out.push_back({e, C::One});
        return out;
    };
    switch (mid) {
    case 0: return one({E::EvMs_DailyComplete});
    case 10: return {{E::Ev_Daily, C::Daily}};
    case 20:
    case 730: return one({E::EvTop_ChipChange});
    case 30: return one({E::EvMs_MainDaily});
    case 110: return one({E::Ev_EndLotto});
    case 200: return {{E::EvNgCa_PlaySt, C::BigWin}, {E::EvCa_PlaySt, C::BigWin}};
    case 210: return {{E::EvNgCa_PlaySt, C::MegaWin}, {E::EvCa_PlaySt, C::MegaWin}};
    case 220: return {{E::EvNgCa_PlaySt, C::UltraWin}, {E::EvCa_PlaySt, C::UltraWin}};
    case 300: return one({E::EvMs_BigBonusWin});
    case 400: return one({E::Ev_GoldLotto});
    case 410: return one({E::Ev_GoldWheel});
    case 460: return one({E::EvMs_Buy});
    case 500:
    case 700: return {{E::Ev_Spin, C::FreeSpin}};
    case 510: return {{E::EvPlay_ChangeFS, C::ScatterHit}};
    case 520:
    case 710: return one({E::EvNgEp_PlayTotalHighlightSt});
    case 530:
    case 720: return {{E::EvTop_CoinChange, C::Coin}};
    case 540: return {{E::EvRgNg_SpinEn, C::ScatterCount}};
    case 550: return one({E::EvPop_5ofKindNotice});
    case 1000: return one({plot(1), plot(2), plot(3)});
    case 1001:
    case 2000:
    case 3000:
    case 5001:
    case 6000:
    case 7000: return one({plot(1)});
    case 1002:
    case 2001:
    case 3001:
    case 5002:
    case 6002:
    case 7001: return one({plot(2)});
    case 1003:
    case 2002:
    case 3002:
    case 5003:
    case 6003:
    case 7002: return one({plot(3)});
    case 1004:
    case 2003:
    case 3003:
    case 6004:
    case 7003: return one({plot(4)});
    case 2004:
    case 3004:
    case 6005: return one({plot(5)});
    case 3005: return one({plot(6)});
    case 3006: return one({plot(7)});
    case 1005: return one({E::EvMs_BonusWin});
    case 4000: return {{E::EvNgRs_PlayRespinSt, C::In400}};
    case 4001: return {{E::EvNgJp_PlayJackpotSt, C::In400}};
    case 5000: return {{E::EvNgBn_PlayBonusSt, C::In500}};
    case 6001: return one({plot(2), plot(3), plot(4), plot(5)});
    default: return {};
    }
}

// --- Row ---

Lib::UserMissionData& MissionItem::uMissionData() const {
    Lib::UserMissionData& u = Gd().uMission[missionData.mId];
    u.mId = missionData.mId;
    return u;
}

void MissionItem::Listen(bool add) {
    for (const OldMissionListener& l : OldMissionListeners(missionData.mId)) {
        if (add) EventBag::AddListening(l.event, this, HandlerOf(l.counter));
        else EventBag::RemoveListening(l.event, this, HandlerOf(l.counter));
    }
}

void MissionItem::EventRegister() {
    Listen(true);
    listening_ = true;
}

void MissionItem::EventUnRegister() {
    Listen(false);
    listening_ = false;
}

void MissionItem::InitDaily(const Lib::MissionData& data, std::optional<int> stage) {
    GlobalData& g = Gd();
    missionData = data;
    if (content) content->SetText(Lib::TextModule::Mission(data.mId));
    if (const auto u = g.uMission.find(data.mId); u != g.uMission.end()) {
        missionData.step = u->second.step;
        missionData.cnt = u->second.cnt;
    } else {
        g.uMission[data.mId] = Lib::UserMissionData{data.mId, data.step, 0};
    }
    state = IconState::Normal;
    stageData.reset();
    if (stage) {
        if (const auto info = g.stageInfo.find(*stage); info != g.stageInfo.end()) {
            stageData = info->second;
        } else {
            stageData = Lib::StageListData{};
            stageData->sNo = *stage;
        }
    }
    engine::Sprite sprite;
    if (stageData) {
        if (iconButton) iconButton->SetInteractable(true);
        if (g.iconSpr.TryGetValue(std::to_string(*stage), sprite)) {
            if (icon) icon->SetSprite(sprite);
            if (iconMask) iconMask->SetSprite(sprite);
        }
    } else {
        if (iconButton) iconButton->SetInteractable(false);
        if (iconMask) iconMask->gameObject()->SetActive(false);
        if (icon && g.iconSpr.TryGetValue("0", sprite)) icon->SetSprite(sprite);
    }
    currentCount = missionData.cnt == -1 ? missionData.max : missionData.cnt;
    Refresh();
}

void MissionItem::InitMain(const Lib::MainMissionData& data) {
    GlobalData& g = Gd();
    mainData = data;
    missionData.mId = data.mId;
    missionData.step = data.step;
    if (const auto u = g.uMission.find(data.mId); u != g.uMission.end()) {
        missionData.step = u->second.step;
        missionData.cnt = u->second.cnt;
    } else {
        g.uMission[data.mId] = Lib::UserMissionData{data.mId, data.step, 0};
        missionData.cnt = 0;
    }
    const auto steps = data.stepData.size();
    const auto k = static_cast<std::size_t>(std::clamp(missionData.step, 0, std::max(0, static_cast<int>(steps) - 1)));
    if (k < steps) {
        missionData.max = data.stepData[k].cnt;
        missionData.reward = Lib::RewardData{data.stepData[k].type, data.stepData[k].amount};
    }
    if (content) {
        content->SetText(
            Lib::TextFormat::Format("{0} [{1}/{2}]", Lib::TextModule::Mission(data.mId), missionData.step + 1, steps));
    }
    if (iconButton) iconButton->SetInteractable(false);
    if (iconMask) iconMask->gameObject()->SetActive(false);
    engine::Sprite sprite;
    if (icon && g.iconSpr.TryGetValue("0", sprite)) icon->SetSprite(sprite);
    currentCount = missionData.cnt == -1 ? missionData.max : missionData.cnt;
    Refresh();
}

std::int64_t MissionItem::RewardAmount() const {
    if (!missionData.reward) return 0;
    const GlobalData& g = Gd();
    const std::int64_t factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    const std::int64_t amount = static_cast<std::int64_t>(missionData.reward->amount) * factor;
    const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(amount), -1);
    return Lib::UtilNumber::FormattedNumber(amount, grade);
}

void MissionItem::ShowCount() {
    const int count = currentCount == -1 ? maxCount : currentCount;
    if (gauge) gauge->SetFillAmount(maxCount > 0 ? static_cast<float>(count) / static_cast<float>(maxCount) : 1.0f);
    if (counts) counts->SetText(Lib::TextFormat::Format("{0}/{1}", count, maxCount));
}

void MissionItem::Refresh() {
    GlobalData& g = Gd();
    maxCount = missionData.max;
    const bool ready = currentCount != -1 && currentCount >= maxCount;
    if (collectButton) collectButton->SetInteractable(ready);
    if (ready && std::find(g.completedMId.begin(), g.completedMId.end(), missionData.mId) == g.completedMId.end()) {
        g.completedMId.push_back(missionData.mId);
    }
    // Ready rows lead their list, finished ones close it.
    if (transform()->parent() && missionData.mId != 0) {
        if (ready) gameObject()->SetAsFirstSibling();
        else if (currentCount == -1) gameObject()->SetAsLastSibling();
    }
    if (stageData) {
        const IMissionStageBundles* bundles = root ? IMissionStageBundles::Of(root->stageBundles) : nullptr;
        isDownload = bundles && bundles->IsDownloaded(stageData->sNo);
        if (isDownload) {
            if (iconMask) iconMask->gameObject()->SetActive(false);
        } else {
            if (iconMask) {
                iconMask->SetFillAmount(1);
                iconMask->gameObject()->SetActive(true);
            }
            const bool bought = std::find(g.usr.uExt.sNoBuy.begin(), g.usr.uExt.sNoBuy.end(), stageData->sNo) !=
                                g.usr.uExt.sNoBuy.end();
            if (g.usr.uInfo.lev >= stageData->unLockLev || bought) {
                Show(lockImage, false);
                Show(downloadImage, true);
                state = IconState::Download;
            } else {
                Show(lockImage, true);
                Show(downloadImage, false);
                state = IconState::Locked;
            }
        }
    }
    if (rewardValue && missionData.reward) {
        const GlobalData& cg = g;
        const std::int64_t factor = Lib::UtilNumber::GetLevelFactor(-1, cg.usr.uInfo.lev, cg.common.baseLevel);
        const std::int64_t amount = static_cast<std::int64_t>(missionData.reward->amount) * factor;
        const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(amount), -1);
        rewardValue->SetText(Lib::TextFormat::Format("<sprite index=\"{0}\">{1}", missionData.reward->ty,
                                                     Lib::UtilString::NumberFormat(amount, grade, true)));
    }
    ShowCount();
}

void MissionItem::Increase(int v) {
    GlobalData& g = Gd();
    if (currentCount == -1 || currentCount >= maxCount) return;
    currentCount += v;
    if (currentCount >= maxCount) {
        if (!Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Mission)) EventBag::Trigger(EnumEvent::EvMs_Mission);
        if (collectButton) collectButton->SetInteractable(true);
        if (std::find(g.completedMId.begin(), g.completedMId.end(), missionData.mId) == g.completedMId.end()) {
            g.completedMId.push_back(missionData.mId);
        }
        currentCount = maxCount;
    }
    missionData.cnt = currentCount;
    uMissionData().cnt = currentCount;
    if (missionData.mId == 0 || missionData.mId >= 700) StampDay();
    if (gameObject()->activeInHierarchy() && gauge && maxCount > 0) {
        const float to = static_cast<float>(currentCount) / static_cast<float>(maxCount);
        StartCoroutine(GaugeMove(static_cast<float>(currentCount - v) / static_cast<float>(maxCount), to));
        if (counts) counts->SetText(Lib::TextFormat::Format("{0}/{1}", currentCount, maxCount));
    } else {
        ShowCount();
    }
}

// Two gauge lengths a second.
engine::Routine MissionItem::GaugeMove(float from, float to) {
    float fill = std::max(from, 0.0f);
    while (fill < to) {
        if (gauge) gauge->SetFillAmount(fill);
        co_await engine::NextFrame{};
        fill += 2 * engine::Time::smoothDeltaTime();
    }
    ShowCount();
}

void MissionItem::CountDaily() {
    if (Gd().attend) Increase(1);
}
void MissionItem::CountBigWin() {
    const GlobalData& g = Gd();
    if (InStage(g) && g.IsWinLevel && g.IsWinLevel(Lib::EnumWinLevel::Big)) Increase(1);
}
void MissionItem::CountMegaWin() {
    const GlobalData& g = Gd();
    if (InStage(g) && g.IsWinLevel && g.IsWinLevel(Lib::EnumWinLevel::Mega)) Increase(1);
}
void MissionItem::CountUltraWin() {
    const GlobalData& g = Gd();
    if (InStage(g) && g.IsWinLevel && g.IsWinLevel(Lib::EnumWinLevel::Ultra)) Increase(1);
}
void MissionItem::CountFreeSpin() {
    const GlobalData& g = Gd();
    if (g.CheckState && g.CheckState(Lib::EnumStageSceneState::Es_FS)) Increase(1);
}
void MissionItem::CountScatterHit() {
    const GlobalData& g = Gd();
    if (g.IsScatterHit && g.IsScatterHit()) Increase(1);
}
void MissionItem::CountCoin() { Increase(static_cast<int>(Gd().evTop_CoinChange)); }
void MissionItem::CountScatterCount() {
    const GlobalData& g = Gd();
    Increase(g.CheckScatterCount ? g.CheckScatterCount() : 0);
}
void MissionItem::CountIn400() {
    if (SelectedStageIs(Gd(), 400)) Increase(1);
}
void MissionItem::CountIn500() {
    if (SelectedStageIs(Gd(), 500)) Increase(1);
}

void MissionItem::Collect() {
    GlobalData& g = Gd();
    if (missionData.reward && missionData.reward->ty == 0) {
        const std::int64_t amount = RewardAmount();
        g.evTop_CoinChange = static_cast<float>(amount);
        g.coinAniMoney = amount;
        EventBag::Invoke(EnumEvent::EvTop_CoinAni);
    }
    g.currentMissionold = missionData;
    const int mid = missionData.mId;
    auto drop = [&g, mid] {
        const auto it = std::find(g.completedMId.begin(), g.completedMId.end(), mid);
        if (it != g.completedMId.end()) g.completedMId.erase(it);
    };
    if (collectButton) collectButton->SetInteractable(false);
    if (mid == 0) {
        Lib::SendAct(g, Lib::kSockActMissionReward);
        drop();
        missionData.step += 1;
        EventBag::Trigger(EnumEvent::EvMs_MainDaily);
    } else if (mid < 700) {
        Lib::SendAct(g, Lib::kSockActMissionStep);
        drop();
        const int steps = mainData ? static_cast<int>(mainData->stepData.size()) : 0;
        missionData.step += 1;
        missionData.cnt = 0;
        Lib::UserMissionData& u = uMissionData();
        u.step = missionData.step;
        u.cnt = 0;
        if (missionData.step < steps) {
            if (gameObject()->activeInHierarchy()) StartCoroutine(StepReset());
            else if (mainData) InitMain(*mainData);
        } else {
            missionData.step = steps - 1;
            missionData.cnt = -1;
            u.step = steps - 1;
            u.cnt = -1;
            currentCount = -1;
            Refresh();
        }
    } else {
        EventBag::Trigger(EnumEvent::EvMs_DailyComplete);
        Lib::SendAct(g, Lib::kSockActMissionReward);
        missionData.cnt = -1;
        uMissionData().cnt = -1;
        currentCount = -1;
        drop();
        Refresh();
        drop(); // a finished row is not ready again
    }
    EventBag::Invoke(g.completedMId.empty() ? EnumEvent::EvMs_MissionClear : EnumEvent::EvMs_Mission);
    StampDay();
}

engine::Routine MissionItem::StepReset() {
    float fill = 1;
    while (fill > 0) {
        if (gauge) gauge->SetFillAmount(fill);
        co_await engine::NextFrame{};
        fill -= 2 * engine::Time::smoothDeltaTime();
    }
    if (mainData) InitMain(*mainData);
}

// --- Stage rows ---

void MissionItem::IconClick() {
    if (!stageData) return;
    if (isDownload) {
        Launch();
    } else if (state == IconState::Download) {
        Download();
    }
}

void MissionItem::Download() {
    if (!stageData) return;
    Gd().downloadStage = stageData->sNo;
    StartCoroutine(DownloadCor());
}

// The download goes through the lobby's stage bundles: the package folder, the check that the bundle
// loads, and the shared record of downloaded stages.
engine::Routine MissionItem::DownloadCor() {
    state = IconState::Downloading;
    downloadProgress = 0;
    gaugeFull = false;
    if (iconMask) iconMask->SetFillAmount(1);
    Show(downloadImage, false);
    Show(downloading, true);
    StartCoroutine(DownloadDisplay());
    auto result = std::make_shared<std::optional<StageDownloadEnd>>();
    if (IMissionStageBundles* bundles = root ? IMissionStageBundles::Of(root->stageBundles) : nullptr) {
        engine::Ref<MissionItem> self(this);
        bundles->Download(
            stageData->sNo,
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
    if (end.kept) {
        state = IconState::Normal;
        co_await engine::WaitUntil([this] { return gaugeFull; });
        if (iconMask) iconMask->SetFillAmount(0);
        co_await engine::NextFrame{};
        Show(downloadImage, false);
        if (iconMask) iconMask->gameObject()->SetActive(false);
        isDownload = true;
        if (gameObject()->activeInHierarchy()) {
            Launch();
        } else {
            Gd().selectSNo = stageData->sNo;
            EventBag::Trigger(EnumEvent::EvLobby_StageIconUpdate);
        }
    } else {
        Gd().commonPopupString = end.diskFull ? Lib::TextModule::KeyString::downloadfail_diskfull
                                              : Lib::TextModule::KeyString::downloadfail_s1;
        EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
        state = IconState::Download;
        if (iconMask) {
            iconMask->SetFillAmount(1);
            iconMask->gameObject()->SetActive(true);
        }
        Show(downloadImage, true);
    }
}

engine::Routine MissionItem::DownloadDisplay() {
    float shown = 0;
    while (shown < 1) {
        shown = std::min(shown + engine::Time::smoothDeltaTime() * downloadProgress, downloadProgress);
        if (iconMask) iconMask->SetFillAmount(1 - shown);
        co_await engine::NextFrame{};
    }
    gaugeFull = true;
}

void MissionItem::Launch() {
    GlobalData& g = Gd();
    if (!stageData) return;
    const int sno = stageData->sNo;
    if (InStage(g) && g.selectSNo == sno) {
        if (root && g.PeekPopup() == root.get()) g.ClosePopup();
        return;
    }
    g.selectSNo = sno;
    g.selectedStage = *stageData;
    (void)g.GetUserStage(sno);
    g.selectRClass = 0;
    g.usr.uLoc.lastRClass = 0;
    g.bettingTable.clear();
    const float base = static_cast<float>(g.usr.uInfo.lev) * static_cast<float>(stageData->line);
    for (int i = 0; i < 4; ++i) g.bettingTable.push_back(base * static_cast<float>(1 << i));
    const std::vector<int> last = g.usr.uLoc.lastBClass.value_or(std::vector<int>{});
    g.betLevel = last.empty() ? 0 : std::clamp(last[0], 0, 3);
    g.betMoney = g.bettingTable[static_cast<std::size_t>(g.betLevel)];
    if (!g.boost.rate.empty() && static_cast<std::size_t>(g.betLevel) < g.boost.rate[0].size()) {
        g.currentBoostRate = g.boost.rate[0][static_cast<std::size_t>(g.betLevel)];
    }
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    StartCoroutine(StartStage());
}

engine::Routine MissionItem::StartStage() {
    co_await engine::NextFrame{};
    GlobalData& g = Gd();
    g.ChangeScene();
    g.nextSceneState = Lib::EnumSceneState::Es_StageScene;
    engine::Engine::Get().scenes().LoadScene(GlobalData::stageLoad);
}

} // namespace Tarvo::Top
