#include "stage_v2/session/StageSession.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/records/UserStageData.h"
#include "core/scene/CoreComponents.h"
#include "core/store/GlobalData.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Clock.h"
#include "engine/object/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiComponents.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/Preferences.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {

// The loading screen's scene: the game's build puts it second (build index 1).
constexpr const char* kLoadingScene = "Loading";

engine::Result<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{"cannot read " + path.string()};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

StageSession::StageSession(StageSessionOptions options) : options_(std::move(options)) {}

StageSession::~StageSession() {
    engine_.reset();
    platform::Preferences::SetCurrent(nullptr);
}

engine::Result<void> StageSession::Enter() {
    const std::filesystem::path data(options_.dataDir);
    std::filesystem::create_directories(options_.homeDir);
    engine::Application::SetPersistentDataPath(options_.homeDir);
    platform::Preferences::SetCurrent(
        std::make_unique<platform::Preferences>((std::filesystem::path(options_.homeDir) / "prefs.db").string()));
    // Virtual time from a fixed day, so a seed replays the same session.
    engine::Clock::SetUtc(2026, 12, 27, 12, 0, 0);

    engine_ = std::make_unique<engine::Engine>();
    engine::RegisterPresentationComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    Lib::RegisterCoreComponents();
    RegisterStageV2Components();

    // The global store and the in-app server with the local game data copy.
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return engine::Error{"no global store"};
    gd->rnd = engine::SysRandom(options_.seed);
    gd->isFirst = true;
    gd->usr.uInfo.uid = 1;
    gd->usr.pf = 0; // a guest on this device
    auto gameData = ReadText(data / "game_data.json");
    if (!gameData) return engine::Error{gameData.error()};
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*gameData, nullptr, false);
    if (doc.is_discarded()) return engine::Error{"game_data.json does not parse"};
    auto* server = gd->gameObject()->AddComponent<Lib::LocalHandler>();
    gd->networkHandler = engine::Ref<Lib::INetworkHandler>(server);
    if (auto set = server->SetGameData(doc); !set) return engine::Error{"game data: " + set.error()};

    // The stage the player picked, in the room class picked, and its stage info document.
    const int sno = options_.stage;
    const auto info = gd->stageInfo.find(sno);
    if (info == gd->stageInfo.end()) return engine::Error{"the game data has no stage " + std::to_string(sno)};
    gd->selectSNo = sno;
    gd->selectRClass = options_.roomClass;
    gd->usr.uLoc.lastRClass = options_.roomClass;
    gd->selectedStage = info->second;
    if (!gd->userStageData.contains(sno))
        gd->userStageData[sno] = Lib::UserStageData::NewRecord(sno, gd->usr.uInfo.uid, info->second.sNextExp, 3, 4);
    auto stageInfo = ReadText(data / "stage_v2" / std::to_string(sno) / "info.json");
    if (!stageInfo) return engine::Error{stageInfo.error()};
    gd->stageStateString = *stageInfo;
    server->SetNewUStage(sno);

    // Every act on the bus, to report; the server hears them first.
    EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
        if (Lib::GlobalData* g = Lib::GlobalData::Instance()) acts_.push_back(g->actID);
    });
    EventBag::AddListening(EnumEvent::Ev_Spin, [this] { ++spinsStarted_; });
    const auto countEnd = [this] { ++cycleEnds_; };
    EventBag::AddListening(EnumEvent::EvUI_SpinEnd, countEnd);
    EventBag::AddListening(EnumEvent::EvCaUI_SpinEnd, countEnd);

    // The stage scene from its bundle.
    const std::string bundle = (data / "bundles" / ("stage_" + std::to_string(sno) + ".zip")).string();
    auto loaded = engine::Assets::Get().LoadBundle(bundle);
    if (!loaded) return engine::Error{loaded.error()};
    // The bundle's sprite sheets go into the atlas before its scene names them.
    const auto& stageBundle = *loaded;
    for (const std::string& path : stageBundle->AssetPaths()) {
        if (stageBundle->TypeOf(path) != engine::AssetType::Sprite) continue;
        const auto text = stageBundle->LoadText(path);
        if (!text) return engine::Error{bundle + ": " + path + " cannot be read"};
        if (auto added = engine::SpriteAtlas::Current().LoadJson(*text, bundle + ":" + path); !added)
            return engine::Error{added.error()};
    }
    // As in the game: the loading screen stands while the stage comes up behind it, and the stage
    // starts to play once the loading screen goes.
    auto& scenes = engine_->scenes();
    scenes.AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
        if (name != kLoadingScene) return std::nullopt;
        return engine::SceneText{R"({"objects": [{"name": "LoadingScreen"}]})", "built-in loading screen", 1};
    });
    if (auto loading = scenes.LoadSceneNow(kLoadingScene); !loading) return engine::Error{loading.error()};
    auto scene = scenes.LoadSceneNow("StageScene_" + std::to_string(sno), engine::LoadSceneMode::Additive);
    if (!scene) return engine::Error{scene.error()};
    // The hub comes up, then the start-up parts run their first frames.
    engine_->RunFrames(3);
    if (auto gone = scenes.UnloadSceneNow(kLoadingScene); !gone) return engine::Error{gone.error()};
    engine_->RunFrames(1);
    if (!Hub()) return engine::Error{"the stage scene has no stage hub"};
    return {};
}

