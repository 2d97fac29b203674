#include "app/harness/StageSession.h"

#include "app/harness/ArcheryPlay.h"
#include "app/harness/PlotPlay.h"
#include "app/harness/StageView.h"
#include "app/harness/TankPlay.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/CoreComponents.h"
#include "core/base/FlagWord.h"
#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/StageInfoFile.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiComponents.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/services/MainThreadPump.h"
#include "platform/storage/Preferences.h"
#include "shared_ui/SharedUiComponents.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/bonus/BonusGame.h"
#include "stage_kernel/bonus/GameLevel.h"
#include "stage_kernel/bonus/SelectObject.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage1800/Plot1800.h"
#include "title_lobby/TitleLobbyComponents.h"
#include "top_bar/TopBarComponents.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {

// Request codes follow the wall clock in a session that checks them so: the game's own clock is virtual.
std::int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The loading screen's scene, by the game's own name (the game's build puts it second, build index 1):
// parts that outlive it, as the multi bonus's screen does, know it by that name.
constexpr const char* kLoadingScene = Lib::GlobalData::stageLoad;
// How many times a spin's frame budget a bonus game after it may take.
constexpr int kBonusFrameFactor = 20;

engine::Result<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{"cannot read " + path.string()};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The error lines logged while it lives (from any thread).
class ErrorLines {
public:
    ErrorLines()
        : state_(std::make_shared<State>()),
          id_(engine::Log::AddHook([state = state_](const std::string& text, const std::string&, engine::LogType type) {
              if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
              const std::lock_guard lock(state->mutex);
              state->lines.push_back(text);
          })) {}
    ~ErrorLines() { engine::Log::RemoveHook(id_); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    // The first line that starts with `head`; empty when none does.
    [[nodiscard]] std::string First(std::string_view head) const {
        const std::lock_guard lock(state_->mutex);
        for (const std::string& line : state_->lines)
            if (line.starts_with(head)) return line;
        return {};
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> state_;
    engine::Log::HookId id_;
};

// The whole second after the home's newest player record was stamped (its version: the local day and
// second), 0 without one. The virtual time of a run runs ahead of the wall clock, and the next run's clock
// starts no earlier, so record versions keep their order from run to run.
std::int64_t AfterLastRecord(std::int64_t nowMs) {
    std::int64_t ver = 0;
    for (int pf : {0, 2})
        if (const auto kept = Lib::User::Load(pf)) ver = std::max(ver, kept->ver);
    if (ver <= 0) return 0;
    const std::int64_t day = ver / 100000, second = ver % 100000;
    engine::DateTime civil;
    civil.year = static_cast<int>(day / 10000);
    civil.month = static_cast<int>(day / 100 % 100);
    civil.day = static_cast<int>(day % 100);
    civil.hour = static_cast<int>(second / 3600);
    civil.minute = static_cast<int>(second / 60 % 60);
    civil.second = static_cast<int>(second % 60);
    if (civil.month < 1 || civil.month > 12 || civil.day < 1 || civil.hour > 23) return 0;
    return engine::Clock::ToUnixMs(civil, engine::Clock::LocalOffsetMinutes(nowMs)) + 1000;
}

} // namespace

StageSession::StageSession(StageSessionOptions options)
    : options_(std::move(options)), tank_(std::make_unique<TankPlayer>(options_.seed)) {
    // A stage of engine version 1 keeps its stage data apart from version 2's.
    v1_ = Lib::IsStageV1(options_.dataDir, options_.stage);
}

StageSession::~StageSession() {
    if (options_.wallCodeClock) Lib::UtilTime::SetCodeClock(nullptr);
    engine_.reset();
    platform::Preferences::SetCurrent(nullptr);
}

engine::Result<void> StageSession::LoadBundleSprites(const engine::AssetBundle& bundle, const std::string& name) {
    for (const std::string& path : bundle.AssetPaths()) {
        if (bundle.TypeOf(path) != engine::AssetType::Sprite) continue;
        const auto text = bundle.LoadText(path);
        if (!text) return engine::Error{name + ": " + path + " cannot be read"};
        if (auto added = engine::SpriteAtlas::Current().LoadJson(*text, name + ":" + path); !added)
            return engine::Error{added.error()};
    }
    return {};
}

engine::Result<void> StageSession::OpenServerAndStage(Lib::GlobalData& gd, const std::filesystem::path& data, int sno,
                                                      int roomClass, const std::optional<std::string>& savedState) {
    auto gameData = ReadText(data / "game_data.json");
    if (!gameData) return engine::Error{gameData.error()};
    nlohmann::ordered_json doc = Lib::JsonText::ParseOrDiscarded(*gameData);
    if (doc.is_discarded()) return engine::Error{"game_data.json does not parse"};
    auto* server = gd.gameObject()->AddComponent<Lib::LocalHandler>();
    gd.networkHandler = engine::Ref<Lib::INetworkHandler>(server);
    if (auto set = server->SetGameData(doc); !set) return engine::Error{"game data: " + set.error()};

    // The stage the player picked, in the room class picked, and its stage info document.
    const auto info = gd.stageInfo.find(sno);
    if (info == gd.stageInfo.end()) return engine::Error{"the game data has no stage " + std::to_string(sno)};
    gd.selectSNo = sno;
    gd.selectRClass = roomClass;
    gd.usr.uLoc.lastRClass = roomClass;
    gd.selectedStage = info->second;
    if (!gd.userStageData.contains(sno))
        gd.userStageData[sno] = Lib::UserStageData::NewRecord(sno, gd.usr.uInfo.uid, info->second.sNextExp, 3, 4);
    auto stageInfo = Lib::ReadStageInfo(Lib::StageDataDir(data, sno), roomClass);
    if (!stageInfo) return engine::Error{stageInfo.error()};
    gd.stageStateString = *stageInfo;
    if (savedState) {
        auto& record = gd.userStageData[sno];
        const auto rc = static_cast<std::size_t>(std::max(roomClass, 0));
        if (record.rClass.size() <= rc) record.rClass.resize(rc + 1);
        if (!record.rClass[rc]) record.rClass[rc].emplace();
        record.rClass[rc]->sState = *savedState;
    }
    // The in-app server takes its copy of the stage record from here.
    server->SetNewUStage(sno);
    return {};
}

engine::Result<void> StageSession::Prepare() {
    std::error_code made;
    std::filesystem::create_directories(options_.homeDir, made);
    if (made) return engine::Error{"cannot create the home folder " + options_.homeDir + ": " + made.message()};
    engine::Application::SetPersistentDataPath(options_.homeDir);
    const std::filesystem::path prefsPath = std::filesystem::path(options_.homeDir) / "prefs.db";
    if (options_.newPlayer) {
        // A new player: nothing kept of the one before (records, download list, the device's identity
        // that the game web server knows the guest by).
        for (const std::filesystem::path& kept : {prefsPath, std::filesystem::path(options_.homeDir) / "device_id"}) {
            std::error_code gone;
            std::filesystem::remove(kept, gone);
            if (gone) return engine::Error{"cannot remove " + kept.string() + ": " + gone.message()};
        }
    }
    platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(prefsPath.string()));
    // The clock starts at the given time or the real one, and moves with the frames from there: dates the
    // game keeps agree with the virtual time that passes. The real time starts on its whole second, so the
    // generator's forcing source (seeded from the clock's millisecond) repeats with the seed.
    const auto realNow = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::int64_t realMs = std::chrono::duration_cast<std::chrono::milliseconds>(realNow).count();
    engine::Clock::SetUtcMs(options_.clockUtcMs.value_or(std::max(realMs, AfterLastRecord(realMs))));

    engine_ = std::make_unique<engine::Engine>();
    if (options_.replaySeed) Lib::SetSeedSource(*engine_, options_.seed);
    if (options_.wallCodeClock) Lib::UtilTime::SetCodeClock(WallSeconds);
    engine::RegisterEngineComponents();
    Lib::RegisterCoreComponents();
    Lib::RegisterSharedUiComponents();
    Lib::AddSharedUiShaders(*engine_);
    RegisterStageV2Components();
    StageScene::RegisterStageV1Components();
    Lib::RegisterTopBarComponents();
    Lib::RegisterTitleLobbyComponents();

    // The global store and the player.
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return engine::Error{"no global store"};
    // The store and the event bus live for the whole run, whatever scene is loaded.
    engine_->DontDestroyOnLoad(gd->gameObject());
    if (EventBag* bag = EventBag::Instance()) engine_->DontDestroyOnLoad(bag->gameObject());
    gd->rnd = engine::SysRandom(options_.seed);
    gd->isFirst = true;
    if (options_.returning) {
        platform::Preferences& prefs = platform::Preferences::Current();
        // The player is kept under the login platform: the lobby's way signs in with the game's own
        // account; the stage-only way plays that same player of the home, else the Facebook guest it
        // always was.
        std::optional<Lib::User> saved = Lib::User::Load(2, prefs);
        if (!saved && !options_.viaLobby) saved = Lib::User::Load(0, prefs);
        if (saved) {
            gd->usr = std::move(*saved);
            gd->isFirst = false;
        }
        gd->RestoreFromPreferences(prefs);
    }
    return {};
}

void StageSession::NotePaid(std::string what, std::int64_t coins) {
    if (coins == 0) return;
    SpinReport* r = Open();
    if (!r) {
        if (!idle_) idle_.emplace();
        r = &*idle_;
    }
    r->paid.push_back(CoinsPaid{std::move(what), coins});
}

void StageSession::NoteWheelStep(int ty, std::int64_t coins, std::int64_t settled) {
    if (ty == 1) {
        // The prize state the player last saw names the step: a coin prize hands on to its retrigger game.
        static constexpr const char* kPrizes[] = {"prize",      "prize",        "Princess game", "Armory game",
                                                  "free spins", "jackpot game", "wheel coins",   "prize"};
        const int state = bonusSeen_ ? bonusSeen_->multiState : -1;
        const char* what = state >= 0 && state < static_cast<int>(std::size(kPrizes)) ? kPrizes[state] : "prize";
        if (coins != 0) wheelPrizes_.push_back(CoinsPaid{std::string("multi bonus ") + what, coins});
        return;
    }
    // The end: the steps' coins and the lost retrigger game's coin are paid together.
    std::int64_t told = coins;
    for (CoinsPaid& p : std::exchange(wheelPrizes_, {})) {
        told += p.coins;
        NotePaid(std::move(p.what), p.coins);
    }
    NotePaid("multi bonus last coin", coins);
    if (std::exchange(wheelCarried_, false))
        NotePaid("multi bonus prizes won before the stage came up", settled - told);
}

void StageSession::HearTheBus() {
    const auto server = [] {
        const Lib::GlobalData* g = Lib::GlobalData::Instance();
        return g ? dynamic_cast<const Lib::LocalHandler*>(g->networkHandler.get()) : nullptr;
    };
    if (const Lib::LocalHandler* s = server()) serverCoins_ = s->usr.uInfo.coin;
    // Every act on the bus, to report; the server hears them first.
    EventBag::AddListening(EnumEvent::EvNet_Send, [this, server] {
        Lib::GlobalData* g = Lib::GlobalData::Instance();
        if (!g) return;
        acts_.push_back(g->actID);
        ++actCounts_[g->actID];
        // Only the acts change the server's copy of the coins: the change is what this act settled.
        const Lib::LocalHandler* s = server();
        const std::int64_t settled = s ? s->usr.uInfo.coin - serverCoins_ : 0;
        if (s) serverCoins_ = s->usr.uInfo.coin;
        // A plot's own coin award, credited on the device as the server settles it (the tank's count-up is
        // read from the tank).
        const bool tank = g->actID == Lib::kActPlotCoin && g->ty == 1500;
        const StageView* hub = View();
        // The multi bonus credits each prize on the device as it tells the socket server of it.
        if (g->actID == Lib::kSockActCollectWin || g->actID == Lib::kSockActCollectWinFlag)
            NotePaid("multi bonus prize", g->collectWinMoney);
        // Engine version 1's multi bonus tells each prize with its step act and pays them at its end.
        if (v1_ && g->actID == Lib::kActBonusWheel && (g->ty == 1 || g->ty == 2))
            NoteWheelStep(g->ty, g->lastWin, settled);
        if (g->actID == Lib::kActPlotCoin && hub && hub->GameId() == 200) rewardToCredit_ = settled;
        else if ((g->actID == Lib::kActPlotCoin && !tank) || g->actID == Lib::kActPlotCollect)
            NotePaid("plot reward (act " + std::to_string(g->actID) + ")", settled);
        SpinReport* r = Open();
        // What a pick bonus's coin acts settled is what it paid, a big bonus after its first game too.
        const SpinReport* holder = r ? r : (idle_ ? &*idle_ : nullptr);
        if ((g->actID == Lib::kActBonusCoin || g->actID == Lib::kActBigBonusEnd) &&
            (bonusSeen_ || (holder && holder->bonus)))
            bonusSettled_ += settled;
        if (!r) {
            // What a game between spins sends goes with the next spin, with the game.
            if (!idle_) idle_.emplace();
            idle_->acts.push_back(g->actID);
            if (tank) idle_->plotPaid += TankPayout(*engine_);
            return;
        }
        // The tank's payout: its count-up credited it on the device as it asks the server to follow.
        if (tank) r->plotPaid += TankPayout(*engine_);
        r->acts.push_back(g->actID);
        // A plot's own pick game (no bonus game of the framework) pays its money with the game's coin act.
        if (g->actID == Lib::kActBonusCoin && !r->bonus && !bonusSeen_) {
            NotePaid("pick game (act " + std::to_string(g->actID) + ")", settled);
            plotGamePaid_ = true;
        }
        if ((g->actID == Lib::kActBonusSelect || g->actID == Lib::kActBigBonusSelect) && !winBeforeBonus_)
            winBeforeBonus_ = g->lastWin;
        if (g->actID == Lib::kActFreeSpinTotal) {
            // The run's end: its total is settled now; the result texts are read as the spin closes.
            r->fsEnd.emplace();
            r->fsEnd->total = g->changeCoin;
            if (hub) r->fsEnd->spins = hub->FsMax();
            if (hub && hub->RunPaidAsTotal()) NotePaid("the free-spin run's total", g->changeCoin);
        }
    });
    // A game's spin has paid its own win when the game begins; the big bonus's money may have been
    // fixed spins earlier, at a collection's end, and a plot's own money is asked for with no act.
    EventBag::AddListening(EnumEvent::Ev_StartBonus, [this] {
        const Lib::GlobalData* g = Lib::GlobalData::Instance();
        // After the plot's own pick game the last win is that game's money, noted apart.
        if (g && Open() && !plotGamePaid_) winBeforeBonus_ = g->lastWin;
    });
    EventBag::AddListening(EnumEvent::Ev_Spin, [this] { OnSpinStart(); });
    // Stage 200's consolation money reaches the coins as its coin animation ends, often in the next spin.
    EventBag::AddListening(EnumEvent::EvTop_CoinChange, [this] {
        const Lib::GlobalData* g = Lib::GlobalData::Instance();
        if (!g || !rewardToCredit_ || static_cast<float>(*rewardToCredit_) != g->evTop_CoinChange) return;
        NotePaid("plot reward (act " + std::to_string(Lib::kActPlotCoin) + ")", *std::exchange(rewardToCredit_, {}));
    });
    // The level-up popup's reward, which the count-up credits as the popup opens.
    EventBag::AddListening(EnumEvent::EvPop_LevelUp, [this] {
        const Lib::GlobalData* g = Lib::GlobalData::Instance();
        if (g && g->enumSceneState != Lib::EnumSceneState::Es_LoadingScene)
            NotePaid("level up to " + std::to_string(g->usr.uInfo.lev) + ": reward", g->usr.reward);
    });
    // What the player is told between spins belongs to the spin that brought it.
    EventBag::AddListening(EnumEvent::EvPlay_ChangeFS, [this] {
        const StageView* hub = View();
        if (SpinReport* r = Open(); r && hub && r->kind != SpinReport::Kind::Free) r->fsWon = hub->FsMax();
    });
    EventBag::AddListening(EnumEvent::EvPlay_Retrigger, [this] {
        if (SpinReport* r = Open(); r && View()) r->fsAdded = View()->ScatterPayCurrent();
    });
    EventBag::AddListening(EnumEvent::EvNgRs_PlayRespinSt, [this] {
        if (SpinReport* r = Open()) r->respinNext = true;
    });
    const auto countEnd = [this] { ++cycleEnds_; };
    EventBag::AddListening(EnumEvent::EvUI_SpinEnd, countEnd);
    EventBag::AddListening(EnumEvent::EvCaUI_SpinEnd, countEnd);
    // A run paid as one total presents its spins by its result, not spin by spin: its end is the last
    // spin's.
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, [this] {
        if (const StageView* hub = View(); hub && hub->RunPaidAsTotal()) ++cycleEnds_;
    });
}

