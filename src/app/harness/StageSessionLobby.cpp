// The session's way through the title and the lobby: the title scene signs the guest in, posts the first
// web request and brings the lobby up; then a tap on the stage's icon, the room class popup, the loading
// scene and the stage; and back to the lobby by the top bar's home button.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/harness/StageSession.h"

#include "app/harness/PlotPlay.h"
#include "app/harness/StageView.h"
#include "core/events/EventBag.h"
#include "core/settings/CollectSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/HttpClient.h"
#include "platform/services/MainThreadPump.h"
#include "server_link/ServerLinkComponents.h"
#include "server_link/web/WWWHandler.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v2/data/StageSceneData.h"
#include "title_lobby/bundles/StageBundleStore.h"
#include "title_lobby/daily/Attend.h"
#include "title_lobby/loading/StageLoadScene.h"
#include "title_lobby/lobby/ILobbyIcon.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobby/LobbyPage.h"
#include "title_lobby/lobbywheel/LobbyWheel.h"
#include "title_lobby/lotto/LottoGame.h"
#include "title_lobby/room/StageClassSelect.h"
#include "title_lobby/title/Title.h"
#include "top_bar/offers/BoostChance.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using LoadScene::StageLoad::StageLoadScene;

namespace {

// The stage's start-up fills the loading scene's gauge; its hub learns where as its scene comes up.
void WireStageToLoadingScene(engine::Engine& e) {
    e.scenes().AddSceneLoaded([&e](const engine::Scene&, engine::LoadSceneMode) {
        // The kept lists answer "is there one" without walking every tree, as most scenes have none.
        if (e.FindObjectOfType<StageSceneData>(true))
            for (StageSceneData* hub : e.FindObjectsOfType<StageSceneData>(true)) {
                if (!hub->stateSeams.progressAdd)
                    hub->stateSeams.progressAdd = [](float v) { StageLoadScene::ProgressAdd(v); };
                if (!hub->stateSeams.loadingGaugeFull)
                    hub->stateSeams.loadingGaugeFull = [] { return StageLoadScene::gaugeFull(); };
            }
        if (e.FindObjectOfType<StageScene::StageSceneData>(true))
            for (StageScene::StageSceneData* hub : e.FindObjectsOfType<StageScene::StageSceneData>(true))
                if (!hub->seams.progressAdd) hub->seams.progressAdd = [](float v) { StageLoadScene::ProgressAdd(v); };
    });
}

// The stage bundles (number, version) that the data folder's game data names.
engine::Result<std::vector<std::pair<int, int>>> ShippedStageBundles(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "game_data.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Error{"cannot read " + file.string()};
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) return engine::Error{file.string() + " does not parse"};
    std::vector<std::pair<int, int>> stages;
    const auto bundle = doc.find("bundle");
    if (bundle == doc.end() || !bundle->is_object() || !bundle->contains("stage") || !(*bundle)["stage"].is_array())
        return stages;
    for (const auto& stage : (*bundle)["stage"]) {
        if (!stage.is_object()) continue;
        const auto sno = stage.find("sNo"), ver = stage.find("ver");
        if (sno == stage.end() || ver == stage.end() || !sno->is_number_integer() || !ver->is_number_integer())
            continue;
        stages.emplace_back(sno->get<int>(), ver->get<int>());
    }
    return stages;
}

