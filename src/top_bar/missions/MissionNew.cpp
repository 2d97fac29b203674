#include "top_bar/missions/MissionNew.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "top_bar/missions/MissionItems.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

using Lib::kActCollect;
using Lib::kActMissionExp;
using Lib::kActMissionProgress;
using Lib::kActSpinBatch;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

using Handler = void (MissionNew::*)();

Handler HandlerOf(MissionCounter c) {
    switch (c) {
    case MissionCounter::LobbyIncrease: return static_cast<Handler>(&MissionNew::LobbyIncrease);
    case MissionCounter::StageIncrease: return static_cast<Handler>(&MissionNew::StageIncrease);
    case MissionCounter::Ev_JumboRespin: return &MissionNew::Ev_JumboRespin;
    case MissionCounter::Ev_JumboBonus: return &MissionNew::Ev_JumboBonus;
    case MissionCounter::IncreaseAmount: return &MissionNew::IncreaseAmount;
    case MissionCounter::BigWinCheck: return &MissionNew::BigWinCheck;
    case MissionCounter::MegaWinCheck: return &MissionNew::MegaWinCheck;
    case MissionCounter::UltraWinCheck: return &MissionNew::UltraWinCheck;
    case MissionCounter::Ev_FreeSpin: return &MissionNew::Ev_FreeSpin;
    }
    return static_cast<Handler>(&MissionNew::StageIncrease);
}

int IndexOfMid(const Lib::MissionDataNew& list, int mid) {
    for (std::size_t i = 0; i < list.mData.size(); ++i) {
        if (list.mData[i].mid == mid) return static_cast<int>(i);
    }
    return -1;
}

bool InStage(const GlobalData& gd) { return gd.enumSceneState == Lib::EnumSceneState::Es_StageScene; }

} // namespace

GlobalData& MissionNew::gd() const { return *GlobalData::Instance(); }

const Lib::WeeklyMissionData* MissionNew::Today() const {
    const int day = engine::Clock::LocalNow().weekday;
    const auto& week = gd().mission;
    if (day < 0 || static_cast<std::size_t>(day) >= week.size()) return nullptr;
    return &week[static_cast<std::size_t>(day)];
}

int MissionNew::ListIndex(int sno) const {
    const Lib::WeeklyMissionData* today = Today();
    if (!today) return -1;
    for (std::size_t i = 0; i < today->val.size(); ++i) {
        if (today->val[i].sNo == sno) return static_cast<int>(i);
    }
    return -1;
}

int MissionNew::ListLength(int sno) const {
    const Lib::WeeklyMissionData* today = Today();
    const int i = ListIndex(sno);
    if (!today || i < 0) return 0;
    return static_cast<int>(today->val[static_cast<std::size_t>(i)].mData.size());
}

// --- Listeners ---

void MissionNew::Listen(const MissionListener& l, bool add) {
    const Handler h = HandlerOf(l.counter);
    if (add) {
        EventBag::AddListening(l.event, this, h);
    } else {
        EventBag::RemoveListening(l.event, this, h);
    }
}

void MissionNew::EventRegister(int mid) {
    for (const MissionListener& l : MissionListeners(mid, gd().selectRClass)) Listen(l, true);
}

void MissionNew::EventUnRegister(int mid) {
    for (const MissionListener& l : MissionListeners(mid, gd().selectRClass)) Listen(l, false);
}

// --- Counting ---

void MissionNew::LobbyIncrease(int cnt) {
    GlobalData& g = gd();
    g.stepA = 0;
    const auto lobby = g.dailyMissionData.find(0);
    g.stepB = lobby == g.dailyMissionData.end() ? -1 : IndexOfMid(lobby->second, currentLobbyMid);
    if (lobbyCnt < lobbyCntMax && g.stepB >= 0) {
        const int mid = currentLobbyMid;
        lobbyCnt = std::min(lobbyCnt + cnt, lobbyCntMax);
        (void)g.usr.uExt.miSet[0];
        Lib::UtilNet::SetMission(g.usr.uExt.miSet, 0, ListLength(0), g.stepB, 1);
        Lib::UserMissionData& um = g.uMission[mid];
        um.mId = mid;
        um.cnt = lobbyCnt;
        if (lobbyCnt >= lobby->second.mData[static_cast<std::size_t>(g.stepB)].max) Complete(mid);
    }
    if (lobbyCnt == lobbyCntMax && lobbyStep < lobbyStepMax && popupsNo == 0 && currentPage2Item) {
        currentPage2Item->Refresh(true);
    }
    g.missionVal = cnt;
    (void)SendAct(kActMissionProgress);
}