engine::Result<void> StageSession::Enter() {
    if (auto prepared = Prepare(); !prepared) return prepared;
    if (options_.viaLobby) return EnterThroughLobby();
    // The services (the store among them) answer on the main thread's queue, pumped each frame here too.
    platform::MainThreadPump::Install();
    const std::filesystem::path data(options_.dataDir);
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (gd->isFirst) {
        gd->usr.uInfo.uid = 1;
        gd->usr.pf = 0; // a guest on this device
    }
    const int sno = options_.stage;
    if (auto opened = OpenServerAndStage(*gd, data, sno, options_.roomClass, options_.savedState); !opened)
        return engine::Error{opened.error()};
    HearTheBus();

    // A stage that cannot start sends the player back to the lobby, with the error it logged.
    auto sentBack = std::make_shared<bool>(false);
    EventBag::AddListening(EnumEvent::EvPop_ErrorLobby, [sentBack] { *sentBack = true; });
    const ErrorLines errors;
    // The stage scene from its bundle.
    const std::string bundle = (data / "bundles" / ("stage_" + std::to_string(sno) + ".zip")).string();
    auto loaded = engine::Assets::Get().LoadBundle(bundle);
    if (!loaded) return engine::Error{loaded.error()};
    if (auto sprites = LoadBundleSprites(**loaded, bundle); !sprites) return sprites;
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
    if (*sentBack) {
        const std::string why = errors.First("stage info");
        if (!why.empty()) {
            const std::filesystem::path infoPath = Lib::StageDataDir(data, sno) / "info.json";
            return engine::Error{infoPath.string() + ": " + why};
        }
        return engine::Error{"stage " + std::to_string(sno) + " went back to the lobby: " + errors.First("")};
    }
    if (!View()) return engine::Error{"the stage scene has no stage hub"};
    if (const auto stopped = View()->StartError())
        return engine::Error{"stage " + std::to_string(sno) + " did not start: " + *stopped};
    enteredCoins_ = Coins();
    return {};
}