StageSceneData* StageSession::Hub() const { return StageSceneData::Instance(); }

std::int64_t StageSession::Coins() const {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return gd ? gd->usr.uInfo.coin : 0;
}

std::string StageSession::SavedState() const {
    StageSceneData* hub = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!hub || !gd) return {};
    auto& rec = gd->userStageData[hub->gameId];
    const Lib::UserStageClass* part = rec.RoomClass(std::max(hub->stageClassLevel, 0));
    return part && part->sState ? *part->sState : std::string();
}

engine::Result<SpinReport> StageSession::RunCycle(int maxFrames, std::size_t actsBefore) {
    SpinReport report;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const int endsBefore = cycleEnds_;
    // The cycle ends once the spin was presented, its queue ran out, its coins were counted in and the
    // bar takes the next tap.
    while (cycleEnds_ == endsBefore || !CycleDone()) {
        if (report.frames >= maxFrames)
            return engine::Error{"the spin did not end within " + std::to_string(maxFrames) + " frames (" +
                                 CycleState() + ")"};
        engine_->Step();
        ++report.frames;
    }
    report.coins = Coins();
    report.win = gd ? gd->lastWin : 0;
    report.acts.assign(acts_.begin() + static_cast<std::ptrdiff_t>(actsBefore), acts_.end());
    if (StageSceneData* hub = Hub()) {
        report.window = hub->pLastResultSymbol;
    }
    report.savedState = SavedState();
    return report;
}

std::string StageSession::CycleState() const {
    StageSceneData* hub = Hub();
    if (!hub) return "no stage hub";
    const auto* engine = dynamic_cast<const Play::Engine_Std*>(hub->engine.get());
    const auto* coins = dynamic_cast<const Play::CoinAni_Std*>(hub->coinAni.get());
    return "presented " + std::string(cycleEnds_ > 0 ? "yes" : "no") + ", bar ready " + (ReadyToSpin() ? "yes" : "no") +
           ", state " + std::to_string(static_cast<int>(hub->enumStageState)) + ", actions queued " +
           std::to_string(engine ? engine->actionQueue.size() : 0) + ", coins counting " +
           (coins && coins->isPlaying ? "yes" : "no");
}

bool StageSession::CycleDone() const {
    StageSceneData* hub = Hub();
    if (!hub) return false;
    const auto* engine = dynamic_cast<const Play::Engine_Std*>(hub->engine.get());
    const auto* coins = dynamic_cast<const Play::CoinAni_Std*>(hub->coinAni.get());
    return ReadyToSpin() && (!engine || engine->actionQueue.empty()) && (!coins || !coins->isPlaying);
}

