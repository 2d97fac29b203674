#include "app/SimDriverV1.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <typeinfo>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/SimHeadlessV1.h"
#include "app/SimPlot.h"
#include "app/SimStageScene.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/errors/ThreadErrorChannel.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/assets/Assets.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/cycle/spinbar/SpinBarNew.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene::StageSceneData;
using SS = Lib::EnumStageSceneState;
using SB = StageScene::EnumSpinbarState;

namespace {
// Frames a spin's cycle may take before the driver reports that the stage never came to rest.
constexpr int kMaxFramesPerSpin = 2000;
constexpr int kMaxBonusFrames = 100000;
// The same at 1/60 s a frame, when the stage's presentation plays: ten minutes.
constexpr int kMaxPresentedFrames = 60 * 60 * 10;
// Frames the stage's start-up (or a spin's start) may take.
constexpr int kMaxStartFrames = 600;
} // namespace

std::string UnsupportedMathV1(const StageSceneData& sd) {
    using StageScene::EnumBonusFSType;
    using StageScene::EnumScatterType;
    const auto& sym = sd.jsonRule_Symbol;
    const auto& rule = sd.jsonRule_Engine.rule;
    // The stage's own parts play jackpots, plots and bonus games; what needs the reels' cells or a choice
    // the player makes on a screen of its own stays out.
    if (!sym.jackpotId.empty() && !sd.jackpot) return "jackpot symbols without a jackpot";
    if (sym.bonusId >= 0 && !sd.bonus) return "bonus symbols without a bonus";
    if (rule.bonusFS.type == EnumBonusFSType::Lock || rule.bonusFS.type == EnumBonusFSType::Expand)
        return "locked or expanding free-spin reels";
    if (sd.jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select) return "scatter choices";
    return {};
}

SimDriverV1::SimDriverV1(SimOptions options, StageMakerV1 make, V1Play play)
    : options_(std::move(options)),
      make_(std::move(make)),
      play_(play),
      channel_(std::make_shared<SimErrorChannel>()),
      channelScope_(std::make_unique<Lib::ThreadErrorChannelScope>(channel_)) {}

SimDriverV1::~SimDriverV1() {
    engine_.reset();
    channelScope_.reset();
}

std::int64_t SimDriverV1::Errors() const { return channel_->reports; }
std::vector<std::string> SimDriverV1::FirstErrors() const { return channel_->first; }

StageSceneData* SimDriverV1::Hub() const { return engine_ ? StageSceneData::Instance() : nullptr; }

bool SimDriverV1::NextStartsItself() const { return presenter_ && (presenter_->SpinWaiting() || BonusRunWaits()); }

bool SimDriverV1::BonusRunWaits() const {
    const StageSceneData* sd = Hub();
    return sd && HasFlag(sd->stageSceneState, SS::Es_FS) && HasFlag(sd->stageSceneState, SS::Es_BonusGame) && AtRest();
}

std::int64_t SimDriverV1::Coins() const {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return gd ? gd->usr.uInfo.coin : 0;
}

void SimDriverV1::SetCoins(std::int64_t coins) {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return;
    // This engine's settlements take the server's coins: the server's copy of the player moves with them.
    if (auto* server = dynamic_cast<Lib::LocalHandler*>(gd->networkHandler.get()))
        server->usr.uInfo.coin += coins - gd->usr.uInfo.coin;
    gd->usr.uInfo.coin = coins;
}

SimBanks SimDriverV1::Banks() const {
    SimBanks b;
    StageSceneData* hub = Hub();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!hub || !gd) return b;
    b.hbm = gd->usr.uLoc.hbm;
    const Lib::StageInfo* info = hub->userStage ? hub->ClassInfo() : nullptr;
    if (!info) return b;
    // A pool never filled holds nothing.
    const auto pool = [](std::int64_t v) { return v == Lib::StageInfo::kUnsetPool ? 0 : v; };
    b.tbm = pool(info->tbm);
    b.tbm2 = pool(info->tbm2);
    b.jptbm = info->jptbm;
    return b;
}