StageSceneData* StageSession::Hub() const {
    if (v1_) return nullptr;
    // The stage-only way opens its stage before anything asks.
    if (!options_.viaLobby) return StageSceneData::Instance();
    // Found, never made: asking while no stage is up must not put an empty hub into the scene.
    if (StageSceneData* kept = hub_.get()) return kept;
    StageSceneData* found = engine_ ? engine_->FindObjectOfType<StageSceneData>() : nullptr;
    hub_ = found;
    return found;
}

StageScene::StageSceneData* StageSession::HubV1() const {
    if (!v1_) return nullptr;
    // Found, never made, the stage-only way too: a hub made empty would take the stage's place.
    if (StageScene::StageSceneData* kept = hubV1_.get()) return kept;
    StageScene::StageSceneData* found = engine_ ? engine_->FindObjectOfType<StageScene::StageSceneData>() : nullptr;
    hubV1_ = found;
    return found;
}

StageView* StageSession::View() const {
    const void* hub = nullptr;
    if (v1_) {
        if (StageScene::StageSceneData* h = HubV1()) {
            hub = h;
            if (!view_ || view_->Hub() != hub) view_ = MakeStageView(*h);
        }
    } else if (StageSceneData* h = Hub()) {
        hub = h;
        if (!view_ || view_->Hub() != hub) view_ = MakeStageView(*h);
    }
    if (!hub) view_.reset();
    return view_.get();
}

