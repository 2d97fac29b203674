#include "game_server/lobby_acts/StageEntryActs.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/RecordJson.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/RoomClassSetting.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilFile.h"
#include "engine/object/GameObject.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/Reachability.h"

namespace Tarvo::Lib {

namespace {

// The package code of the offline stage files: fixed for the build, whatever the player's package.
constexpr const char* kSdataPackage = "tarvo";

bool Holds(const std::vector<int>& list, int sno) { return std::find(list.begin(), list.end(), sno) != list.end(); }

// The server's copy of a stage the player has not entered since the copies were made: per room class the
// counters and add-ons that the stage keeps between visits, taken from the live record.
std::shared_ptr<CSData> NewStageCopy(GlobalData& gd, UserStageData& record, int sno, const StageListData& info) {
    auto copy = std::make_shared<CSData>();
    const std::size_t classes = gd.roomClass.openLev.size();
    if (copy->rClass.size() < classes) copy->rClass.resize(classes);
    for (std::size_t i = 0; i < classes; ++i) {
        UserStageClass part;
        StageExt ext;
        const UserStageClass* src = record.RoomClass(static_cast<int>(i));
        const std::optional<StageAdd>* add = src ? &src->sAdd : nullptr;
        const std::optional<IEtcStr>* etc = src && src->sExt ? &src->sExt->etcStr : nullptr;
        switch (sno) {
        case 200:
            if (add && *add && std::holds_alternative<StageAdd200>(**add)) part.sAdd = **add;
            else part.sAdd = StageAdd200{};
            break;
        case 400: ext.step = -1; break;
        case 500:
            if (add && *add && std::holds_alternative<StageAdd500>(**add)) part.sAdd = **add;
            else part.sAdd = StageAdd500{};
            if (etc) ext.etcStr = *etc;
            break;
        case 800:
            if (add) part.sAdd = *add;
            if (etc) ext.etcStr = *etc;
            break;
        case 1100:
            if (etc) ext.etcStr = *etc;
            break;
        default: break;
        }
        ext.bigPickNo = -1;
        part.sExt = std::move(ext);
        copy->rClass[i] = std::move(part);
    }
    // The stage's first level needs the list's experience, in the record and the copy alike.
    record.comm.sInfo.nExp = info.sNextExp;
    copy->comm.sInfo = record.comm.sInfo;
    return copy;
}

void F_21100(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int sno = gd.selectedStage.value().sNo; // no selected stage fails on the missing entry
    const StageListData& info = gd.stageInfo.at(sno);
    UserStageData* record = gd.GetUserStage(sno);
    if (!record) throw std::out_of_range("no stage record");
    auto found = h.usrStage.find(sno);
    if (found != h.usrStage.end()) {
        h.uStage = found->second;
        // A copy made at start-up shares nothing yet: it starts to as its stage is entered.
        if (h.uStage && !h.uStage->shared) h.uStage->ShareWith(*record, sno);
    } else {
        auto copy = NewStageCopy(gd, *record, sno, info);
        // What the stage's acts draw in the copy reaches the saved record even when no stage info comes.
        copy->ShareWith(*record, sno);
        h.usrStage[sno] = copy;
        h.uStage = copy;
    }
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    if (platform::Reachability::Current() != platform::NetworkReachability::NotReachable) {
        EventBag::Trigger(EnumEvent::EvNet_StageInfo); // the reply rebuilds the copy
    } else {
        const std::string file = SdataFileName(sno);
        if (!UtilFile::Exists(file)) h.Fail(TextFormat::Format("no sdata file. sno {0}", sno));
        const std::string text = UtilFile::LoadFile(file);
        if (text.empty()) h.Fail(TextFormat::Format("sdata file unreadable. sno {0}", sno));
        result["sData"] = text;
    }
    result["sInfo"] = RecordToJson(h.uStage->comm.sInfo, JsonNulls::Write);
    h.msg.data = std::move(result);
    h.msg.result = true;
}

void F_21200(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int sno = gd.selectedStage->sNo;
    UserExt& ext = h.usr.uExt;
    const int cost = gd.stage.unLockBuyCnt;
    if (ext.chip < cost) h.Fail(TextFormat::Format("not enough chip. own {0}, needs {1}", ext.chip, cost));
    const StageListData& info = gd.stageInfo.at(sno);
    if (!Holds(ext.sNoBuy, sno) && h.usr.uInfo.lev < info.unLockLev) {
        ext.chip -= cost;
        ext.sNoBuy.push_back(sno);
    }
    h.msg.data = F21200{ext.sNoBuy, ext.chip};
    h.msg.result = true;
}

void R21200(LocalHandler& h) {
    const F21200* found = h.msg.Get<F21200>();
    if (!found) return;
    const F21200 reply = *found;
    GlobalData& gd = h.gData();
    ResetLobbyIcon(gd, reply.sNoBuy);
    const int before = gd.usr.uExt.chip;
    h.GetChip(reply.chip, false);
    if (engine::GameObject* wait = gd.waitImage.get()) wait->SetActive(false);
    gd.evTop_ChipChange = gd.usr.uExt.chip - before;
    EventBag::Trigger(EnumEvent::EvTop_ChipChange);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
    gd.downloadStage = gd.selectSNo;
    EventBag::Trigger(EnumEvent::EvLobby_StartDownload);
}

void F_21300(LocalHandler& h) {
    const int sno = h.gData().selectedStage.value().sNo;
    std::vector<int>& list = h.usr.uExt.sNoBuy;
    const auto it = std::find(list.begin(), list.end(), sno);
    if (it == list.end()) h.Fail(TextFormat::Format("not unlocked stage. stage no {0}", sno));
    list.erase(it);
    h.msg.data = F21300{list};
    h.msg.result = true;
}

void R21300(LocalHandler& h) {
    if (const F21300* reply = h.msg.Get<F21300>()) {
        const std::vector<int> locks = reply->sNoBuy;
        ResetLobbyIcon(h.gData(), locks);
    }
}

void F_22000(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const int portrait = gd.usr.uExt.portrait;
    h.usr.uExt.portrait = portrait;
    gd.usr.uExt.portrait = portrait;
    h.msg.result = true;
    EventBag::Invoke(EnumEvent::EvNet_Usr);
}

void F_22200(LocalHandler& h) {
    GlobalData& gd = h.gData();
    const std::string name = gd.usr.uExt.name;
    h.usr.uExt.name = name;
    gd.usr.uExt.name = name;
    h.msg.result = true;
}

} // namespace

std::string SdataFileName(int sno) { return TextFormat::Format("Games\\{0}\\stage\\{1}\\sdata", kSdataPackage, sno); }

void ResetLobbyIcon(GlobalData& gd, const std::vector<int>& locks) {
    std::vector<int>& list = gd.usr.uExt.sNoBuy;
    list.erase(std::remove_if(list.begin(), list.end(), [&](int s) { return !Holds(locks, s); }), list.end());
    for (int s : locks) {
        if (!Holds(list, s)) list.push_back(s);
    }
    EventBag::Invoke(EnumEvent::EvLobby_StageIconUpdate);
}

void SetStageEntryActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActStageEntry, {&F_21100, nullptr});
    // With no selected stage nothing runs: the reply stays failed.
    handler.SetLobbyAct(kActChipUnlock, {[](LocalHandler& h) {
                                             if (h.gData().selectedStage) F_21200(h);
                                         },
                                         &R21200});
    handler.SetLobbyAct(kActChipUnlockEnd, {&F_21300, &R21300});
    handler.SetLobbyAct(kActPortrait, {&F_22000, nullptr});
    handler.SetLobbyAct(kActName, {&F_22200, nullptr});
}

} // namespace Tarvo::Lib