void MissionNew::StageIncrease(int cnt) {
    if (stageStep >= stageStepMax) return;
    GlobalData& g = gd();
    const auto list = g.dailyMissionData.find(selectedsNo);
    if (list == g.dailyMissionData.end() || static_cast<std::size_t>(stageStep) >= list->second.mData.size()) return;
    const int n = ListLength(selectedsNo);
    std::int64_t& word = g.usr.uExt.miSet[selectedsNo];
    const std::int64_t c = Lib::UtilNet::GetMission(word, n, stageStep);
    const int max = list->second.mData[static_cast<std::size_t>(stageStep)].max;
    g.stepB = IndexOfMid(list->second, currentStageMid);
    if (c < max) {
        const int mid = currentStageMid;
        // The digit stops at the target: a count past it would carry into the mission before it.
        const std::int64_t reached = std::min<std::int64_t>(c + cnt, max);
        Lib::UtilNet::SetMission(word, n, stageStep, static_cast<int>(reached - c));
        Lib::UserMissionData& um = g.uMission[mid];
        um.mId = mid;
        um.cnt = static_cast<int>(reached);
        if (reached >= max) Complete(mid);
    }
    if (currentPage2Item) currentPage2Item->Refresh(true);
    g.stepA = ListIndex(g.selectSNo);
    g.missionVal = cnt;
    (void)SendAct(kActMissionProgress);
}

void MissionNew::Complete(int mid) {
    GlobalData& g = gd();
    completedMid = mid;
    g.completedMId.push_back(mid);
    EventBag::Trigger(EnumEvent::EvMs_Mission);
    EventBag::Trigger(EnumEvent::EvMs_Complete);
    ActiveNext(mid);
}

void MissionNew::ActiveNext(int mid) {
    GlobalData& g = gd();
    EventUnRegister(mid);
    if (mid > kStageMissionMin) {
        Lib::UserMissionData& stage = g.uMissionStage[selectedsNo];
        stage.step += 1;
        if (stage.step < stageStepMax) StageEventRegister();
    } else {
        lobbyStep += 1;
        g.uMissionStage[0].step = lobbyStep;
        const auto lobby = g.dailyMissionData.find(0);
        if (lobby != g.dailyMissionData.end() && static_cast<std::size_t>(lobbyStep) < lobby->second.mData.size()) {
            const Lib::MissionItemData& next = lobby->second.mData[static_cast<std::size_t>(lobbyStep)];
            g.uMissionStage[0].cnt = 0;
            lobbyCnt = 0;
            lobbyCntMax = next.max;
            currentLobbyMid = next.mid;
            EventRegister(currentLobbyMid);
        } else {
            currentLobbyMid = -1;
        }
    }
    if (gameObject()->activeInHierarchy()) Refresh();
}

void MissionNew::CountStageIf(bool condition, int cnt) {
    if (condition) StageIncrease(cnt);
}

void MissionNew::Ev_JumboRespin() { CountStageIf(gd().selectedStage && gd().selectedStage->sNo == 400, 1); }
void MissionNew::Ev_JumboBonus() { CountStageIf(gd().selectedStage && gd().selectedStage->sNo == 400, 1); }
void MissionNew::IncreaseAmount() { StageIncrease(gd().selectedIndex); }

void MissionNew::WinCheck(int level) {
    GlobalData& g = gd();
    CountStageIf(InStage(g) && g.IsWinLevel && g.IsWinLevel(static_cast<Lib::EnumWinLevel>(level)), 1);
}
void MissionNew::BigWinCheck() { WinCheck(static_cast<int>(Lib::EnumWinLevel::Big)); }
void MissionNew::MegaWinCheck() { WinCheck(static_cast<int>(Lib::EnumWinLevel::Mega)); }
void MissionNew::UltraWinCheck() { WinCheck(static_cast<int>(Lib::EnumWinLevel::Ultra)); }
void MissionNew::Ev_FreeSpin() { CountStageIf(gd().IsScatterHit && gd().IsScatterHit(), 1); }