std::int64_t StageSession::Coins() const {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return gd ? gd->usr.uInfo.coin : 0;
}

std::string StageSession::SavedState() const {
    const StageView* hub = View();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!hub || !gd) return {};
    auto& rec = gd->userStageData[hub->GameId()];
    const Lib::UserStageClass* part = rec.RoomClass(std::max(hub->RoomClass(), 0));
    return part && part->sState ? *part->sState : std::string();
}

SpinReport* StageSession::Open() {
    if (pending_.empty() || pending_.back().closed) return nullptr;
    return &pending_.back().report;
}

void StageSession::OnSpinStart() {
    ++spinsStarted_;
    const StageView* hub = View();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!hub || !gd) return;
    // The bar has taken the stake and raises the start before the engine takes the next state.
    using SS = EnumStageSceneState;
    SpinReport r;
    const StageKernel::StageCore& core = hub->Core();
    // The engine refuses a spin asked for while one runs or out of play (a bar that asks twice for the
    // same free spin): no spin starts.
    if (Lib::HasFlag(core.stageState, SS::Es_Spin) || !Lib::HasFlag(core.stageState, SS::Es_Play)) return;
    if (Lib::HasFlag(core.stageState, SS::Es_FS)) r.kind = SpinReport::Kind::Free;
    else if (Lib::HasFlag(core.nextState, SS::Es_Respin)) r.kind = SpinReport::Kind::Respin;
    r.stake = r.kind == SpinReport::Kind::Normal ? Lib::UtilNumber::TruncToLong(gd->betMoney) : 0;
    r.fsLeft = hub->FsLeft();
    r.winHeld = r.kind == SpinReport::Kind::Free && hub->RunPaidAsTotal();
    r.fsMax = hub->FsMax();
    r.tapped = tapping_;
    // The spin before ends here; its coins are the ones before this spin's stake.
    if (!pending_.empty() && !pending_.back().closed) Close(pending_.back(), Coins() + r.stake);
    std::int64_t carried = 0;
    if (idle_ && idle_->bonus) {
        if (idle_->bonus->steps.empty() && bonusSettled_ > idle_->bonus->total) idle_->bonus->total = bonusSettled_;
        bonusSettled_ = 0;
        carried = idle_->bonus->steps.empty() ? idle_->bonus->total : 0;
        r.bonus = std::move(idle_->bonus);
        r.acts = std::move(idle_->acts);
    }
    if (idle_) {
        r.plotPaid += idle_->plotPaid;
        r.paid = std::move(idle_->paid);
    }
    idle_.reset();
    pending_.push_back(Pending{std::move(r), false, cycleEnds_, carried});
}

