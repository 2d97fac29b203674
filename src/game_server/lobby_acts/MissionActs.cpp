#include "game_server/lobby_acts/MissionActs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/events/ActId.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionData.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/MissionItemData.h"
#include "core/records/mission/WeeklyMissionData.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

constexpr std::int64_t kItemMax = 99; // two decimal digits an item

int Dow() { return engine::Clock::LocalNow().weekday; }

const WeeklyMissionData& TodayMissions(const GlobalData& gd) { return gd.mission.at(static_cast<std::size_t>(Dow())); }

void CheckMissionDay(LocalHandler& h, std::int64_t today) {
    if (h.usr.uExt.miDay != today) {
        h.Fail(TextFormat::Format("mission day mismatch. miday {0}, today {1}", h.usr.uExt.miDay, today));
    }
}

// Progress stays within its own two digits: an item full at 99 never spills into the item on its left.
void F_24000(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int stepA = gd.stepA, stepB = gd.stepB, val = gd.missionVal;
    if (h.usr.uExt.miDay != UtilTime::DayLocal(0)) MdayResetCS(h);
    const std::vector<MissionDataNew>& missions = TodayMissions(gd).val;
    if (stepA < 0 || static_cast<std::size_t>(stepA) >= missions.size()) {
        h.Fail(TextFormat::Format("miSet stepA overflow. stepA {0}, miSet {1}", stepA, missions.size()));
    }
    const MissionDataNew& mission = missions[static_cast<std::size_t>(stepA)];
    const int w = static_cast<int>(mission.mData.size());
    if (stepB < 0 || stepB >= w || w > UtilNet::kMaxMissionSteps) {
        h.Fail(TextFormat::Format("miSet stepB overflow. stepB {0}, mData {1}", stepB, w));
    }
    std::int64_t& word = h.usr.uExt.miSet[mission.sNo]; // added with 0 when missing
    const std::int64_t now = UtilNet::GetMission(word, w, stepB);
    const std::int64_t next = std::clamp<std::int64_t>(now + val, 0, kItemMax);
    word += (next - now) * UtilNet::StepWeight(w, stepB);
    h.msg.result = true;
}

void F_20300(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    if (gd.ty == 0) {
        CheckMissionDay(h, UtilTime::DayLocal(0));
        const WeeklyMissionData& day = TodayMissions(gd);
        // An index outside today's missions or their items fails on the missing entry.
        const MissionDataNew& mission = day.val.at(static_cast<std::size_t>(gd.stepA));
        const MissionItemData& item = mission.mData.at(static_cast<std::size_t>(gd.stepB));
        const int w = static_cast<int>(mission.mData.size());
        const std::int64_t progress = UtilNet::GetMission(ext.miSet[mission.sNo], w, gd.stepB);
        std::int64_t& collected = ext.miGet[mission.sNo];
        if (progress >= item.max && UtilNumber::GetDigit(collected, w, gd.stepB) == 0) {
            h.usr.uInfo.exp += day.info.value().expReward; // the level-up is act 11200's
            UtilNumber::AddDigit(collected, w, gd.stepB, 1);
            ++ext.miComCnt;
        }
    }
    h.msg.data = NetExpReward{h.usr.uInfo.exp};
    h.msg.result = true;
}

// The record takes the experience; a level it then reaches is settled by act 11200 inside this one.
void R20300(LocalHandler& h) {
    const NetExpReward* reply = h.msg.Get<NetExpReward>();
    if (!reply) return;
    if (h.GetExp(reply->exp, false)) {
        h.gData().actID = kActLevelUp;
        h.EvNet_Send();
    }
}

} // namespace

void MdayResetCS(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int dow = Dow();
    engine::Log::Info(TextFormat::Format("change mday to {0}", dow));
    UserExt& ext = h.usr.uExt;
    ext.miDay = UtilTime::DayLocal(0);
    ext.miComCnt = 0;
    const std::size_t steps = gd.dailyMissionRewards.completeCnt.size();
    if (!ext.miCom || ext.miCom->size() != steps) ext.miCom.emplace(steps);
    std::fill(ext.miCom->begin(), ext.miCom->end(), 0);
    ext.miSet.clear();
    ext.miGet.clear();
    const WeeklyMissionData& day = TodayMissions(gd);
    gd.dailyMissionRewards = day.info.value_or(DailyMissionReward{});
    gd.dailyMissionData.clear();
    for (const MissionDataNew& m : day.val) gd.dailyMissionData[m.sNo] = m;
}

// A step already paid this mission day is refused: the coins of a step are paid once.
void SettleMissionStep(LocalHandler& h) {
    GlobalData& gd = h.gData();
    UserExt& ext = h.usr.uExt;
    const int stepA = gd.stepA;
    CheckMissionDay(h, UtilTime::DayLocal(0));
    const DailyMissionReward& info = TodayMissions(gd).info.value();
    std::int64_t need = 0;
    for (int s = 0; s <= stepA; ++s) need += info.completeCnt.at(static_cast<std::size_t>(s));
    if (ext.miComCnt < need) {
        h.Fail(TextFormat::Format("mission left complete count overflow. miComCnt {0}, mission info cnt {1}, step {2}",
                                  ext.miComCnt, need, stepA));
    }
    const float multi = info.stepReward.at(static_cast<std::size_t>(stepA));
    const auto step = static_cast<std::size_t>(stepA);
    if (ext.miCom && step < ext.miCom->size() && (*ext.miCom)[step] == 1) {
        h.Fail(TextFormat::Format("mission step already collected. step {0}", stepA));
    }
    const float product = multi * static_cast<float>(info.coinReward) * static_cast<float>(h.LevelFactor());
    const float rounded = std::nearbyint(product); // halves to the even neighbour
    if (!(rounded >= static_cast<float>(std::numeric_limits<int>::min()) &&
          rounded < static_cast<float>(std::numeric_limits<int>::max()))) {
        h.Fail(TextFormat::Format("mission step reward out of range. step {0}", stepA));
    }
    h.usr.uInfo.coin += static_cast<int>(rounded);
    if (!ext.miCom) ext.miCom.emplace();
    if (ext.miCom->size() <= step) ext.miCom->resize(std::max(step + 1, info.completeCnt.size()));
    (*ext.miCom)[step] = 1;
}

void SetMissionActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActMissionProgress, {&F_24000, nullptr});
    handler.SetLobbyAct(kActMissionExp, {&F_20300, &R20300});
}

} // namespace Tarvo::Lib