// The shipped stage bundles, kept in the stage folder as a finished download leaves them; the title
// reads the download list as it loads the lobby.
engine::Result<void> KeepShippedStageBundles(const std::filesystem::path& dataDir,
                                             const std::vector<std::pair<int, int>>& stages) {
    namespace fs = std::filesystem;
    using LobbyScene::StageBundleStore;
    StageBundleStore::SetDownloadList();
    for (const auto& [sno, ver] : stages) {
        const fs::path shipped = dataDir / "bundles" / ("stage_" + std::to_string(sno) + ".zip");
        std::error_code ec;
        if (!fs::is_regular_file(shipped, ec)) continue;
        const fs::path path = StageBundleStore::StageFile(sno, ver);
        const auto held = StageBundleStore::downloaded.find(sno);
        if (held != StageBundleStore::downloaded.end() && held->second == ver && fs::is_regular_file(path, ec))
            continue;
        fs::create_directories(path.parent_path(), ec);
        if (ec) return engine::Error{"cannot create " + path.parent_path().string() + ": " + ec.message()};
        fs::copy_file(shipped, path, fs::copy_options::overwrite_existing, ec);
        if (ec) return engine::Error{"cannot put the stage bundle at " + path.string() + ": " + ec.message()};
        // A list the preferences cannot keep still serves this run (the store logged it).
        (void)StageBundleStore::RecordDownload(sno, ver);
    }
    return {};
}

// How long the run waits for a collect about to come due, in the game's time.
constexpr std::int64_t kCollectWaitMs = 20'000;
// A bonus the stage came back in plays at a player's pace before the first spin: a longer leash.
constexpr int kEntryFrames = 60 * 60 * 20;