void StageSession::Close(Pending& p, std::int64_t coins) {
    SpinReport& r = p.report;
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    r.coins = coins;
    r.win = gd ? gd->lastWin : 0;
    // A game's money overwrites the last win: the spin's own is the engine's pay of it. A big bonus may
    // start before the spin's reels stop, while the last win still shows an earlier game's money.
    const StageView* hub = View();
    const bool play = hub && hub->HasCycle();
    if (winBeforeBonus_ && play) winBeforeBonus_ = hub->SpinMoney();
    if (r.bonus && r.bonus->steps.empty() && bonusSettled_ > r.bonus->total) r.bonus->total = bonusSettled_;
    bonusSettled_ = 0;
    // The multi bonus pays each prize as it is won and presents their total at its end.
    if (r.bonus && !r.bonus->steps.empty() && play) r.win = hub->SpinMoney();
    else if (r.bonus && winBeforeBonus_) r.win = *winBeforeBonus_ + r.bonus->total;
    else if (plotGamePaid_ && winBeforeBonus_) r.win = *winBeforeBonus_;
    winBeforeBonus_.reset();
    plotGamePaid_ = false;
    r.win += p.carriedBonus;
    if (hub) {
        if (r.window.empty()) r.window.swap(spareWindow_);
        r.window = hub->Core().pLastResultSymbol;
        r.scatterId = hub->ScatterId();
        if (r.fsEnd && play) {
            auto texts = hub->FreeSpinResultTexts();
            r.fsEnd->amountText = std::move(texts[0]);
            r.fsEnd->moneyText = std::move(texts[1]);
            r.fsEnd->formulaText = std::move(texts[2]);
        }
    }
    r.savedState = SavedState();
    r.saveFailure = platform::Preferences::Current().SaveFailure();
    r.plot = PlotLine(*engine_);
    p.closed = true;
}

engine::Result<SpinReport> StageSession::Follow(int maxFrames, bool stopAuto) {
    // The spin ends when the next one starts, or once it was presented, its queue ran out, its coins were
    // counted in and the bar takes the next tap.
    Pending& p = pending_.front();
    while (!p.closed) {
        if (pending_.size() == 1 && cycleEnds_ > p.endsAtStart && CycleDone()) {
            Close(p, Coins());
            break;
        }
        // A bonus game after the spin plays at a player's pace: a multi bonus of several wheel spins
        // takes minutes, so it has a longer leash.
        const int limit = bonusSeen_ || p.report.bonus ? maxFrames * kBonusFrameFactor : maxFrames;
        if (p.report.frames >= limit)
            return engine::Error{"the spin did not end within " + std::to_string(limit) + " frames (" + CycleState() +
                                 ")"};
        if (stopAuto) StopAutoPlay();
        NoteRunResult();
        if (tank_) tank_->Look(*engine_);
        PlayBonus(pending_.back().report);
        engine_->Step();
        ++p.report.frames;
    }
    SpinReport r = std::move(p.report);
    pending_.pop_front();
    return r;
}