void MissionNew::Ev_Daily() {
    if (gd().attend) LobbyIncrease(1);
}
void MissionNew::Ev_ChipChange() { StageIncrease(1); }
void MissionNew::Ev_Coin() { LobbyIncrease(static_cast<int>(gd().evTop_CoinChange)); }
void MissionNew::Ev_Spin() {
    GlobalData& g = gd();
    CountStageIf(g.CheckState && g.CheckState(Lib::EnumStageSceneState::Es_FS), 1);
}
void MissionNew::CheckScatter() {
    GlobalData& g = gd();
    StageIncrease(g.CheckScatterCount ? g.CheckScatterCount() : 0);
}
void MissionNew::Ev_DonBonus() { CountStageIf(gd().selectedStage && gd().selectedStage->sNo == 500, 1); }

// --- Chains ---

void MissionNew::RestoreStep(int sno, const Lib::MissionDataNew& list) {
    GlobalData& g = gd();
    const int n = static_cast<int>(list.mData.size());
    const std::int64_t word = g.usr.uExt.miSet[sno];
    int step = 0;
    std::int64_t last = 0;
    for (int i = 0; i < n; ++i) {
        last = Lib::UtilNet::GetMission(word, n, i);
        if (last < list.mData[static_cast<std::size_t>(i)].max) break;
        ++step;
    }
    g.uMissionStage[sno] = Lib::UserMissionData{0, step, static_cast<int>(last)};
}

void MissionNew::StageEventRegister() {
    GlobalData& g = gd();
    selectedsNo = g.selectSNo;
    const auto list = g.dailyMissionData.find(selectedsNo);
    if (const auto known = g.uMissionStage.find(selectedsNo); known != g.uMissionStage.end()) {
        stageStep = known->second.step;
    } else {
        if (list == g.dailyMissionData.end()) return;
        RestoreStep(selectedsNo, list->second);
        stageStep = g.uMissionStage[selectedsNo].step;
    }
    if (list == g.dailyMissionData.end()) return;
    stageStepMax = static_cast<int>(list->second.mData.size());
    if (stageStep >= stageStepMax) return;
    currentStageMid = list->second.mData[static_cast<std::size_t>(stageStep)].mid;
    if (!g.uMission.contains(currentStageMid))
        g.uMission[currentStageMid] = Lib::UserMissionData{currentStageMid, 0, 0};
    EventRegister(currentStageMid);
}

void MissionNew::StageEventUnRegister() {
    stageStep = -1;
    stageStepMax = -1;
    EventUnRegister(currentStageMid);
    currentStageMid = -1;
}

// --- Set-up and mission days ---

void MissionNew::ResetProgress() {
    GlobalData& g = gd();
    Lib::UserExt& ext = g.usr.uExt;
    ext.miDay = Lib::UtilTime::DayLocal(0);
    ext.miComCnt = 0;
    const std::size_t steps = g.dailyMissionRewards.completeCnt.size();
    if (!ext.miCom || ext.miCom->size() != steps) ext.miCom.emplace(steps);
    std::fill(ext.miCom->begin(), ext.miCom->end(), 0);
    ext.miSet.clear();
    ext.miGet.clear();
}

