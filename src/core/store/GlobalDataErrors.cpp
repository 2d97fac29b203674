// The store's side of the error channel: ring writers, reports, the watchdog's front door, the engine
// log hook and the handling of an error by scene.

#include "core/store/GlobalData.h"
#include "core/store/GlobalDataErrorState.h"

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/text/TextModule.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include <nlohmann/json.hpp>

namespace Tarvo::Lib {

namespace {

std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<GlobalData::ErrorState>& CurrentSlot() {
    static std::shared_ptr<GlobalData::ErrorState> slot;
    return slot;
}

// Errors logged while the handling by scene runs on this thread are recorded and reported but not handled
// again: an error inside a listener of the error popup would otherwise loop.
thread_local int tHandlingDepth = 0;

struct DepthGuard {
    DepthGuard() { ++tHandlingDepth; }
    ~DepthGuard() { --tHandlingDepth; }
};

} // namespace

// --- ErrorState ---

void GlobalData::ErrorState::SetCurrent(std::shared_ptr<ErrorState> state) {
    std::lock_guard lock(CurrentMutex());
    CurrentSlot() = std::move(state);
}

void GlobalData::ErrorState::ClearCurrent(const std::shared_ptr<ErrorState>& state) {
    std::lock_guard lock(CurrentMutex());
    if (CurrentSlot() == state) CurrentSlot().reset();
}

std::shared_ptr<GlobalData::ErrorState> GlobalData::ErrorState::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot();
}

GlobalData* GlobalData::ErrorState::OwnerHere() const {
    if (std::this_thread::get_id() != mainThread) return nullptr;
    engine::Engine* e = engine::Engine::Current();
    if (!e || e->serial() != engineSerial) return nullptr;
    return owner.get();
}

ReportContext GlobalData::ErrorState::ContextNow() {
    if (GlobalData* gd = OwnerHere()) return gd->MakeReportContext();
    return Snapshot();
}

void GlobalData::ErrorState::HandleEngineLog(const std::shared_ptr<ErrorState>& st, const std::string& condition,
                                             const std::string& stack, engine::LogType type) {
    if (!st || st->quitting) return;
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    const bool nested = tHandlingDepth > 0;
    DepthGuard guard;
    if (auto ch = CurrentErrorChannel()) ch->WriteLog(condition, stack, type);
    SendError("cond " + condition + ", stack " + stack); // "cond {0}, stack {1}"
    if (nested) return; // logged while an error is being handled: recorded and reported, not handled again
    if (GlobalData* gd = st->OwnerHere()) {
        gd->ActionOnError();
    } else {
        // Scene objects and events belong to the main thread: the store handles it at its next update.
        st->pendingErrors.fetch_add(1);
    }
}

// --- GlobalData ---

ReportContext GlobalData::ReportContextNow() {
    std::shared_ptr<ErrorState> st = ErrorState::Current();
    return st ? st->ContextNow() : ReportContext{};
}

namespace {
// Wrapping arithmetic: an act number far out of range must not make the report undefined.
int ReportActId(int ty, int actID) {
    return static_cast<int>(static_cast<unsigned>(ty) + static_cast<unsigned>(actID) * 10u);
}
} // namespace

ReportContext GlobalData::MakeReportContext() const {
    ReportContext c;
    c.sPack = usr.uExt.sPack;
    c.country = country;
    c.actId = ReportActId(ty, actID);
    const bool inStage = enumSceneState == EnumSceneState::Es_StageScene;
    c.sNo = inStage ? selectSNo : 0;
    c.uid = usr.uInfo.uid;
    c.fbid = facebookID;
    c.version = version;
    return c;
}

// Field by field as MakeReportContext fills them.
bool GlobalData::ReportContextIs(const ReportContext& c) const {
    const bool inStage = enumSceneState == EnumSceneState::Es_StageScene;
    // The numbers first: they are what changes from frame to frame.
    return c.actId == ReportActId(ty, actID) && c.sNo == (inStage ? selectSNo : 0) && c.uid == usr.uInfo.uid &&
           c.version == version && c.sPack == usr.uExt.sPack && c.country == country && c.fbid == facebookID;
}