void StageSession::NoteRunResult() {
    SpinReport* r = Open();
    const StageView* hub = View();
    if (!r || r->fsEnd || r->kind != SpinReport::Kind::Free || !hub) return;
    if (const auto total = hub->RunResultShown()) {
        r->fsEnd.emplace();
        r->fsEnd->total = *total;
        r->fsEnd->spins = hub->FsMax();
    }
}

bool StageSession::TapFreeSpinChoice() {
    using SS = EnumStageSceneState;
    const StageView* hub = View();
    const int choices = hub ? hub->FreeSpinChoices() : 0;
    if (choices == 0) return false;
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd || Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) return false;
    const SS state = hub->Core().stageState;
    if (!Lib::HasFlag(state, SS::Es_FS) || Lib::HasFlag(state, SS::Es_Spin) || hub->FsMax() != 0) return false;
    const engine::GameObject* look = hub->FreeSpinLook();
    if (!look || !look->activeInHierarchy()) return false;
    if (!choiceRnd_) choiceRnd_.emplace(options_.seed ^ 0x5bd1e995);
    const int option = choiceRnd_->Next(choices);
    engine_->input().TapObject(look->name() + "/Choice/Option" + std::to_string(option));
    return true;
}

void StageSession::PlayBonus(SpinReport& r) {
    using StageKernel::PickBonus::BonusGame;
    if (TapFreeSpinChoice()) return;
    const StageView* hub = View();
    // The stage's bonus symbol part names the bonus game's root (inactive until the game starts).
    engine::GameObject* root = hub ? hub->BonusRoot() : nullptr;
    // A plot stage's pick game is the one its plot row started.
    if (!root || !root->activeInHierarchy()) root = ActivePlotGame(*engine_);
    if (!hub || !root || !root->activeInHierarchy()) {
        bonusSeen_.reset();
        return;
    }
    const std::optional<MultiBonusView> multi = hub->MultiOn(*root);
    BonusGame* game = hub->PickGameOn(*root);
    if (!multi && !game) return;
    const bool fresh = !bonusSeen_;
    if (!bonusSeen_) {
        bonusSeen_.emplace();
        r.bonus.emplace();
        // A multi bonus played before any spin is one the stage came back in.
        if (multi && v1_ && spinsStarted_ == 0) {
            wheelCarried_ = true;
            wheelPrizes_.clear();
        }
    }
    BonusSeen& seen = *bonusSeen_;
    // The game takes its leave for a while after its result closed: nothing more to play or note.
    if (seen.closing) return;
    if (!r.bonus) r.bonus.emplace();
    if (Play::Plot1800* archery = ArcheryTaps::PlotOf(*engine_, root)) {
        // The spin paid its own win before the game, the game's total is paid as it closes; a game
        // between spins (one restored) is carried into the next spin instead.
        if (const Lib::GlobalData* g = Lib::GlobalData::Instance(); g && Open() && !winBeforeBonus_)
            winBeforeBonus_ = g->lastWin;
        if (!archery_) archery_ = std::make_unique<ArcheryTaps>(options_.seed);
        if (archery_->Step(*engine_, *archery, *r.bonus, fresh)) seen.closing = true;
        return;
    }
    if (!multi) {
        if (PlayPicks(r, *game, root->name(), true)) {
            // A game that keeps its winnings from game to game pays them only with its gauge full.
            const bool pays = !game->getTotalMoney || game->gaugeLevel >= game->gaugeMax;
            r.bonus->total = pays ? game->totalMoney : 0;
            seen.closing = true;
        }
        return;
    }
    // The multi bonus: each wheel stop, each prize game's picks, the retrigger game, then the total.
    if (multi->state != seen.multiState) {
        static constexpr const char* kStates[] = {"none",       "wheel",   "Princess game",  "Armory game",
                                                  "free spins", "jackpot", "retrigger game", "result"};
        const auto state = static_cast<std::size_t>(multi->state);
        if (state < std::size(kStates)) r.bonus->steps.push_back(kStates[state]);
        seen.multiState = multi->state;
    }
    r.bonus->paidAtEnd = v1_;
    if (engine::GameObject* total = multi->totalResult; total && total->activeInHierarchy()) {
        r.bonus->total = multi->total;
        seen.closing = true;
        engine_->input().TapObject(root->name() + "/" + total->name() + "/Close");
        return;
    }
    if (Lib::Wheel2* wheel = multi->wheel;
        wheel && wheel->spin && wheel->gameObject()->activeInHierarchy() && multi->wheelTurn) {
        wheel->OnMouseUpAsButton();
        return;
    }
    // The free spins' total of the bonus, read and closed as a player does.
    if (const engine::GameObject* close = multi->toClose) {
        std::string path = close->name();
        for (const engine::GameObject* up = close->parent(); up; up = up->parent()) path = up->name() + "/" + path;
        engine_->input().TapObject(path);
        return;
    }
    for (BonusGame* g : multi->games)
        if (g && g->gameObject()->activeInHierarchy() && g->enabled()) {
            (void)PlayPicks(r, *g, root->name() + "/" + g->gameObject()->name(), false);
            return;
        }
}

