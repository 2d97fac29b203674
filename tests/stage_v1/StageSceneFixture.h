#pragma once
// An engine-v1 stage as a player meets it: the in-app server with the shipped game data, the stage's
// bundle from the data folder, its scene loaded into the engine behind the loading scene and played by
// taps on the spin button.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Sanitized.h"
#include <nlohmann/json.hpp>

#include "core/CoreComponents.h"
#include "core/base/FlagWord.h"
#include "core/base/SharedRandom.h"
#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/StageInfoFile.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "core/store/INetworkHandler.h"
#include "core/util/UtilNumber.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Settings.h"
#include "engine/object/SceneManager.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/services/MainThreadPump.h"
#include "shared_ui/SharedUiComponents.h"
#include "stage_v1/StageSceneInit.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"
#include "stage_v1/reels/reel/Reel.h"

namespace Tarvo::StageScene::testing {

using Lib::EnumEvent;
using Lib::EventBag;

// Ten minutes of play at most for one tap and what it brings (a run of free spins with their shows).
constexpr int kSpinFrames = 10 * 60 * 60;
// A sanitizer build plays the long scene checks on shorter samples, inside a test's time.
using testsupport::kSanitizedBuild;

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class StageSceneFixture : public Lib::testing::GlobalDataFixture {
protected:
    explicit StageSceneFixture(int stage) : kStage(stage) {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Lib::RegisterSharedUiComponents();
        RegisterStageV1Components();
        Lib::SetSeedSource(e, 7);
        // The services (the store among them) answer on the main thread's queue, pumped each frame.
        platform::MainThreadPump::Install();
    }

    // The player, the in-app server with the shipped game data, the stage's info for room class 0 and its
    // scene from the bundle: false, with the reason recorded, when any of them fails.
    void Open(int roomClass = 0) {
        const std::filesystem::path data(engine::Settings::DataDir());
        Lib::GlobalData& g = gd();
        e.DontDestroyOnLoad(g.gameObject());
        if (EventBag* bag = EventBag::Instance()) e.DontDestroyOnLoad(bag->gameObject());
        g.rnd = engine::SysRandom(7);
        g.usr.uInfo.uid = 1;
        g.usr.uInfo.coin = 1'000'000;
        auto* server = g.gameObject()->AddComponent<Lib::LocalHandler>();
        g.networkHandler = engine::Ref<Lib::INetworkHandler>(server);
        const auto doc = Lib::JsonText::ParseOrDiscarded(ReadAll(data / "game_data.json"));
        ASSERT_FALSE(doc.is_discarded());
        ASSERT_TRUE(server->SetGameData(doc));
        const auto info = g.stageInfo.find(kStage);
        ASSERT_NE(info, g.stageInfo.end()) << "the game data offers no stage " << kStage;
        g.selectSNo = kStage;
        g.selectRClass = roomClass;
        g.usr.uLoc.lastRClass = roomClass;
        g.selectedStage = info->second;
        g.userStageData[kStage] = Lib::UserStageData::NewRecord(kStage, g.usr.uInfo.uid, info->second.sNextExp, 3, 4);
        ASSERT_TRUE(Lib::IsStageV1(data, kStage));
        auto stageInfo = Lib::ReadStageInfo(Lib::StageDataDir(data, kStage), roomClass);
        ASSERT_TRUE(stageInfo) << stageInfo.error();
        g.stageStateString = *stageInfo;
        server->SetNewUStage(kStage);

        const std::string bundle = (data / "bundles" / ("stage_" + std::to_string(kStage) + ".zip")).string();
        auto loaded = engine::Assets::Get().LoadBundle(bundle);
        ASSERT_TRUE(loaded) << loaded.error();
        for (const std::string& path : (*loaded)->AssetPaths()) {
            if ((*loaded)->TypeOf(path) != engine::AssetType::Sprite) continue;
            const auto text = (*loaded)->LoadText(path);
            ASSERT_TRUE(text);
            ASSERT_TRUE(engine::SpriteAtlas::Current().LoadJson(*text, bundle + ":" + path));
        }
        LoadStageScene();
    }

    // The stage's scene from its bundle, behind the loading screen as in the game, which goes once the
    // stage is up. `behindTheScreen` runs once the loading screen stands alone (a stage before it gone).
    void LoadStageScene(const std::function<void()>& behindTheScreen = {}) {
        if (!loadingSource_) {
            loadingSource_ = true;
            e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
                if (name != Lib::GlobalData::stageLoad) return std::nullopt;
                return engine::SceneText{R"({"objects": [{"name": "LoadingScreen"}]})", "loading screen", 1};
            });
        }
        ASSERT_TRUE(e.scenes().LoadSceneNow(Lib::GlobalData::stageLoad));
        if (behindTheScreen) behindTheScreen();
        auto scene = e.scenes().LoadSceneNow("StageScene_" + std::to_string(kStage), engine::LoadSceneMode::Additive);
        ASSERT_TRUE(scene) << scene.error();
        e.RunFrames(3);
        ASSERT_TRUE(e.scenes().UnloadSceneNow(Lib::GlobalData::stageLoad));
        e.RunFrames(1);
    }

    StageSceneData* Hub() { return e.FindObjectOfType<StageSceneData>(); }

    // What the player does in a frame while the bar is not back, besides closing a free-spin result.
    virtual void PlayerStep() {}

    // The warning and error lines logged so far, one a line.
    [[nodiscard]] std::string Complaints() const {
        std::string out;
        for (const auto& line : log_.Lines())
            // The test has no server link to take error reports: that is no fault of the stage's.
            // Nor are the engine's own notes of what a settlement gave, of the free spins its generator forced
            // and of the jackpot grade won.
            if (line.type != engine::LogType::Log && !line.text.starts_with("GlobalData: no error handler") &&
                !line.text.starts_with("11000 coin ") && !line.text.starts_with("get coin ") &&
                !line.text.starts_with("gen add scatter ") && !line.text.starts_with("win "))
                out += line.text + "\n";
        return out;
    }

    // The bar takes a tap: the stage plays, no spin or count-up is under way and no popup is open.
    bool ReadyToSpin() {
        StageSceneData* hub = Hub();
        if (!hub || Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup)) return false;
        const auto* eng = dynamic_cast<const Play::Engine_Std*>(hub->engine.get());
        if (eng && !eng->actionQueue.empty()) return false;
        using SS = EnumStageSceneState;
        const SS s = hub->stageSceneState;
        engine::GameObject* spin = e.Find("SpinBar/Spin");
        const engine::Button* button = spin ? spin->GetComponent<engine::Button>() : nullptr;
        return button && button->interactable() && spin->activeInHierarchy() && hub->SpinbarActive() &&
               Lib::HasFlag(s, SS::Es_Play) && !Lib::HasFlag(s, SS::Es_Spin) && !Lib::HasFlag(s, SS::Es_FS) &&
               !Lib::HasFlag(s, SS::Es_Bigwin) && !Lib::HasFlag(s, SS::Es_Pause) &&
               !Lib::HasFlag(s, SS::Es_BonusGame); // a bonus on screen takes no spin
    }

    const int kStage;
    bool loadingSource_ = false;
    int resultsClosed = 0;
    bool resultTapped = false;

    // What holds the bar, for a failure's message.
    std::string State() {
        StageSceneData* hub = Hub();
        if (!hub) return "no hub";
        const auto* eng = dynamic_cast<const Play::Engine_Std*>(hub->engine.get());
        engine::GameObject* spin = e.Find("SpinBar/Spin");
        const engine::Button* button = spin ? spin->GetComponent<engine::Button>() : nullptr;
        return "stage state " + std::to_string(static_cast<int>(hub->stageSceneState)) + ", next " +
               std::to_string(static_cast<int>(hub->nextState)) + ", queue " +
               std::to_string(eng ? eng->actionQueue.size() : 0) +
               (eng && !eng->actionQueue.empty()
                    ? " (" + std::to_string(static_cast<int>(eng->actionQueue.front())) + ")"
                    : "") +
               ", bar " + std::to_string(static_cast<int>(hub->spinbarState)) + ", button " +
               (button && button->interactable() && spin->activeInHierarchy() ? "on" : "off") + ", popup " +
               (Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup) ? "open" : "none") + ", reels " +
               std::to_string(static_cast<int>(hub->reelState)) + ", after " +
               std::to_string(static_cast<int>(hub->afterSpinState)) + Reels() + "\n" + Complaints();
    }

    // Which reels still move ("s" spinning, "r" rebounding).
    std::string Reels() {
        auto* rg = e.FindObjectOfType<Play::ReelGroup_Std>();
        if (!rg) return ", no reel group";
        std::string out = std::string(", group ") + (rg->isSpin ? "spinning" : "still") + ", reels";
        for (auto& r : rg->reelArray)
            out += r ? (std::string(" ") + (r->isSpin ? "s" : "-") + (r->isRebound ? "r" : "")) : " none";
        return out;
    }

    static std::string Ring(const Lib::testing::ErrorCapture& errors) {
        std::string out;
        const auto ring = errors.ring();
        for (std::size_t i = ring.size() > 60 ? ring.size() - 60 : 0; i < ring.size(); ++i) out += ring[i] + "\n";
        return out;
    }

    // Runs until the bar takes a tap again; false when it does not within the limit.
    bool WaitReady() {
        for (int f = 0; f < kSpinFrames; ++f) {
            if (ReadyToSpin()) return true;
            // The player closes a free-spin run's result once it shows, with one tap.
            engine::GameObject* result = e.Find("FreeSpinResult");
            const bool shown = result && result->activeInHierarchy();
            if (shown && !resultTapped) {
                e.input().TapObject("FreeSpinResult/Close");
                ++resultsClosed;
            }
            resultTapped = shown;
            PlayerStep();
            e.Step();
        }
        return false;
    }
};

} // namespace Tarvo::StageScene::testing