void GlobalData::SendError(const std::string& log) {
    std::shared_ptr<IErrorChannel> ch = CurrentErrorChannel();
    if (!ch) {
        // A warning, not an error: an error line would come back through the log hook.
        engine::Log::Warning("error report not sent (no error handler): " + log);
        return;
    }
    ch->SendErrorUDP(log);
}

void GlobalData::WriteEvent(EnumEvent e) {
    if (auto ch = CurrentErrorChannel()) ch->WriteMsg(eventBagStr + std::string(EnumEventName(e)));
}

void GlobalData::WriteButton(const std::string& buttonname) {
    if (auto ch = CurrentErrorChannel()) ch->WriteMsg(buttonStr + buttonname);
}

void GlobalData::WriteAction(EnumActionState action, bool isStart) {
    if (auto ch = CurrentErrorChannel()) {
        ch->WriteMsg((isStart ? actionStartStr : actionEndStr) + std::string(EnumActionStateName(action)));
    }
}

void GlobalData::ActionStart(EnumActionState action, float limit) {
    if (action == EnumActionState::None) return; // None marks reports of no step and is never watched
    if (auto ch = CurrentErrorChannel()) ch->ActionStart(action, limit);
}

void GlobalData::ActionExtend(EnumActionState action, float seconds) {
    if (auto ch = CurrentErrorChannel()) ch->ActionExtend(action, seconds);
}

void GlobalData::ActionExtendAll(float waittime) {
    if (auto ch = CurrentErrorChannel()) ch->ActionExtendAll(waittime);
}

void GlobalData::ActionFinish(EnumActionState action) {
    if (auto ch = CurrentErrorChannel()) ch->ActionFinish(action);
}

void GlobalData::AbortAll() {
    if (auto ch = CurrentErrorChannel()) ch->AbortAll();
}

void GlobalData::UDPError(EnumActionState action) {
    if (action != EnumActionState::None) ActionOnError();
}

void GlobalData::EngineLogCallback(const std::string& condition, const std::string& stacktrace, engine::LogType type) {
    if (isQuitting) return;
    ErrorState::HandleEngineLog(errorState_, condition, stacktrace, type);
}

void GlobalData::ActionOnError() {
    DepthGuard guard;
    switch (enumSceneState) {
    case EnumSceneState::Es_Title:
        commonPopupString = TextModule::KeyString::titlefail;
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuitMsg);
        break;
    case EnumSceneState::Es_StageScene:
        MarkStageMaintenance();
        EventBag::Invoke(EnumEvent::EvPlay_Pause);
        EventBag::Invoke(EnumEvent::EvPlay_PlayOff);
        EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
        break;
    case EnumSceneState::Es_LoadingScene:
        if (preSceneState == EnumSceneState::Es_LobbyScene && !isTutorial) {
            MarkStageMaintenance();
            ChangeScene();
            EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
        }
        break;
    case EnumSceneState::Es_LobbyScene: break;
    }
}

void GlobalData::MarkStageMaintenance() {
    // The selected stage's list entry names it; before the lobby set one, the selected number does.
    const int sno = selectedStage ? selectedStage->sNo : selectSNo;
    if (sno == 0) {
        engine::Log::Warning("maintenance mark skipped: no stage selected");
        return;
    }
    bool changed = false;
    if (std::find(maintenanceStage.begin(), maintenanceStage.end(), sno) == maintenanceStage.end()) {
        maintenanceStage.push_back(sno);
        changed = true;
    }
    if (!maintenanceStageLocal.count(sno)) {
        maintenanceStageLocal[sno] = UtilTime::DayLocal(0);
        changed = true;
    }
    if (changed) StoreMaintenance();
}

void GlobalData::StoreMaintenance() {
    platform::Preferences& prefs = platform::Preferences::Current();
    prefs.SetString(kMaintenanceKey, nlohmann::ordered_json(maintenanceStage).dump());
    nlohmann::ordered_json local = nlohmann::ordered_json::object();
    for (const auto& [sno, day] : maintenanceStageLocal) local[std::to_string(sno)] = day;
    prefs.SetString(kMaintenanceLocalKey, local.dump());
    prefs.Save();
}

} // namespace Tarvo::Lib