void MissionNew::Init() {
    GlobalData& g = gd();
    g.dailyMissionState.clear();
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    const Lib::WeeklyMissionData* day = Today();
    if (!day) {
        engine::Log::Error("no daily mission data");
        return;
    }
    Lib::UserExt& ext = g.usr.uExt;
    if (ext.miDay != 0 && ext.miDay >= today) {
        for (const Lib::MissionDataNew& list : day->val) {
            const int n = static_cast<int>(list.mData.size());
            const std::int64_t set = ext.miSet[list.sNo];
            const std::int64_t got = ext.miGet[list.sNo];
            for (int i = 0; i < n; ++i) {
                const Lib::MissionItemData& m = list.mData[static_cast<std::size_t>(i)];
                const bool reached = Lib::UtilNet::GetMission(set, n, i) >= m.max;
                const bool collected = Lib::UtilNumber::GetDigit(got, n, i) != 0;
                if (reached && !collected &&
                    std::find(g.completedMId.begin(), g.completedMId.end(), m.mid) == g.completedMId.end()) {
                    g.completedMId.push_back(m.mid);
                }
            }
        }
    } else {
        ResetProgress();
    }

    // The paid steps, in order, each with its collections; what is left counts towards the next one.
    const std::vector<int>& need = g.dailyMissionRewards.completeCnt;
    g.currentDailyIndex = 0;
    std::int64_t rest = ext.miComCnt;
    for (std::size_t i = 0; i < need.size(); ++i) {
        const bool paid = ext.miCom && i < ext.miCom->size() && (*ext.miCom)[i] != 0;
        if (!paid || rest < need[i]) break;
        ++g.currentDailyIndex;
        rest -= need[i];
    }

    // Every list of the first page has its step: the lobby's, then the stages' in the lobby's order.
    const auto lobby = g.dailyMissionData.find(0);
    if (lobby == g.dailyMissionData.end()) {
        engine::Log::Error("no lobby mission list today");
        return;
    }
    DrawLeft(rest);
    BuildPage1();

    lobbyStep = g.uMissionStage[0].step;
    lobbyStepMax = static_cast<int>(lobby->second.mData.size());
    if (lobbyStep < lobbyStepMax) {
        const Lib::MissionItemData& m = lobby->second.mData[static_cast<std::size_t>(lobbyStep)];
        lobbyCnt = g.uMissionStage[0].cnt;
        lobbyCntMax = m.max;
        currentLobbyMid = m.mid;
        EventRegister(currentLobbyMid);
    } else {
        currentLobbyMid = -1;
    }
    isInit = true;
    if (!g.completedMId.empty()) EventBag::Trigger(EnumEvent::EvMs_Mission);
}

void MissionNew::NewMissionDay() {
    GlobalData& g = gd();
    if (const auto old = g.dailyMissionData.find(0); old != g.dailyMissionData.end() && isInit && lobbyStep >= 0 &&
                                                     static_cast<std::size_t>(lobbyStep) < old->second.mData.size()) {
        EventUnRegister(old->second.mData[static_cast<std::size_t>(lobbyStep)].mid);
    }
    g.uMission.clear();
    g.uMissionStage.clear();
    g.completedMId.clear();
    g.dailyMissionData.clear();
    if (const Lib::WeeklyMissionData* day = Today()) {
        for (const Lib::MissionDataNew& list : day->val) g.dailyMissionData[list.sNo] = list;
    }
    ResetProgress();
    DestroyRows(true);
    if (page1) page1->SetActive(true);
    if (page2) page2->SetActive(false);
    popupsNo = -1;
    Init();
}

void MissionNew::DayCheck() {
    if (gd().usr.uExt.miDay >= Lib::UtilTime::DayLocal(0)) return;
    NewMissionDay();
    if (gameObject()->activeInHierarchy()) StartCountdown();
    EventBag::Invoke(EnumEvent::EvMs_Mission);
}

// --- The popup ---

void MissionNew::EvUI_Mission() {
    GlobalData& g = gd();
    if (netReqWait) {
        Init();
        netReqWait = false;
        return;
    }
    if (!isInit) {
        if (g.usr.uExt.miDay < Lib::UtilTime::DayLocal(0)) NewMissionDay();
        else Init();
        if (page1Parent) page1Parent->SetAnchoredPosition(page1Position);
        return;
    }
    if (Lib::UtilEnum::HasState(g.topState, Lib::EnumTopState::Es_Popup)) return;
    if (InStage(g)) (void)SendAct(kActSpinBatch);
    g.topState = g.topState | Lib::EnumTopState::Es_Popup;
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
    g.PushPopup(this);
    StartCountdown();
}

void MissionNew::OnEnable() {
    GlobalData& g = gd();
    if (g.enumSceneState == Lib::EnumSceneState::Es_LoadingScene || g.enumSceneState == Lib::EnumSceneState::Es_Title) {
        return;
    }
    if (isInit) Refresh();
    else Init();
    if (g.usr.uExt.miDay < Lib::UtilTime::DayLocal(0)) NewMissionDay();
    StartCountdown();
    if (page1Parent) page1Parent->SetAnchoredPosition(page1Position);
}

void MissionNew::SendRequest() {
    DestroyRows(true);
    netReqWait = true;
    EventBag::Trigger(EnumEvent::EvNet_Mission);
}