void StageSession::PlayIdleBonus() {
    if (tank_) tank_->Look(*engine_);
    if (!pending_.empty()) return;
    if (!idle_) idle_.emplace();
    PlayBonus(*idle_);
}

bool StageSession::PlayPicks(SpinReport& r, StageKernel::PickBonus::BonusGame& game, const std::string& path,
                             bool last) {
    using StageKernel::PickBonus::GameLevel;
    BonusSeen& seen = *bonusSeen_;
    const StageView* hub = View();
    if (seen.game != &game) {
        seen.game = &game;
        seen.level = -1;
        seen.levelObject = nullptr;
        seen.levelStart = game.totalMoney;
        seen.tapped.clear();
    }
    const auto readTaps = [&](const GameLevel* l) {
        BonusPlay::Level out;
        if (l)
            for (int i : seen.tapped) {
                const StageKernel::PickBonus::SelectObject* o = l->Object(i);
                const engine::Text* t = o ? o->rewardText.get() : nullptr;
                out.reveals.push_back(t ? t->text() : std::string());
            }
        out.result = game.totalMoney - seen.levelStart;
        if (!seen.tapped.empty()) r.bonus->levels.push_back(std::move(out));
        seen.tapped.clear();
        seen.levelStart = game.totalMoney;
    };
    // The result shows (a big bonus has its own): the last level is done; the player reads the total and
    // closes it.
    engine::GameObject* result = game.resultPopup.get();
    if (engine::GameObject* big = hub ? hub->BigResult(game) : nullptr; big && big->activeInHierarchy()) result = big;
    if (result && result->activeInHierarchy()) {
        if (seen.level >= 0) readTaps(seen.levelObject);
        seen.level = -1;
        seen.levelObject = nullptr;
        seen.game = nullptr;
        engine_->input().TapObject(path + "/" + result->name() + "/Close");
        return last;
    }
    const PickLevel inPlay = hub ? hub->LevelInPlay(game) : PickLevel{game.currentLevel, nullptr};
    const int k = inPlay.key;
    if (k != seen.level) {
        if (seen.level >= 0) readTaps(seen.levelObject);
        seen.level = k;
        seen.levelObject = inPlay.level;
    }
    GameLevel* level = inPlay.level;
    if (k < 0 || !level) return false;
    if (!level->gameObject()->activeInHierarchy() || level->isPlaying) return false;
    if (!hub || !hub->PicksEnabled()) return false;
    if (level->currentCount >= level->currentMaxCount) {
        // A retrigger game hands back without a result: its one pick is its level.
        if (!game.resultPopup && !seen.tapped.empty()) readTaps(level);
        return false;
    }
    for (int i = 0; i < level->ObjectCount(); ++i) {
        const StageKernel::PickBonus::SelectObject* o = level->Object(i);
        // A hidden object is out of the player's reach.
        if (!o || !o->gameObject()->activeInHierarchy() || o->nth != -1 || o->selected) continue;
        // A level counts from its first tap: a game that keeps its winnings shows the last game's total
        // until it starts.
        if (seen.tapped.empty()) seen.levelStart = game.totalMoney;
        seen.tapped.push_back(i);
        engine_->input().TapObject(path + "/" + level->gameObject()->name() + "/" + o->gameObject()->name());
        return false;
    }
    return false;
}

std::string StageSession::CycleState() const {
    const StageView* hub = View();
    if (!hub) return "no stage hub";
    return "presented " + std::string(cycleEnds_ > 0 ? "yes" : "no") + ", bar ready " + (ReadyToSpin() ? "yes" : "no") +
           ", state " + std::to_string(static_cast<int>(hub->Core().stageState)) + ", actions queued " +
           std::to_string(hub->QueuedActions()) + ", coins counting " + (hub->CoinsCounting() ? "yes" : "no") +
           ", hits " + std::to_string(hub->HitState()) + ", bar " + std::to_string(hub->SpinbarState()) + ", button " +
           ButtonState();
}

std::string StageSession::ButtonState() const {
    const StageView* hub = View();
    engine::Button* button = hub ? hub->SpinButton() : nullptr;
    if (!button) return "none";
    return std::string(button->gameObject()->activeInHierarchy() ? "shown" : "hidden") +
           (button->interactable() ? " on" : " off");
}

bool StageSession::CycleDone() const {
    const StageView* hub = View();
    if (!hub) return false;
    return ReadyToSpin() && hub->QueuedActions() == 0 && !hub->CoinsCounting();
}