bool StageSession::ReadyToSpin() const {
    StageSceneData* hub = Hub();
    if (!hub) return false;
    auto* bar = dynamic_cast<SpinBar*>(hub->spinBar.get());
    engine::Button* button = bar ? bar->spinButton.get() : nullptr;
    using SS = EnumStageSceneState;
    const SS s = hub->enumStageState;
    return button && button->interactable() && button->gameObject()->activeInHierarchy() && hub->SpinbarActive() &&
           Lib::HasFlag(s, SS::Es_Play) && !Lib::HasFlag(s, SS::Es_Spin) && !Lib::HasFlag(s, SS::Es_Bigwin) &&
           !Lib::HasFlag(s, SS::Es_Pause);
}

engine::Result<SpinReport> StageSession::Spin(int maxFrames) {
    // A player taps once the bar takes a tap again.
    int waited = 0;
    while (!ReadyToSpin()) {
        if (++waited > maxFrames)
            return engine::Error{"the spin button did not come back within " + std::to_string(maxFrames) + " frames"};
        engine_->Step();
    }
    const int spinsBefore = spinsStarted_;
    const std::size_t actsBefore = acts_.size();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const auto stake = static_cast<std::int64_t>(gd ? gd->betMoney : 0);
    engine_->input().TapObject("SpinBar/Spin");
    engine_->Step();
    if (spinsStarted_ == spinsBefore) return engine::Error{"the tap on the spin button started no spin"};
    auto report = RunCycle(maxFrames, actsBefore);
    if (report) {
        report->stake = stake;
        report->frames += waited + 1;
    }
    return report;
}

engine::Result<std::vector<SpinReport>> StageSession::Auto(int spins, int maxFramesPerSpin) {
    std::vector<SpinReport> reports;
    StageSceneData* hub = Hub();
    auto* bar = hub ? dynamic_cast<SpinBar*>(hub->spinBar.get()) : nullptr;
    if (!bar) return engine::Error{"the stage has no spin bar"};
    while (static_cast<int>(reports.size()) < spins) {
        int waited = 0;
        while (!ReadyToSpin()) {
            if (++waited > maxFramesPerSpin) return engine::Error{"the bar did not come back for auto play"};
            engine_->Step();
        }
        // The smallest auto count that covers what is left, else the largest.
        const int left = spins - static_cast<int>(reports.size());
        std::size_t choice = 0;
        while (choice + 1 < bar->autoValue.size() && bar->autoValue[choice] < left) ++choice;
        engine_->input().TapObject("SpinBar/Auto");
        engine_->Step();
        engine_->input().TapObject("SpinBar/AutoItem" + std::to_string(choice));
        engine_->Step();
        if (!Lib::HasFlag(hub->enumStageState, EnumStageSceneState::Es_Auto))
            return engine::Error{"the auto menu did not start auto play"};
        // One report per spin: from its start to the next one's, or to the end of the last cycle.
        const Lib::GlobalData* gd = Lib::GlobalData::Instance();
        int frames = 0;
        while (spinsStarted_ == 0 || !Lib::HasFlag(hub->enumStageState, EnumStageSceneState::Es_Spin)) {
            if (++frames > maxFramesPerSpin) return engine::Error{"auto play started no spin"};
            engine_->Step();
        }
        int current = spinsStarted_;
        while (static_cast<int>(reports.size()) < spins) {
            SpinReport r;
            r.stake = static_cast<std::int64_t>(gd ? gd->betMoney : 0);
            const std::size_t actsBefore = acts_.size();
            const std::int64_t before = Coins() + r.stake; // the stake is paid as the spin starts
            const int endsBefore = cycleEnds_;
            while (spinsStarted_ == current && !(cycleEnds_ > endsBefore && CycleDone())) {
                if (++r.frames > maxFramesPerSpin) return engine::Error{"an auto spin did not end: " + CycleState()};
                engine_->Step();
            }
            const bool next = spinsStarted_ != current;
            r.coins = Coins() + (next ? r.stake : 0); // the next spin's stake is already paid
            r.win = r.coins - before + r.stake;
            r.acts.assign(acts_.begin() + static_cast<std::ptrdiff_t>(actsBefore), acts_.end());
            r.window = hub->pLastResultSymbol;
            r.savedState = SavedState();
            reports.push_back(std::move(r));
            if (!next) break; // this auto run is over
            current = spinsStarted_;
        }
    }
    return reports;
}

} // namespace Tarvo::StageScene_v2