engine::Result<void> SimDriverV1::Enter() {
    const std::string stage = "stage " + std::to_string(options_.stage);
    engine::Engine::Options eo;
    if (play_ == V1Play::Headless) eo.frameStep = kHeadlessFrameSeconds;
    engine_ = std::make_unique<engine::Engine>(eo);

    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return engine::Error{"no global store"};
    gd->rnd = engine::SysRandom(options_.seed);
    gd->isFirst = true;
    gd->usr.uInfo.uid = 1;
    gd->usr.pf = 0;
    if (make_) {
        if (auto made = make_(*engine_); !made) return engine::Error{stage + ": " + made.error()};
    } else if (auto loaded = LoadStage(); !loaded) {
        return engine::Error{loaded.error()};
    }

    // The presenter listens before the stage's parts start, as the stage scene's own presenters do (after
    // the loading screen's scene has replaced what stood before it).
    engine::GameObject* presenterObject = engine::GameObject::Create("HeadlessPresenter");
    presenterObject->SetActive(false);
    presenter_ = presenterObject->AddComponent<HeadlessPresenterV1>();
    presenter_->playerOnly = play_ == V1Play::Presented;
    presenterObject->SetActive(true);
    presenter_->Seed(options_.seed ^ 0x5bd1e995);
    EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
        if (const Lib::GlobalData* g = Lib::GlobalData::Instance()) acts_.push_back(g->actID);
    });
    const auto up = [this] {
        const StageSceneData* sd = Hub();
        return sd && sd->engine && sd->loadCompleted && HasFlag(sd->stageSceneState, SS::Es_Play);
    };
    if (!engine_->RunUntil(up, kMaxStartFrames)) {
        const StageSceneData* sd = Hub();
        if (sd && sd->startError) return engine::Error{stage + ": " + sd->startError->message};
        return engine::Error{stage + " did not come up"};
    }
    StageSceneData* sd = Hub();
    cycle_ = dynamic_cast<StageScene::Play::Engine_Std*>(sd->engine.get());
    bar_ = dynamic_cast<StageScene::SpinBar::SpinBarNew*>(sd->spinBar.get());
    if (!cycle_ || !bar_) return engine::Error{stage + " has no spin cycle or spin bar"};
    if (const std::string what = UnsupportedMathV1(*sd); !what.empty())
        return engine::Error{stage + " uses " + what + ", which the simulator does not play"};
    if (gd->betMoney <= 0) return engine::Error{stage + " has no bet"};
    // The stage state is saved as the cycle goes, but not written out as the text a next visit reads: a
    // simulation never comes back.
    EventBag::RemoveListening(EnumEvent::Ev_SaveStateLocal, sd, &StageSceneData::Ev_SaveStateLocal);
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, sd, &StageSceneData::StateSave);
    return {};
}

namespace {

// The parts that only present: the headless presenter keeps their books and ends their steps.
const std::set<std::string> kPresentationTypes = {"ReelGroup_Std",  "ReelGroup_lastReel",
                                                  "Reel",           "Slot",
                                                  "SlotAction",     "EffectReel",
                                                  "EffectReel_Std", "EffectReel_LockReel",
                                                  "Effect",         "EffectPlay",
                                                  "LineControl",    "Display",
                                                  "CoinAni_Std",    "Bigwin",
                                                  "SpawnPool"}; // the pool of the reels' animated cells

// A label alone shows a number and holds nothing the math reads; its count-ups are left out with it.
const std::set<std::string> kLabelTypes = {"Text", "TextMesh"};

bool Presents(const nlohmann::json& object) {
    if (!object.contains("components") || !object["components"].is_array()) return false;
    bool labelOnly = !object["components"].empty() && !(object.contains("children") && !object["children"].empty());
    for (const auto& c : object["components"]) {
        if (!c.is_object()) continue;
        std::string type = c.value("type", std::string());
        if (const auto colon = type.find(':'); colon != std::string::npos) type = type.substr(colon + 1);
        if (kPresentationTypes.count(type)) return true;
        labelOnly = labelOnly && kLabelTypes.count(type) > 0;
    }
    return labelOnly;
}

// Drops the presenting objects (with what they hold) and keeps the paths of the rest.
void KeepMath(nlohmann::json& objects, const std::string& parent, std::set<std::string>& dropped) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& o : objects) {
        if (!o.is_object()) continue;
        const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", std::string());
        if (Presents(o)) {
            dropped.insert(path);
            continue;
        }
        if (o.contains("children") && o["children"].is_array()) KeepMath(o["children"], path, dropped);
        kept.push_back(std::move(o));
    }
    objects = std::move(kept);
}

