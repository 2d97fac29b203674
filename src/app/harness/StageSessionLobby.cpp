// The session's way through the lobby: what the title hands over, the lobby, a tap on the stage's icon,
// the room class popup, the loading scene and the stage; and back to the lobby by the back key.
#include <chrono>
#include <thread>

#include "app/harness/InterimTitle.h"
#include "app/harness/StageSession.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "stage_v2/data/StageSceneData.h"
#include "title_lobby/loading/StageLoadScene.h"
#include "title_lobby/lobby/ILobbyIcon.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobby/LobbyPage.h"
#include "title_lobby/room/StageClassSelect.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using LoadScene::StageLoad::StageLoadScene;

namespace {

// The stage's start-up fills the loading scene's gauge; its hub learns where as its scene comes up.
void WireStageToLoadingScene(engine::Engine& e) {
    e.scenes().AddSceneLoaded([&e](const engine::Scene&, engine::LoadSceneMode) {
        for (StageSceneData* hub : e.FindObjectsOfType<StageSceneData>(true)) {
            if (!hub->stateSeams.progressAdd)
                hub->stateSeams.progressAdd = [](float v) { StageLoadScene::ProgressAdd(v); };
            if (!hub->stateSeams.loadingGaugeFull)
                hub->stateSeams.loadingGaugeFull = [] { return StageLoadScene::gaugeFull(); };
        }
    });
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

engine::Result<void> StageSession::EnterThroughLobby() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    WireStageToLoadingScene(*engine_);
    EventBag::AddListening(EnumEvent::EvPop_ErrorLobby,
                           [this] { Show("popup: back to the lobby (the stage did not load)"); });
    EventBag::AddListening(EnumEvent::EvPop_ExitGame, [this] { Show("popup: leave the game?"); });

    App::InterimTitleOptions title;
    title.dataDir = options_.dataDir;
    title.newPlayer = options_.newPlayer || gd->isFirst;
    if (auto entered = App::EnterLobbyWithoutTitle(*gd, title, [this] { (void)StepUntil([] { return false; }, 1); });
        !entered)
        return entered;
    // After the in-app server, which takes the act event for itself alone as it comes up.
    HearTheBus();
    if (!StepUntil([this] { return InLobby(); }, 600)) return engine::Error{"the lobby did not come up"};
    Show("lobby: coins " + std::to_string(Coins()) + ", level " + std::to_string(gd->usr.uInfo.lev));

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
        engine_->input().TapObject("LobbyCanvas/Lobby/Right");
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
    if (!StepUntil([this] { return Hub() && !engine_->scenes().GetSceneByName(Lib::GlobalData::stageLoad); }, 100000,
                   30))
        return engine::Error{"stage " + std::to_string(sno) + " did not come up from the loading scene" +
                             (InLobby() ? " (the game went back to the lobby)" : "")};
    if (const auto& stopped = Hub()->startError)
        return engine::Error{"stage " + std::to_string(sno) + " did not start: " + stopped->message};
    if (!StepUntil([this] { return ReadyToSpin(); }, 60 * 60)) return engine::Error{"the stage never took a spin"};
    Show("stage " + std::to_string(sno) + ": room class " + std::to_string(gd->selectRClass) + ", bet " +
         std::to_string(static_cast<long long>(gd->betMoney)) + ", coins " + std::to_string(Coins()));
    return {};
}

engine::Result<void> StageSession::BackToLobby(int maxFrames) {
    // The back key leaves once the stage is at rest between spins.
    if (!StepUntil([this] { return ReadyToSpin(); }, maxFrames)) return engine::Error{"the stage did not come to rest"};
    engine_->input().PressBack();
    if (!StepUntil([this] { return InLobby(); }, maxFrames))
        return engine::Error{"the back key did not bring the lobby back"};
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    Show("lobby: coins " + std::to_string(Coins()) + ", level " + std::to_string(gd ? gd->usr.uInfo.lev : 0));
    return {};
}

} // namespace Tarvo::StageScene_v2
