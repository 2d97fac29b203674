#pragma once
// What the stage and server targets share: every input starts from the same process-wide state (put
// back after it, as the test main does around each test), with a fresh engine, a preferences file of
// its own that goes with the input, a fixed clock, and the game's component types registered. The
// shipped sample stage (data/) gives what an input does not replace.

#include "FuzzSupport.h"

#include "core/CoreComponents.h"
#include "core/ProcessItems.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "core/store/INetworkHandler.h"
#include "engine/EngineComponents.h"
#include "engine/ProcessState.h"
#include "engine/base/Clock.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/ProcessItems.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/data/StageSceneData.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace fuzzsupport {

// A file of the shipped data folder as text; a missing one is the target's own fault.
inline std::string DataText(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(TARVO_DEFAULT_DATA_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) Broken("the shipped data has no " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process-wide state as it was before an input, put back after it.
class ProcessScope {
public:
    ProcessScope() : saved_(SaveAll()) {}
    ~ProcessScope() { saved_.Restore(); }
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;

private:
    static engine::ProcessState::Saved SaveAll() {
        (void)Setup(); // before the save, so every input finds the scratch persistent folder
        static const bool listed = [] {
            platform::AddProcessItems();
            Tarvo::Lib::AddProcessItems();
            return true;
        }();
        (void)listed;
        return engine::ProcessState::SaveAll();
    }

    engine::ProcessState::Saved saved_;
};

// The world of one input. Main thread only; one at a time.
class StageWorld {
public:
    StageWorld() {
        prefsPath_ = (std::filesystem::path(Setup()) / "prefs.db").string();
        RemovePrefs();
        platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(prefsPath_));
        engine::Clock::SetUtc(2026, 12, 27, 12, 0, 0);
        engine_ = std::make_unique<engine::Engine>();
        static const bool registered = [] {
            engine::RegisterEngineComponents();
            Tarvo::Lib::RegisterCoreComponents();
            Tarvo::StageScene_v2::RegisterStageV2Components();
            return true;
        }();
        (void)registered;
    }
    ~StageWorld() {
        engine_.reset();
        platform::Preferences::SetCurrent(nullptr);
        RemovePrefs();
    }
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    [[nodiscard]] engine::Engine& Engine() { return *engine_; }
    [[nodiscard]] Tarvo::Lib::GlobalData& Store() {
        Tarvo::Lib::GlobalData* gd = Tarvo::Lib::GlobalData::Instance();
        if (!gd) Broken("no global store on a running engine");
        return *gd;
    }

private:
    void RemovePrefs() const {
        std::error_code ec;
        for (const char* end : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(prefsPath_ + end, ec);
    }

    ProcessScope scope_; // first in, last out
    std::string prefsPath_;
    std::unique_ptr<engine::Engine> engine_;
};

// The shipped game data, parsed once.
inline const nlohmann::ordered_json& ShippedGameData() {
    static const nlohmann::ordered_json doc = Tarvo::Lib::JsonText::Parse(DataText("game_data.json"));
    return doc;
}

// The sample stage's hub and start-up as its scene holds them, without the presentation.
inline const std::string& SampleHubScene() {
    static const std::string text = [] {
        using Json = nlohmann::ordered_json;
        Json hub = Tarvo::Lib::JsonText::Parse(DataText("stage_v2/100/rules.json"));
        hub["gameId"] = 100;
        const Json hubObject = {
            {"name", "StageSceneData"},
            {"components", Json::array({{{"type", "StageSceneData"}, {"fields", hub}}, {{"type", "StageHubActs"}}})}};
        const Json initObject = {
            {"name", "StageSceneInit"},
            {"components", Json::array({{{"type", "StageSceneInit"}, {"fields", {{"hitType", 1}}}}})}};
        return Json{{"objects", Json::array({hubObject, initObject})}}.dump();
    }();
    return text;
}

struct SampleHub {
    Tarvo::StageScene_v2::StageSceneData* hub = nullptr; // null when the scene was refused
    std::string refused;                                 // why
    std::shared_ptr<bool> sentBack;                      // the stage sent the player back to the lobby
};

// A player (uid 1) enters the sample stage (or the given hub scene) through the in-app server with the
// shipped game data and the given stage info; `before` changes the store first. The start-up's frames
// have run.
inline SampleHub EnterSampleHub(StageWorld& world, const std::string& stageInfo,
                                const std::function<void(Tarvo::Lib::GlobalData&)>& before = {},
                                const std::string& scene = SampleHubScene()) {
    Tarvo::Lib::GlobalData& gd = world.Store();
    gd.usr.uInfo.uid = 1;
    gd.usr.uInfo.lev = 10;
    gd.usr.uInfo.coin = 500000;
    auto* server = gd.gameObject()->AddComponent<Tarvo::Lib::LocalHandler>();
    gd.networkHandler = engine::Ref<Tarvo::Lib::INetworkHandler>(server);
    if (auto set = server->SetGameData(ShippedGameData()); !set) Broken("the shipped game data: " + set.error());
    gd.selectSNo = 100;
    gd.selectedStage = gd.stageInfo.at(100);
    gd.userStageData[100] = Tarvo::Lib::UserStageData::NewRecord(100, 1, gd.selectedStage->sNextExp, 3, 4);
    if (before) before(gd);
    server->SetNewUStage(100);
    gd.stageStateString = stageInfo;

    SampleHub entry;
    entry.sentBack = std::make_shared<bool>(false); // the bus goes with the engine, after the caller
    Tarvo::Lib::EventBag::AddListening(Tarvo::Lib::EnumEvent::EvPop_ErrorLobby,
                                       [flag = entry.sentBack] { *flag = true; });
    auto loaded = world.Engine().scenes().LoadSceneFromText({scene, "fuzz:scenes/StageScene_100.json", -1},
                                                            "StageScene_100", engine::LoadSceneMode::Additive);
    if (!loaded) {
        if (&scene == &SampleHubScene()) Broken("the sample stage's hub does not load: " + loaded.error());
        entry.refused = loaded.error();
        return entry;
    }
    world.Engine().RunFrames(2);
    entry.hub = Tarvo::StageScene_v2::StageSceneData::Instance();
    if (!entry.hub) Broken("the stage scene lost its hub");
    return entry;
}

} // namespace fuzzsupport