void MissionNew::OnDisable() { countdownRunning_ = false; }

void MissionNew::ClosePopup() {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    if (page1Parent) page1Position = page1Parent->anchoredPosition();
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (darkBack) darkBack->SetActive(false);
    if (auto* ani = gameObject()->GetComponent<engine::Animator>()) ani->Play("disappear");
    StartCoroutine(Closing());
}

engine::Routine MissionNew::Closing() {
    co_await engine::WaitForSeconds(1.0f);
    GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    closing_ = false;
    gameObject()->SetActive(false);
}

void MissionNew::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void MissionNew::StartCountdown() {
    if (countdownRunning_ || !gameObject()->activeInHierarchy()) return;
    countdownRunning_ = true;
    countdown_ = StartCoroutine(Countdown());
}

engine::Routine MissionNew::Countdown() {
    for (;;) {
        const std::int64_t left = SecondsLeft(gd().usr.uExt.miDay);
        if (leftTimeText) leftTimeText->SetText(LeftTimeText(left, gd().language, false));
        co_await engine::WaitForSeconds(0.5f);
        if (leftTimeText) leftTimeText->SetText(LeftTimeText(left, gd().language, true));
        co_await engine::WaitForSeconds(0.5f);
        if (left <= 0) break;
    }
    countdownRunning_ = false;
}

std::int64_t MissionNew::SecondsLeft(std::int64_t miDay) {
    const engine::DateTime day = Lib::UtilTime::DayToDateTime(miDay);
    const std::int64_t end = Lib::UtilTime::DateTimeToUnixTick(day) + kSecondsPerDay;
    return end - Lib::UtilTime::UnixTiLocal();
}

std::string MissionNew::LeftTimeText(std::int64_t leftSeconds, const std::string& language, bool blink) {
    std::string lang = language;
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const bool ja = lang == "ja";
    const char* format = ja ? (blink ? jptimeformatblink : jptimeformat) : (blink ? timeformatblink : timeformat);
    // A span's hours and minutes parts: an ended day reads 00:00.
    const std::int64_t left = std::max<std::int64_t>(leftSeconds, 0);
    return Lib::TextFormat::Format(format, (left / 3600) % 24, (left / 60) % 60);
}

// --- Collecting ---

std::int64_t MissionNew::StepNeed(int k) const {
    const std::vector<int>& need = gd().dailyMissionRewards.completeCnt;
    std::int64_t sum = 0;
    for (int s = 0; s <= k && static_cast<std::size_t>(s) < need.size(); ++s) sum += need[static_cast<std::size_t>(s)];
    return sum;
}

std::int64_t MissionNew::StepReward(const GlobalData& g, int k) {
    const Lib::DailyMissionReward& r = g.dailyMissionRewards;
    if (k < 0 || static_cast<std::size_t>(k) >= r.stepReward.size()) return 0;
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    const float product = r.stepReward[static_cast<std::size_t>(k)] * static_cast<float>(r.coinReward) *
                          static_cast<float>(factor);
    return static_cast<std::int64_t>(std::nearbyint(product)); // halves to the even neighbour
}

bool MissionNew::SendAct(int act) {
    GlobalData& g = gd();
    Lib::SendAct(g, act);
    // The in-app server settles inside the raise; its reply says whether the act was taken.
    const auto* server = dynamic_cast<const Lib::LocalHandler*>(g.networkHandler.get());
    return server && server->msg.result;
}

// The step gauge as a set-up draws it: `rest` collections towards the next unpaid step.
void MissionNew::DrawLeft(std::int64_t rest) {
    GlobalData& g = gd();
    const std::vector<int>& need = g.dailyMissionRewards.completeCnt;
    const int n = static_cast<int>(need.size());
    const int k = g.currentDailyIndex;
    if (n == 0) return;
    if (k >= n) {
        if (gaugeText) gaugeText->SetText(Lib::TextFormat::Format("{0}/{1}", need.back(), need.back()));
        if (gauge) gauge->SetFillAmount(1);
        if (rewardText) rewardText->SetText(Lib::UtilString::MoneyFormat(StepReward(g, n - 1)));
        return;
    }
    const int target = need[static_cast<std::size_t>(k)];
    const std::int64_t shown = std::clamp<std::int64_t>(rest, 0, target);
    if (gaugeText) gaugeText->SetText(Lib::TextFormat::Format("{0}/{1}", shown, target));
    if (gauge) gauge->SetFillAmount(target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0f);
    if (rewardText) rewardText->SetText(Lib::UtilString::MoneyFormat(StepReward(g, k)));
}