// Only the first stage's tutorial scenario ends the tutorial, and the sample stages carry none: the player
// who has played a stage (or taken the lobby's daily rewards) is past it, as that scenario would have left
// them (else every start would count them new again, and the lobby would hold its pages for the hint).
void PastTheTutorial(Lib::GlobalData& gd) {
    if (!gd.isTutorial) return;
    gd.isTutorial = false;
    gd.usr.uLoc.tutorial = 0;
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

// The path of an object from its scene root, as a tap names it.
std::string PathOf(const engine::GameObject* o) {
    std::string path = o->name();
    for (const engine::GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
bool Shown(const engine::Ref<engine::GameObject>& o) { return Shown(o.get()); }
template <class T>
bool Shown(const engine::Ref<T>& c) {
    const T* x = c.get();
    return x && x->gameObject()->activeInHierarchy();
}

// The first shown, usable button under `root` (itself included) whose click calls `method`.
engine::GameObject* ButtonCalling(engine::GameObject* root, std::string_view method) {
    if (!Shown(root)) return nullptr;
    if (const auto* b = root->GetComponent<engine::Button>(); b && b->interactable())
        for (const auto& call : b->onClick.calls)
            if (call.method == method) return root;
    for (engine::GameObject* c : root->children())
        if (engine::GameObject* hit = ButtonCalling(c, method)) return hit;
    return nullptr;
}

} // namespace

void StageSession::Show(const std::string& what) const {
    if (options_.onShow) options_.onShow(what);
}

bool StageSession::StepUntil(const std::function<bool()>& done, int maxFrames, double wallSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    for (int n = 0; !done(); ++n) {
        if (n >= maxFrames || std::chrono::steady_clock::now() > until) return done();
        engine_->Step();
        // While a web request is out the frames keep near the wall clock, so the game's own time-outs
        // measure what a player would wait.
        if (platform::HttpClient::Shared().InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return true;
}

bool StageSession::InLobby() const {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return LobbyScene::LobbyManager::Current() && gd && gd->enumSceneState == Lib::EnumSceneState::Es_LobbyScene &&
           !engine_->scenes().GetSceneByName(Lib::GlobalData::stageLoad);
}

engine::Result<void> StageSession::Leave(double wallSeconds) {
    const auto idle = [] { return platform::HttpClient::Shared().InFlight() == 0; };
    constexpr int kNoFrameLimit = 1 << 30;
    // What is already out lands first, so the last upload is the one the server keeps.
    (void)StepUntil(idle, kNoFrameLimit, wallSeconds);
    // In a stage, the stage's own pause uploads the player with the stage.
    const bool inStage = View() != nullptr && !InLobby();
    engine_->SetPaused(true);
    if (!inStage && Lib::GlobalData::Instance() && Lib::GlobalData::Instance()->networkHandler)
        EventBag::Invoke(EnumEvent::EvNet_Usr);
    engine_->Step(); // an upload raised for the next frame goes out
    if (!StepUntil(idle, kNoFrameLimit, wallSeconds))
        return engine::Error{"the game web server did not take the player's last upload within " +
                             std::to_string(static_cast<int>(wallSeconds)) + " s"};
    return {};
}

engine::Result<void> StageSession::EnterThroughLobby() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    WireStageToLoadingScene(*engine_);
    EventBag::AddListening(EnumEvent::EvPop_ErrorLobby,
                           [this] { Show("popup: back to the lobby (the stage did not load)"); });
    EventBag::AddListening(EnumEvent::EvPop_ExitGame, [this] { Show("popup: leave the game?"); });

    auto shipped = ShippedStageBundles(options_.dataDir);
    if (!shipped) return engine::Error{shipped.error()};
    // The title's scene holds the sign-in; the guest chose the game's own account at an earlier start, so
    // the title signs in with it at once.
    Lib::RegisterServerLinkComponents();
    platform::MainThreadPump::Install();
    Lib::UtilPrefs::SetInt(LoadScene::StageLoad::Title::kLoginPfKey, 2);
    auto title = engine_->scenes().LoadSceneNow("Title");
    if (!title) return engine::Error{"the title scene did not load: " + title.error()};
    // The title has named the package, so the stage folder is known.
    if (auto kept = KeepShippedStageBundles(options_.dataDir, *shipped); !kept) return kept;
    // The first web request brings the in-app server up, which takes the act event for itself alone as
    // it comes up; the session hears the bus after it.
    if (!StepUntil([gd] { return static_cast<bool>(gd->networkHandler); }, 100000, 30))
        return engine::Error{"the title did not sign in (no answer from the game web server at " +
                             Lib::WWWHandler::Url(Lib::GlobalData::url) + ")"};
    HearTheBus();
    if (!StepUntil([this] { return InLobby(); }, 100000, 30)) return engine::Error{"the lobby did not come up"};
    Show("lobby: coins " + std::to_string(Coins()) + ", level " + std::to_string(gd->usr.uInfo.lev));
    if (options_.daily)
        if (auto daily = PlayDaily(); !daily) return daily;

    // The page that holds the stage's icon comes in by the arrows, then the icon takes the tap.
    LobbyScene::LobbyManager* lobby = LobbyScene::LobbyManager::Current();
    const int sno = options_.stage;
    int pageOfStage = -1;
    std::string slotPath;
    for (int p = 0; p <= lobby->maxPage && pageOfStage < 0; ++p) {
        LobbyScene::LobbyPage* page = lobby->PageAt(p);
        for (std::size_t i = page ? page->FirstSlot() : 0; page && i < page->icons.size(); ++i) {
            LobbyScene::ILobbyIcon* icon = page->IconAt(i);
            if (!icon || icon->IconComponent() != lobby->stageIcons[sno].get()) continue;
            pageOfStage = p;
            slotPath = "LobbyCanvas/Lobby/Pages/" + page->gameObject()->name() + "/" + page->icons[i]->name();
            break;
        }
    }
    if (pageOfStage < 0) return engine::Error{"the lobby shows no playable icon of stage " + std::to_string(sno)};
    while (lobby->pagePos != pageOfStage) {
        // The tap is taken on the next frame; the page's icons answer once its slide has ended.
        engine_->input().TapObject("LobbyCanvas/Lobby/Right");
        engine_->Step();
        if (!StepUntil([lobby] { return !lobby->bMove; }, 120)) return engine::Error{"the lobby page did not move"};
        engine_->RunFrames(2);
    }
    engine_->input().TapObject(slotPath);
    engine_->Step();
    // The jackpot amounts come from the web server; their reply opens the room class popup.
    auto* popup = LobbyScene::StageClassSelect::Current();
    if (!popup || !StepUntil([popup] { return popup->IsOpen(); }, 100000))
        return engine::Error{"the room class popup did not open for stage " + std::to_string(sno)};
    Show("popup: room class of stage " + std::to_string(sno));
    const int rc = options_.roomClass;
    engine_->input().TapObject("ClassSelect/Panel/C" + std::to_string(rc) + "/Join");
    engine_->Step();
    if (gd->nextSceneState != Lib::EnumSceneState::Es_StageScene &&
        gd->enumSceneState != Lib::EnumSceneState::Es_LoadingScene)
        return engine::Error{"room class " + std::to_string(rc) + " cannot be joined (level " +
                             std::to_string(gd->usr.uInfo.lev) + ")"};
    if (!StepUntil([] { return StageLoadScene::Current() != nullptr; }, 120))
        return engine::Error{"the loading scene did not come up"};
    Show("loading: " + StageLoadScene::Current()->TitleText());
    // The stage info arrives from the web server; the loading scene goes once the stage has filled the gauge.
    if (!StepUntil([this] { return View() && !engine_->scenes().GetSceneByName(Lib::GlobalData::stageLoad); }, 100000,
                   30))
        return engine::Error{"stage " + std::to_string(sno) + " did not come up from the loading scene" +
                             (InLobby() ? " (the game went back to the lobby)" : "")};
    if (const auto stopped = View()->StartError())
        return engine::Error{"stage " + std::to_string(sno) + " did not start: " + *stopped};
    // The booster offer may open before the stage first takes a spin (a plot's opening waits under it): the
    // player declines it first.
    const auto offerShown = [this] {
        auto* offer = engine_->FindObjectOfType<Top::BoostChance>();
        return offer && Shown(offer->gameObject());
    };
    // A bonus the stage came back in is played first, as a player does, and told with the first spin.
    enteredCoins_ = Coins();
    const auto ready = [this] {
        PlayIdleBonus();
        // A spin the stage started by itself (a free spin of the bonus it came back in) is the first one
        // the player follows, and the bonus is played on under it.
        return !pending_.empty() || ReadyToSpin();
    };
    if (!StepUntil([&ready, &offerShown] { return ready() || offerShown(); }, kEntryFrames))
        return engine::Error{"the stage never took a spin (" + CycleState() + ")"};
    if (offerShown()) {
        if (auto declined = DeclineBoostOffer(); !declined) return declined;
        if (!StepUntil(ready, kEntryFrames)) return engine::Error{"the stage never took a spin (" + CycleState() + ")"};
    }
    // The first stage's tutorial overlay: the player closes it once it offers its close control (the
    // plot stays stopped until then).
    bool tutorialShown = false;
    (void)TutorialClosePath(*engine_, &tutorialShown);
    if (tutorialShown) {
        if (!StepUntil([this] { return !TutorialClosePath(*engine_).empty(); }, 60 * 60))
            return engine::Error{"the stage's tutorial never offered its close control"};
        engine_->input().TapObject(TutorialClosePath(*engine_));
        engine_->Step();
    }
    // Only a stage's tutorial scenario ends the tutorial, and a stage without one carries none: the player
    // who has played a stage is past it, as that scenario would have left them (else every start would
    // count them new again).
    PastTheTutorial(*gd);
    if (auto declined = DeclineBoostOffer(); !declined) return declined;
    Show("stage " + std::to_string(sno) + ": room class " + std::to_string(gd->selectRClass) + ", bet " +
         std::to_string(static_cast<long long>(gd->betMoney)) + ", coins " + std::to_string(enteredCoins_));
    return {};
}

engine::Result<void> StageSession::DeclineBoostOffer() {
    // The offer waits for the store's prices before it opens, a few frames after the stage is up.
    constexpr int kOfferWaitFrames = 120;
    for (int i = 0; i < kOfferWaitFrames; ++i) {
        auto* offer = engine_->FindObjectOfType<Top::BoostChance>();
        if (offer && Shown(offer->gameObject())) {
            engine::GameObject* close = ButtonCalling(offer->gameObject(), "ClosePopup");
            if (!close) return engine::Error{"the booster offer shows no close button"};
            Show("popup: booster offer, declined");
            engine_->input().TapObject(PathOf(close));
            // Closed, the stage is where the offer found it: a game the stage opened under it is played
            // next, by whoever waits for the bar.
            const auto closed = [offer] {
                const Lib::GlobalData* gd = Lib::GlobalData::Instance();
                return !Shown(offer->gameObject()) && gd && !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
            };
            if (!StepUntil(closed, 60 * 10))
                return engine::Error{"the booster offer did not close (" + CycleState() + ")"};
            return {};
        }
        engine_->Step();
    }
    return {};
}

engine::Result<void> StageSession::PlayDaily() {
    using LobbyScene::LobbyWheel;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    auto* attend = engine_->FindObjectOfType<LobbyScene::Attend>();
    auto* server = dynamic_cast<Lib::LocalHandler*>(gd->networkHandler.get());
    if (!attend || !server) return engine::Error{"the lobby shows no daily rewards"};
    LobbyWheel* wheels = attend->wheel.get();
    PastTheTutorial(*gd);
    // Each reward is what the in-app server's copy of the player gained by the act that settled it.
    std::int64_t settled = server->usr.uInfo.coin;
    const auto told = [&](const std::string& what) {
        const std::int64_t now = server->usr.uInfo.coin;
        Show("daily: " + what + " pays " + std::to_string(now - settled));
        settled = now;
    };
    // Frames as StepUntil runs them, kept near the wall clock while a web request is out.
    const auto frames = [this](int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Step();
            if (platform::HttpClient::Shared().InFlight() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    };
    const auto tap = [this, &frames](const engine::GameObject* o) {
        engine_->input().TapObject(PathOf(o));
        frames(1);
    };
    // The flow has run its course once the lobby took taps again (the last word of its popups was to give
    // it back) and nothing of it stays up.
    bool lobbyBack = false;
    const auto back = EventBag::AddListening(EnumEvent::EvLobby_Active, [&lobbyBack] { lobbyBack = true; });
    const auto away = EventBag::AddListening(EnumEvent::EvLobby_InActive, [&lobbyBack] { lobbyBack = false; });
    const auto flowOver = [&] {
        const bool wheelUp = wheels &&
                             (wheels->wheelState == LobbyWheel::WheelState::Wheel ||
                              wheels->wheelState == LobbyWheel::WheelState::GoldWheel) &&
                             (Shown(wheels->wheel) || Shown(wheels->goldWheel) || Shown(wheels->wheelResult));
        return lobbyBack && !wheelUp && attend->adQueue.empty() && !gd->PeekPopup() &&
               attend->attendState == LobbyScene::AttendState::Time;
    };
    bool collected = false, wheelTold = false, lottoTold = false;
    int stuck = 0;
    // The game's clock runs with the frames, and the game web server takes requests only near its own
    // clock: a collect due later than a few seconds from now is told, not waited for.
    // The due time counts from where the lobby's own timer started: on a first visit that is this moment,
    // not the period's stamp, which is kept in whole units of 1000 s.
    const std::int64_t dueMs = attend->startTimeMs + LobbyScene::Attend::CollectDueMs(0, gd->collect.ti);
    const std::int64_t waitMs = dueMs - engine::Clock::UtcNowMs();
    const bool collectDue = waitMs <= kCollectWaitMs;
    if (!collectDue)
        Show("daily: collect due in " + LobbyScene::Attend::TimeText(static_cast<double>(waitMs) / 1000.0));
    const int maxFrames = static_cast<int>((static_cast<double>(std::max<std::int64_t>(waitMs, 0)) / 1000.0 + 120.0) *
                                           60.0);
    for (int n = 0; n < maxFrames; ++n) {
        frames(1);
        LobbyScene::LottoGame* board = attend->lottoGame.get();
        LobbyScene::LottoGame* gold = attend->lottoGameGold.get();
        if (wheels && Shown(wheels->wheelResult)) {
            // The daily wheel stopped and the server settled its prize.
            if (!wheelTold) told("daily wheel");
            wheelTold = true;
            if (engine::GameObject* ok = ButtonCalling(wheels->wheelResult->gameObject(), "Click_WheelResult")) tap(ok);
        } else if (wheels && wheels->wheelState == LobbyWheel::WheelState::GoldWheel && Shown(wheels->goldWheel)) {
            // The gold wheel is bought in the store only: the offer is declined.
            if (engine::GameObject* close = ButtonCalling(wheels->goldWheel->gameObject(), "CloseWheel")) tap(close);
        } else if (board && Shown(board->gameObject()) && attend->attendState == LobbyScene::AttendState::Lotto) {
            if (Shown(board->resultPopup)) {
                if (engine::GameObject* ok = ButtonCalling(board->resultPopup->gameObject(), "ClosePopup")) {
                    frames(120); // the count-up
                    tap(ok);
                }
            } else if (!board->Finished() && !board->ResultRunning()) {
                // The cells in their order, each unopened one a tap.
                for (std::size_t cell = 0; cell < board->buttons.size(); ++cell) {
                    const std::size_t row = cell / 5, col = cell % 5;
                    const bool opened = row < board->selectTable.size() && col < board->selectTable[row].size() &&
                                        board->selectTable[row][col] != 0;
                    engine::Button* b = board->buttons[cell].get();
                    if (!b || opened) continue;
                    tap(b->gameObject());
                    frames(18);
                    break;
                }
            }
        } else if (gold && Shown(gold->gameObject()) && attend->attendState == LobbyScene::AttendState::GoldLotto &&
                   Shown(attend->lottoGameGoldDark)) {
            // The daily board's end was settled; the bought board is declined.
            if (!lottoTold) told("daily lotto");
            lottoTold = true;
            if (engine::GameObject* close = ButtonCalling(gold->gameObject(), "Close")) tap(close);
        } else if (engine::GameObject* shown = [&]() -> engine::GameObject* {
                       for (engine::GameObject* ad : attend->popupAdParent ? attend->popupAdParent->children()
                                                                           : std::vector<engine::GameObject*>{})
                           if (Shown(ad)) return ad;
                       return nullptr;
                   }()) {
            if (engine::GameObject* close = ButtonCalling(shown, "Close")) tap(close);
        } else if (Shown(attend->giftNotiPopup)) {
            if (engine::GameObject* close = ButtonCalling(attend->giftNotiPopup->gameObject(), "CloseGiftNoti"))
                tap(close);
        } else if (collectDue && attend->collectable && !collected) {
            const std::int64_t steps = gd->usr.uExt.collectCnt;
            engine::RectTransform* icon = attend->collectRewardTrans.get();
            if (engine::GameObject* take = icon ? ButtonCalling(icon->gameObject(), "Collect") : nullptr) {
                tap(take);
                collected = true;
                // A coin step is settled by the tap; the last step opens the lotto board instead.
                if (gd->usr.uExt.collectCnt != steps && attend->attendState == LobbyScene::AttendState::Time)
                    told("collect");
            }
        } else if (gd->PeekPopup() && attend->attendState == LobbyScene::AttendState::Time) {
            // Another popup of the visit (an offer, the rate-us question): closed after a moment.
            if (++stuck > 120) {
                engine_->input().PressBack();
                stuck = 0;
            }
        } else if ((collected || !collectDue) && flowOver()) {
            break;
        }
    }
    EventBag::RemoveListening(EnumEvent::EvLobby_Active, back);
    EventBag::RemoveListening(EnumEvent::EvLobby_InActive, away);
    // The coins arrive on the device by their count-ups; the record then holds what the server settled.
    (void)StepUntil([this, server] { return Coins() == server->usr.uInfo.coin; }, 60 * 10);
    if ((collectDue && !collected) || !flowOver())
        return engine::Error{std::string("the lobby's daily rewards did not come to an end") +
                             (collectDue && !collected ? " (nothing could be collected)" : "")};
    Show("daily: done, coins " + std::to_string(Coins()));
    return {};
}

std::string StageSession::UnderWay() const {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const StageView* hub = View();
    if (!gd || !hub || !gd->CheckState) return {};
    // What the top bar's home button asks about, in the order a player names it.
    using SS = EnumStageSceneState;
    if (gd->CheckState(SS::Es_BonusGame)) return "a bonus game";
    if (gd->CheckState(SS::Es_FS)) return "free spins";
    if (gd->CheckState(SS::Es_Respin)) return "a respin";
    if (gd->CheckState(SS::Es_Spin)) return "a spin";
    return {};
}

bool StageSession::ExitAsked() const {
    const Top::UITop* bar = engine_->FindObjectOfType<Top::UITop>();
    const engine::Animator* question = bar ? bar->stageExit.get() : nullptr;
    return question && question->gameObject()->activeInHierarchy();
}

engine::Result<void> StageSession::FinishRun(const ReportSink& each, int& played, int maxFrames) {
    // Spins the stage starts by itself, and a run that waits for the player's tap, are played to their end.
    while (!pending_.empty() || !UnderWay().empty()) {
        if (played >= kMostSpinsToFinish)
            return engine::Error{"the stage was still busy (" + UnderWay() + ") after " + std::to_string(played) +
                                 " spins more"};
        auto r = Spin(maxFrames);
        if (!r) return engine::Error{"a spin played before leaving did not end: " + r.error()};
        ++played;
        if (each) each(played, *r);
    }
    return {};
}

engine::Result<void> StageSession::BackToLobby(const ReportSink& each, int maxFrames) {
    int played = 0;
    for (int asked = 0;; ++asked) {
        if (auto finished = FinishRun(each, played, maxFrames); !finished) return finished;
        // The top bar's home button leaves once the stage is at rest between spins; a pick game a plot
        // started meanwhile is played first.
        int waited = 0;
        while (!ReadyToSpin() && pending_.empty()) {
            if (++waited > maxFrames) return engine::Error{"the stage did not come to rest (" + CycleState() + ")"};
            PlayIdleBonus();
            engine_->Step();
        }
        if (!pending_.empty() || !UnderWay().empty()) continue;
        const Top::UITop* bar = engine_->FindObjectOfType<Top::UITop>();
        const engine::GameObject* canvas = bar ? bar->gameObject()->parent() : nullptr;
        if (!bar || !canvas) return engine::Error{"the stage shows no top bar to leave by"};
        const std::string barPath = canvas->name() + "/" + bar->gameObject()->name();
        engine_->input().TapObject(barPath + "/Home");
        if (!StepUntil([this] { return InLobby() || ExitAsked(); }, maxFrames))
            return engine::Error{"the top bar's home button did not bring the lobby back (" + CycleState() +
                                 (UnderWay().empty() ? std::string() : ", " + UnderWay() + " under way") + ")"};
        if (InLobby()) break;
        // The stage asks before it lets a player leave a run under way: the player stays, lets the run
        // end and leaves then.
        const std::string busy = UnderWay();
        Show("popup: stage exit (" + (busy.empty() ? std::string("the stage is busy") : busy + " under way") +
             "): stay, the run is played to its end");
        if (asked >= 2) return engine::Error{"the stage kept asking before it let the player leave"};
        engine_->input().TapObject(barPath + "/" + bar->stageExit.get()->gameObject()->name() + "/Close");
        const Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (!StepUntil([&] { return !ExitAsked() && gd && !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup); },
                       maxFrames))
            return engine::Error{"the stage exit popup did not close"};
    }
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    Show("lobby: coins " + std::to_string(Coins()) + ", level " + std::to_string(gd ? gd->usr.uInfo.lev : 0));
    return {};
}

} // namespace Tarvo::StageScene_v2