bool StageSession::ReadyToSpin() const {
    const StageView* hub = View();
    if (!hub) return false;
    engine::Button* button = hub->SpinButton();
    using SS = EnumStageSceneState;
    const SS s = hub->Core().stageState;
    // A player taps nothing under an open popup.
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd || Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) return false;
    // A bonus game runs until the engine hears its end, and the engine's queue then still holds the
    // cycle's end for a moment: no tap starts a spin before both are through.
    if (hub->QueuedActions() != 0) return false;
    if (Lib::HasFlag(s, EnumStageSceneState::Es_BonusGame)) return false;
    return button && button->interactable() && button->gameObject()->activeInHierarchy() && hub->SpinbarActive() &&
           Lib::HasFlag(s, SS::Es_Play) && !Lib::HasFlag(s, SS::Es_Spin) && !Lib::HasFlag(s, SS::Es_Bigwin) &&
           !Lib::HasFlag(s, SS::Es_Pause);
}

engine::Result<SpinReport> StageSession::Spin(int maxFrames) {
    // A spin that the stage started by itself comes first; otherwise a player taps once the bar takes a tap.
    int waited = 0;
    for (;;) {
        while (pending_.empty() && !ReadyToSpin()) {
            // A bonus played between spins (one the stage came back in) goes at a player's pace.
            const int leash = idle_ && idle_->bonus ? maxFrames * kBonusFrameFactor : maxFrames;
            if (++waited > leash)
                return engine::Error{"the spin button did not come back within " + std::to_string(leash) + " frames (" +
                                     CycleState() + ")"};
            PlayIdleBonus();
            engine_->Step();
        }
        if (!pending_.empty()) break;
        tapping_ = true;
        engine_->input().TapObject("SpinBar/Spin");
        engine_->Step();
        ++waited;
        const StageView* tapped = View();
        for (int more = tapped ? tapped->FramesToSpinStart() - 1 : 0; more > 0 && pending_.empty(); --more) {
            engine_->Step();
            ++waited;
        }
        tapping_ = false;
        if (!pending_.empty()) {
            pending_.front().report.frames += waited;
            break;
        }
        // A plot's catch may take the stage in the frame the tap came: the player waits for the game.
        // A bonus that came due as a free-spin run ended (a plot's row completed in the run's last spin)
        // refuses the tap until the run's change of scene is through and it starts: the player taps again.
        const StageView* hub = View();
        if (waited <= maxFrames && ReadyToSpin() && hub &&
            Lib::HasFlag(hub->Core().stageState, EnumStageSceneState::Es_BonusNext)) {
            PlayIdleBonus();
            engine_->Step();
            ++waited;
            continue;
        }
        if (ReadyToSpin() || waited > maxFrames)
            return engine::Error{"the tap on the spin button started no spin (" + CycleState() + ")"};
    }
    return Follow(maxFrames);
}

void StageSession::StopAutoPlay() {
    const StageView* hub = View();
    if (!hub || !Lib::HasFlag(hub->Core().stageState, EnumStageSceneState::Es_Auto)) return;
    // The player taps stop while the last spin runs, until auto play took it (a big win holds the bar).
    engine_->input().TapObject("SpinBar/Stop");
}

engine::Result<std::vector<SpinReport>> StageSession::Auto(int spins, int maxFramesPerSpin) {
    std::vector<SpinReport> reports;
    auto played = Auto(
        spins, [&](int, const SpinReport& r) { reports.push_back(r); }, maxFramesPerSpin);
    if (!played) return engine::Error{played.error()};
    return reports;
}

engine::Result<void> StageSession::Auto(int spins, const ReportSink& each, int maxFramesPerSpin) {
    const StageView* hub = View();
    const std::vector<int>* autoValue = hub ? hub->AutoValues() : nullptr;
    if (!autoValue) return engine::Error{"the stage has no spin bar"};
    int reported = 0;
    while (reported < spins) {
        if (pending_.empty()) {
            int waited = 0;
            while (pending_.empty() && !ReadyToSpin()) {
                if (++waited > maxFramesPerSpin) return engine::Error{"the bar did not come back for auto play"};
                PlayIdleBonus();
                engine_->Step();
            }
        }
        if (pending_.empty()) {
            // The smallest auto count that covers what is left, else the largest.
            const int left = spins - reported;
            std::size_t choice = 0;
            while (choice + 1 < autoValue->size() && (*autoValue)[choice] < left) ++choice;
            engine_->input().TapObject("SpinBar/Auto");
            engine_->Step();
            engine_->input().TapObject("SpinBar/AutoItem" + std::to_string(choice));
            engine_->Step();
            if (const StageView* now = View();
                !now || !Lib::HasFlag(now->Core().stageState, EnumStageSceneState::Es_Auto))
                return engine::Error{"the auto menu did not start auto play"};
            int frames = 0;
            while (pending_.empty()) {
                if (++frames > maxFramesPerSpin) return engine::Error{"auto play started no spin"};
                PlayIdleBonus();
                engine_->Step();
            }
        }
        // One report per spin: from its start to the next one's, or to the end of the auto run.
        while (reported < spins && !pending_.empty()) {
            auto r = Follow(maxFramesPerSpin, reported + 1 == spins);
            if (!r) return engine::Error{"an auto spin did not end: " + r.error()};
            each(++reported, *r);
        }
    }
    return {};
}

} // namespace Tarvo::StageScene_v2