void MissionNew::RefreshLeft() {
    GlobalData& g = gd();
    const std::vector<int>& need = g.dailyMissionRewards.completeCnt;
    const int n = static_cast<int>(need.size());
    const int k = g.currentDailyIndex;
    if (n == 0) return;
    if (k >= n) {
        if (gaugeText) gaugeText->SetText(Lib::TextFormat::Format("{0}/{0}", need.back()));
        if (gauge) gauge->SetFillAmount(1);
        if (rewardText) rewardText->SetText(Lib::UtilString::MoneyFormat(StepReward(g, n - 1)));
        return;
    }
    const int target = need[static_cast<std::size_t>(k)];
    std::int64_t shown = g.usr.uExt.miComCnt - (StepNeed(k) - target);
    if (shown >= target) {
        shown = target;
        if (collectButton) collectButton->SetActive(true);
    }
    shown = std::max<std::int64_t>(shown, 0);
    if (gaugeText) gaugeText->SetText(Lib::TextFormat::Format("{0}/{1}", shown, target));
    SetGauge(target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0f);
    if (rewardText) rewardText->SetText(Lib::UtilString::MoneyFormat(StepReward(g, k)));
}

void MissionNew::Collect(int mid) {
    GlobalData& g = gd();
    const auto it = std::find(g.completedMId.begin(), g.completedMId.end(), mid);
    if (it != g.completedMId.end()) g.completedMId.erase(it);
    g.usr.uExt.miComCnt += 1;
    const std::vector<int>& need = g.dailyMissionRewards.completeCnt;
    const int k = g.currentDailyIndex;
    if (k >= 0 && static_cast<std::size_t>(k) < need.size()) {
        if (g.usr.uExt.miComCnt < StepNeed(k)) {
            RefreshLeft();
        } else {
            // The collection that reaches a step: the step's count over itself, and its collect button.
            if (gaugeText) gaugeText->SetText(Lib::TextFormat::Format("{0}/{0}", need[static_cast<std::size_t>(k)]));
            if (collectButton) collectButton->SetActive(true);
            SetGauge(1);
        }
    }
    if (popupsNo != -1) LayPage2(false);
    EventBag::Trigger(EnumEvent::EvMs_Mission);
}

bool MissionNew::CompleteData(int sno, int page, int id) {
    GlobalData& g = gd();
    g.ty = 0;
    g.stepA = page;
    g.stepB = id;
    const Lib::WeeklyMissionData* today = Today();
    if (!today || page < 0 || static_cast<std::size_t>(page) >= today->val.size()) return false;
    const int n = static_cast<int>(today->val[static_cast<std::size_t>(page)].mData.size());
    // Marked only once the server has paid: a refused collection stays collectable.
    if (!SendAct(kActMissionExp)) return false;
    (void)g.usr.uExt.miGet[sno];
    Lib::UtilNumber::AddDigit(g.usr.uExt.miGet, sno, n, id, 1);
    return true;
}

void MissionNew::CollectStep() {
    GlobalData& g = gd();
    const int k = g.currentDailyIndex;
    const int n = static_cast<int>(g.dailyMissionRewards.completeCnt.size());
    if (k >= n || g.usr.uExt.miComCnt < StepNeed(k)) return;
    g.ty = 1;
    g.stepA = k;
    g.stepB = 0;
    const bool paid = SendAct(kActCollect);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    // A step the server refused pays nothing here either.
    if (!paid) return;
    const std::int64_t reward = StepReward(g, k);
    g.evTop_CoinChange = static_cast<float>(reward);
    g.coinAniMoney = reward;
    EventBag::Invoke(EnumEvent::EvTop_CoinAni);
    if (collectButton) collectButton->SetActive(false);
    Lib::UserExt& ext = g.usr.uExt;
    if (!ext.miCom) ext.miCom.emplace();
    if (ext.miCom->size() <= static_cast<std::size_t>(k)) ext.miCom->resize(static_cast<std::size_t>(n));
    (*ext.miCom)[static_cast<std::size_t>(k)] = 1;
    g.currentDailyIndex += 1;
    RefreshLeft();
}

