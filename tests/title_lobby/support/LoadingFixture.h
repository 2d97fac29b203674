#pragma once
// A fresh engine and global store with the shipped loading scene, a stage bundle of stage 100 in the
// persistent folder (its download recorded), the "Lobby" scene served as an empty scene, and every act,
// mission event and scene load recorded in one list, in order.

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilPrefs.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioComponents.h"
#include "engine/object/Application.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "title_lobby/TitleLobbyComponents.h"
#include "title_lobby/loading/StageBundleSeam.h"
#include "title_lobby/loading/StageLoadScene.h"

namespace Tarvo::LobbyScene::testing {

class LoadingFixture : public Lib::testing::GlobalDataFixture {
protected:
    using StageLoadScene = LoadScene::StageLoad::StageLoadScene;

    LoadingFixture() {
        engine::RegisterEngineComponents();
        Lib::RegisterTitleLobbyComponents();
        engine::Application::SetPersistentDataPath(dir_.string());
        LoadScene::StageLoad::StageBundleSeam::Clear();
        Lib::GlobalData& g = gd();
        e.DontDestroyOnLoad(g.gameObject());
        g.usr.uExt.sPack = "US";
        Lib::StageListData stage;
        stage.sNo = 100;
        stage.line = 25;
        g.stageInfo[100] = stage;
        g.selectedStage = stage;
        g.selectSNo = 100;
        e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
            if (name != "Lobby") return std::nullopt;
            return engine::SceneText{R"({"objects": [{"name": "LobbyRoot"}]})", "Lobby.json"};
        });
        e.scenes().AddSceneLoaded([this](const engine::Scene& s, engine::LoadSceneMode) {
            steps.push_back("load " + s.name);
            // The scene's own values, set before it starts.
            if (s.name == "StageLoad" && beforeStart && StageLoadScene::Current())
                beforeStart(*StageLoadScene::Current());
        });
        unloadedId_ = e.scenes().AddSceneUnloaded([this](const engine::Scene& s) {
            if (s.name != "StageLoad") return;
            steps.push_back("unload StageLoad");
        });
        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            const int act = gd().actID;
            steps.push_back("act " + std::to_string(act));
            // The web handler's stage info, which an online act 21100 asks for.
            if (act == 21100 && answerStageInfo) gd().stageStateString = R"({"sData": {}})";
        });
        Lib::EventBag::AddListening(Lib::EnumEvent::EvMs_StageOut, [this] { steps.push_back("StageOut"); });
        Lib::EventBag::AddListening(Lib::EnumEvent::EvMs_StageIn, [this] { steps.push_back("StageIn"); });
        Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_ErrorLobby, [this] { steps.push_back("ErrorLobby"); });
    }

    // The engine outlives this fixture's members: nothing of it may call into them as it goes.
    ~LoadingFixture() override {
        e.scenes().RemoveSceneLoaded(loadedId_);
        e.scenes().RemoveSceneUnloaded(unloadedId_);
        Lib::EventBag::ClearListening();
    }

    // The stage bundle file of `version` with its scene "100", recorded as downloaded.
    void PutStageBundle(int version = 3) {
        const auto built = engine::AssetBundle::Build(
            "stage_100", version,
            {{"scenes/100.json", engine::AssetType::Scene, R"({"objects": [{"name": "StageRoot"}]})"}});
        ASSERT_TRUE(built.error.empty()) << built.error;
        const std::string path = StageLoadScene::StageBundlePath("US", 100, version);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << built.bytes;
        Lib::UtilPrefs::SetString("DownloadStage", "{\"100\":" + std::to_string(version) + "}");
    }

    // Loads the loading scene from `current` towards `next`, as the lobby and the stages do.
    void Enter(Lib::EnumSceneState current, Lib::EnumSceneState next) {
        gd().enumSceneState = current;
        gd().nextSceneState = next;
        e.scenes().LoadScene(Lib::GlobalData::stageLoad);
        e.RunFrames(2);
    }

    [[nodiscard]] StageLoadScene* Scene() const { return StageLoadScene::Current(); }
    [[nodiscard]] bool Has(const std::string& step) const {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    }

    std::vector<std::string> steps;
    bool answerStageInfo = true;
    std::function<void(StageLoadScene&)> beforeStart;
    int loadedId_ = 0, unloadedId_ = 0;
    Lib::testing::ErrorCapture capture;
};

} // namespace Tarvo::LobbyScene::testing