bool Under(const std::string& path, const std::set<std::string>& dropped) {
    for (const std::string& d : dropped)
        if (path == d || (path.size() > d.size() && path.compare(0, d.size(), d) == 0 && path[d.size()] == '/'))
            return true;
    return false;
}

// Fields that name a dropped object read empty, and lists leave it out, as a scene without that part
// would have them (a respin that checks no reel cells checks the stopped window).
void DropRefsTo(nlohmann::json& j, const std::set<std::string>& dropped) {
    const auto refers = [&](const nlohmann::json& v) {
        return v.is_object() && v.contains("ref") && v["ref"].is_string() &&
               Under(v["ref"].get<std::string>(), dropped);
    };
    if (j.is_array()) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& v : j) {
            if (refers(v)) continue;
            DropRefsTo(v, dropped);
            kept.push_back(std::move(v));
        }
        j = std::move(kept);
    } else if (j.is_object()) {
        for (auto& [key, v] : j.items()) {
            if (refers(v)) v = nullptr;
            else DropRefsTo(v, dropped);
        }
    }
}

} // namespace

engine::Result<void> SimDriverV1::LoadStage() {
    const std::filesystem::path data(options_.dataDir);
    const int sno = options_.stage;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (auto opened = StageScene_v2::StageSession::OpenServerAndStage(*gd, data, sno, options_.roomClass); !opened)
        return engine::Error{opened.error()};
    auto file = ReadStageScene(data, sno);
    if (!file) return engine::Error{file.error()};
    nlohmann::json& scene = file->scene;
    // The bundle's sprite sheets go into the atlas before its scene names them.
    if (auto sprites = StageScene_v2::StageSession::LoadBundleSprites(*file->bundle, file->bundlePath); !sprites)
        return engine::Error{sprites.error()};
    std::set<std::string> dropped;
    if (play_ == V1Play::Headless) {
        KeepMath(scene["objects"], "", dropped);
        DropRefsTo(scene["objects"], dropped);
    }
    // As a played stage comes up: behind the loading screen, then on its own.
    // The hub plays once it hears the loading screen go.
    return BringUpStageScene(*engine_, sno, scene, "the stage's parts without their looks", 1, 0,
                             Lib::GlobalData::stageLoad);
}

bool SimDriverV1::AtRest() const {
    const StageSceneData* sd = Hub();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!sd || !gd) return true;
    const bool shown = HasFlag(sd->spinbarState, SB::Es_Show) && !HasFlag(sd->spinbarState, SB::Es_Moving);
    const bool idle = HasFlag(sd->stageSceneState, SS::Es_Play) && !HasFlag(sd->stageSceneState, SS::Es_Spin) &&
                      cycle_->actionQueue.empty() && !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
    // The free spins a bonus gives wait for the player's tap on the bar, one a spin.
    if (HasFlag(sd->stageSceneState, SS::Es_FS) && HasFlag(sd->stageSceneState, SS::Es_BonusGame))
        return idle && shown && sd->fsCnt >= 1;
    // A run or a respin starts its next spin by itself, after its waits.
    if (HasFlag(sd->stageSceneState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS) ||
        HasFlag(sd->nextState, SS::Es_Respin))
        return false;
    // After a bonus the bar slides back and its button comes on a little later: the player taps then.
    const bool buttonOn = bar_->spinButton && bar_->spinButton->interactable();
    return idle && !HasFlag(sd->stageSceneState, SS::Es_BonusGame) && shown && buttonOn;
}