void MissionNew::CollectNoti() {
    GlobalData& g = gd();
    if (completedMid == -1 || !g.uMission.contains(completedMid)) return;
    const int mid = completedMid;
    const int sno = mid > kStageMissionMin ? g.selectSNo : 0;
    const auto list = g.dailyMissionData.find(sno);
    if (list == g.dailyMissionData.end()) return;
    const int index = IndexOfMid(list->second, mid);
    if (index < 0) return;
    g.stepA = ListIndex(sno);
    g.stepB = index;
    g.ty = 0;
    if (!SendAct(kActMissionExp)) return;
    g.usr.uExt.miComCnt += 1;
    (void)g.usr.uExt.miGet[sno];
    Lib::UtilNumber::AddDigit(g.usr.uExt.miGet, sno, ListLength(sno), index, 1);
    const auto it = std::find(g.completedMId.begin(), g.completedMId.end(), mid);
    if (it != g.completedMId.end()) g.completedMId.erase(it);
    completedMid = -1;
    EventBag::Trigger(EnumEvent::EvMs_Mission);
}

// --- Life ---

void MissionNew::Awake() {
    EventBag::AddListening(EnumEvent::EvMs_StageIn, this, &MissionNew::StageEventRegister);
    EventBag::AddListening(EnumEvent::EvMs_StageOut, this, &MissionNew::StageEventUnRegister);
    EventBag::AddListening(EnumEvent::EvMs_DayCheck, this, &MissionNew::DayCheck);
    EventBag::AddListeningEx(EnumEvent::EvUI_Mission, this, &MissionNew::EvUI_Mission);
    // The row template's two heights.
    if (page2ItemPrefab) {
        if (auto* small = page2ItemPrefab->transform()->Find("small")) {
            if (auto* r = dynamic_cast<engine::RectTransform*>(small)) smallHeight = r->sizeDelta().y;
        }
        if (auto* big = page2ItemPrefab->transform()->Find("big")) {
            if (auto* r = dynamic_cast<engine::RectTransform*>(big)) bigHeight = r->sizeDelta().y;
        }
    }
    gameObject()->SetActive(false);
}

void RegisterMissionNew(engine::ComponentRegistry& registry) {
    registry.Register<MissionNew>("MissionNew", [](engine::ComponentBuilder<MissionNew>& b) {
        b.Field("darkBack", &MissionNew::darkBack)
            .Field("gauge", &MissionNew::gauge)
            .Field("gaugeText", &MissionNew::gaugeText)
            .Field("rewardText", &MissionNew::rewardText)
            .Field("leftTimeText", &MissionNew::leftTimeText)
            .Field("collectButton", &MissionNew::collectButton)
            .Field("page1ItemPrefab", &MissionNew::page1ItemPrefab)
            .Field("page2ItemPrefab", &MissionNew::page2ItemPrefab)
            .Field("page1", &MissionNew::page1)
            .Field("page2", &MissionNew::page2)
            .Field("page1Parent", &MissionNew::page1Parent)
            .Field("page2Parent", &MissionNew::page2Parent)
            .Field("page2StageIcon", &MissionNew::page2StageIcon)
            .Field("iconMask", &MissionNew::iconMask)
            .Field("page2StageText", &MissionNew::page2StageText)
            .Field("page2TitleText", &MissionNew::page2TitleText)
            .Field("downloadImage", &MissionNew::downloadImage)
            .Field("lockImage", &MissionNew::lockImage)
            .Field("downloading", &MissionNew::downloading)
            .Field("page2ItemTitle", &MissionNew::page2ItemTitle)
            .Field("page2Gap", &MissionNew::page2Gap);
        b.Method("CollectStep", &MissionNew::CollectStep).Method("CollectNoti", &MissionNew::CollectNoti);
        b.Method("BackButton", &MissionNew::BackButton)
            .Method("IconClick", &MissionNew::IconClick)
            .Method("PlayButton", &MissionNew::PlayButton)
            .Method("Page2", &MissionNew::Page2);
        b.Method("ClosePopup", &MissionNew::ClosePopup);
    });
}

} // namespace Tarvo::Top