engine::Result<void> SimDriverV1::PlayOut() {
    const int frames = play_ == V1Play::Headless ? kMaxFramesPerSpin : kMaxPresentedFrames;
    // A bonus of many wheel turns and games takes far longer than a spin: its frames have a leash of
    // their own.
    int spent = 0, inBonus = 0;
    while (spent < frames) {
        engine_->Step();
        ++frames_;
        if (presenter_->SpinWaiting() || AtRest()) return {};
        const StageSceneData* sd = Hub();
        if (sd && HasFlag(sd->stageSceneState, SS::Es_BonusGame) && inBonus < kMaxBonusFrames) ++inBonus;
        else ++spent;
    }
    const StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const Lib::IPopup* top = gd ? gd->PeekPopup() : nullptr;
    const std::string popupType = top ? typeid(*top).name() : "";
    return engine::Error{"the stage did not come to rest (state " +
                         std::to_string(static_cast<int>(sd ? sd->stageSceneState : SS{})) + ", queue " +
                         std::to_string(cycle_->actionQueue.size()) + ", popup " +
                         (gd && Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) ? "open" : "none") + " " +
                         popupType + ", " + std::to_string(presenter_->Picks()) + " picks made, " +
                         std::to_string(presenter_->PopupsClosed()) + " popups and results closed)"};
}

engine::Result<SimSpin> SimDriverV1::Spin() {
    if (!cycle_) return engine::Error{"the simulator has not entered a stage"};
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    SimSpin spin;
    std::int64_t before = gd->usr.uInfo.coin;
    if (!presenter_->SpinWaiting()) {
        // A paid spin: the player taps the spin button, and the bar takes the stake. A player short of
        // it buys coins; the stake is never refused. A bonus's free spin is tapped too, and costs nothing.
        const auto stake = BonusRunWaits() ? 0 : Lib::UtilNumber::TruncToLong(gd->betMoney);
        if (gd->usr.uInfo.coin < stake) {
            bought_ += stake - gd->usr.uInfo.coin;
            SetCoins(stake);
        }
        before = gd->usr.uInfo.coin;
        bar_->EvUI_Spin();
        spin.stake = before - gd->usr.uInfo.coin;
        for (int i = 0; i < kMaxStartFrames && !presenter_->SpinWaiting(); ++i) {
            engine_->Step();
            ++frames_;
        }
        if (!presenter_->SpinWaiting())
            return engine::Error{"the stage did not start the spin (state " +
                                 std::to_string(static_cast<int>(sd->stageSceneState)) + ")"};
    }
    if (HasFlag(sd->stageSceneState, SS::Es_FS)) spin.kind = SimSpin::Kind::Free;
    else if (HasFlag(sd->stageSceneState, SS::Es_Respin)) spin.kind = SimSpin::Kind::Respin;
    const bool inRun = spin.kind == SimSpin::Kind::Free;
    const std::int64_t jackpots = presenter_->Jackpots(), jackpotWin = presenter_->JackpotWin();
    const std::int64_t bonuses = presenter_->Bonuses(), bonusWin = presenter_->BonusWin();
    const int runLength = sd->fsMax;

    if (play_ == V1Play::Headless) presenter_->StopReels();
    else presenter_->TakeSpin();
    if (auto played = PlayOut(); !played) return engine::Error{played.error()};

    // What the spin moved into the player's coins, its stake given back: its win, however the stage paid
    // it (its count-up, a run's total, a jackpot, a bonus).
    spin.win = gd->usr.uInfo.coin - before + spin.stake;
    spin.level = sd->winLevel;
    const bool nextInRun = HasFlag(sd->stageSceneState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS);
    if (!inRun && nextInRun) spin.fsStarted = sd->fsMax;
    if (inRun && nextInRun && sd->fsMax > runLength) spin.fsAdded = sd->fsMax - runLength;
    spin.respinNext = presenter_->SpinWaiting() && HasFlag(sd->stageSceneState, SS::Es_Respin);
    spin.jackpots = static_cast<int>(presenter_->Jackpots() - jackpots);
    spin.jackpotWin = presenter_->JackpotWin() - jackpotWin;
    spin.bonus = presenter_->Bonuses() > bonuses;
    spin.bonusWin = presenter_->BonusWin() - bonusWin;
    return spin;
}

} // namespace Tarvo::Sim
