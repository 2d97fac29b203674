#include "app/SimDriver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/SimHeadlessPlot.h"
#include "app/SimHeadlessV2.h"
#include "app/SimPlot.h"
#include "app/SimStageScene.h"
#include "app/harness/StageSession.h"
#include "core/CoreComponents.h"
#include "core/base/FlagWord.h"
#include "core/errors/IErrorChannel.h"
#include "core/errors/ThreadErrorChannel.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/EngineComponents.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "platform/net/Reachability.h"
#include "platform/storage/Preferences.h"
#include "shared_ui/SharedUiComponents.h"
#include "shared_ui/wheel/EnumWheelSlotType.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/IRespin.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene_v2::EnumStageHitState;
using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

namespace {

// What the math needs of the stage scene; the reels, the count-up and the stage's looks stay out.
// The bonus symbol's part stays (it decides the bonus); the bonus game's screen goes, its math is played
// by the driver.
const std::set<std::string> kMathObjects = {"Main Camera",    "MainCanvas",   "StageSceneData", "StageSceneInit",
                                            "Engine",         "Scatter",      "Respin",         "SpinBar",
                                            "NormalSpinLook", "FreeSpinLook", "FreeSpinResult", "Bonus"};

bool RefersToDropped(const nlohmann::json& j, const std::set<std::string>& kept) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return false;
    const std::string path = j["ref"].get<std::string>();
    return !kept.count(path.substr(0, path.find('/')));
}

// Fields that name an object left out read empty, as a scene without that part would have them.
void DropRefs(nlohmann::json& j, const std::set<std::string>& kept) {
    if (j.is_array()) {
        for (auto& v : j) {
            if (RefersToDropped(v, kept)) v = nullptr;
            else DropRefs(v, kept);
        }
    } else if (j.is_object()) {
        for (auto& [key, v] : j.items()) {
            if (RefersToDropped(v, kept)) v = nullptr;
            else DropRefs(v, kept);
        }
    }
}

} // namespace

void PrepareSim(const std::string& homeDir) {
    std::filesystem::create_directories(homeDir);
    engine::Application::SetPersistentDataPath(homeDir);
    platform::Preferences::SetCurrent(
        std::make_unique<platform::Preferences>((std::filesystem::path(homeDir) / "prefs.db").string()));
    // Online, as far as the stage asks: no spin asks the system for its network interfaces.
    platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The same fixed day as a played session, so a seed replays the same draws.
    engine::Clock::SetUtc(2026, 12, 27, 12, 0, 0);
    engine::RegisterEngineComponents();
    Lib::RegisterCoreComponents();
    Lib::RegisterSharedUiComponents();
    StageScene_v2::RegisterStageV2Components();
    StageScene::RegisterStageV1Components();
}

SimDriver::SimDriver(SimOptions options)
    : options_(std::move(options)),
      channel_(std::make_shared<SimErrorChannel>()),
      channelScope_(std::make_unique<Lib::ThreadErrorChannelScope>(channel_)) {}

SimDriver::~SimDriver() {
    engine_.reset();
    channelScope_.reset();
}

std::int64_t SimDriver::Errors() const { return channel_->reports; }
std::vector<std::string> SimDriver::FirstErrors() const { return channel_->first; }

StageSceneData* SimDriver::Hub() const { return engine_ ? StageSceneData::Instance() : nullptr; }

bool SimDriver::NextStartsItself() const {
    const StageSceneData* sd = Hub();
    return sd && presenter_ && presenter_->SpinAsked();
}

std::int64_t SimDriver::Coins() const {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return gd ? gd->usr.uInfo.coin : 0;
}

void SimDriver::SetCoins(std::int64_t coins) {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->usr.uInfo.coin = coins;
}

SimBanks SimDriver::Banks() const {
    SimBanks b;
    StageSceneData* hub = Hub();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!hub || !gd || !hub->userStage) return b;
    // A pool never filled holds nothing.
    const auto pool = [](std::int64_t v) { return v == Lib::StageInfo::kUnsetPool ? 0 : v; };
    const Lib::StageInfo& info = hub->ClassInfo();
    b.tbm = pool(info.tbm);
    b.tbm2 = pool(info.tbm2);
    b.jptbm = info.jptbm;
    b.hbm = gd->usr.uLoc.hbm;
    return b;
}

namespace {

// The scene object at `path` ("a/b/c") of a scene description, or null.
const nlohmann::json* ObjectAt(const nlohmann::json& objects, const std::string& path) {
    const nlohmann::json* list = &objects;
    const nlohmann::json* found = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        if (list && list->is_array())
            for (const auto& o : *list)
                if (o.is_object() && o.value("name", std::string()) == name) {
                    found = &o;
                    break;
                }
        if (!found || slash == std::string::npos) return found;
        list = found->contains("children") ? &(*found)["children"] : nullptr;
        start = slash + 1;
    }
    return found;
}

// The fields of the component `type` on the object, or null.
const nlohmann::json* FieldsOf(const nlohmann::json* object, const std::string& type) {
    if (!object || !object->contains("components")) return nullptr;
    for (const auto& c : (*object)["components"])
        if (c.is_object() && c.value("type", std::string()) == type) return c.contains("fields") ? &c["fields"] : &c;
    return nullptr;
}

std::string RefPath(const nlohmann::json& r) {
    return r.is_object() && r.contains("ref") && r["ref"].is_string() ? r["ref"].get<std::string>() : std::string();
}

} // namespace

namespace {

// The count-pick levels of a bonus game's fields.
engine::Result<std::vector<SimBonusLevel>> CountLevels(const nlohmann::json& objects, const nlohmann::json* game) {
    std::vector<SimBonusLevel> levels;
    if (game->value("getTotalMoney", false) || game->contains("bigBonusLevel") || game->contains("gaugeObject") ||
        game->value("pageChangeType", 0) == 2 || game->value("pageChangeType", 0) == 4)
        return engine::Error{"bonus games with a gauge, a big bonus or changing and repeated levels"};
    if (!game->contains("gameLevels") || !(*game)["gameLevels"].is_array() || (*game)["gameLevels"].empty())
        return engine::Error{"a bonus game without levels"};
    constexpr int kCount = 7, kCountCoin = 9; // the reward rows of a count-pick level
    for (const auto& r : (*game)["gameLevels"]) {
        const nlohmann::json* l = FieldsOf(ObjectAt(objects, RefPath(r)), "GameLevel");
        if (!l || l->value("selectType", 0) != 0 || l->value("fixedReward", false))
            return engine::Error{"bonus levels other than plain picks"};
        const auto kinds = l->value("rewardType", std::vector<int>{});
        if (kinds != std::vector<int>{kCount, kCountCoin}) return engine::Error{"bonus levels other than count picks"};
        SimBonusLevel level;
        const auto& rows = (*l)["rewardValue"];
        if (!rows.is_array() || rows.empty() || !rows[0].contains("col"))
            return engine::Error{"a count-pick level without counts"};
        for (const auto& v : rows[0]["col"]) level.counts.push_back(static_cast<int>(v.get<float>()));
        level.picks = l->value("maxCount", 1);
        const std::size_t objectsShown = l->contains("selectObjects") ? (*l)["selectObjects"].size() : 0;
        if (level.counts.size() != objectsShown || level.counts.size() < 2)
            return engine::Error{"a count-pick level whose counts do not match its objects"};
        levels.push_back(std::move(level));
    }
    return levels;
}

// The jackpot game's big-bonus level: a ladder of boxes with the big prize's column alone.
engine::Result<SimJackpot> JackpotLevel(const nlohmann::json& objects, const nlohmann::json& game) {
    const nlohmann::json* l = game.contains("bigBonusLevel")
                                  ? FieldsOf(ObjectAt(objects, RefPath(game["bigBonusLevel"])), "BigBonusLevel")
                                  : nullptr;
    if (!l) return engine::Error{"a multi-bonus jackpot game without a big-bonus level"};
    constexpr int kBigPrize = 6; // the reward row of the ladder
    if (l->value("selectType", 0) != 0 || l->value("rewardType", std::vector<int>{}) != std::vector<int>{kBigPrize})
        return engine::Error{"jackpot games other than a plain ladder of boxes"};
    SimJackpot j;
    const auto& rows = (*l)["rewardValue"];
    if (!rows.is_array() || rows.empty() || !rows[0].contains("col"))
        return engine::Error{"a jackpot ladder without its big-prize column"};
    for (const auto& v : rows[0]["col"]) j.values.push_back(v.get<float>());
    j.base = l->value("baseBigBonusCount", 1);
    j.failLimit = game.contains("bigSelCnt") && game["bigSelCnt"].is_array() && !game["bigSelCnt"].empty();
    if (l->contains("selectObjects") && (*l)["selectObjects"].is_array())
        for (const auto& r : (*l)["selectObjects"]) {
            const nlohmann::json* box = FieldsOf(ObjectAt(objects, RefPath(r)), "SelectObject");
            if (!box) return engine::Error{"a jackpot box without its pickable part"};
            ++j.objects;
            if (!box->contains("rewardText") || (*box)["rewardText"].is_null()) j.shown = false;
        }
    if (j.objects < 2 || static_cast<std::size_t>(j.objects) != j.values.size())
        return engine::Error{"a jackpot ladder whose column does not match its boxes"};
    return j;
}

// The bonus root's object of the scene's bonus, or null.
const nlohmann::json* BonusRootObject(const nlohmann::json& objects) {
    const nlohmann::json* bonus = nullptr;
    for (const auto& o : objects)
        if (FieldsOf(&o, "Bonus")) bonus = FieldsOf(&o, "Bonus");
    if (!bonus || !bonus->contains("bonusRoot")) return nullptr;
    return ObjectAt(objects, RefPath((*bonus)["bonusRoot"]));
}

} // namespace

// The bonus root is the game a plot names as its own (stage 1800's archery): the plot plays it.
bool PlotOwnsBonusRoot(const nlohmann::json& scene) {
    if (!scene.contains("objects")) return false;
    const nlohmann::json* root = BonusRootObject(scene["objects"]);
    if (!root) return false;
    const std::string name = root->value("name", std::string());
    for (const auto& o : scene["objects"])
        if (const nlohmann::json* c = FieldsOf(&o, "Plot_Common"); c && c->contains("customBonusGame")) {
            const std::string path = RefPath((*c)["customBonusGame"]);
            if (path.substr(0, path.find('/')) == name) return true;
        }
    return false;
}

engine::Result<std::vector<SimBonusLevel>> BonusMath(const nlohmann::json& scene) {
    if (!scene.contains("objects") || PlotOwnsBonusRoot(scene)) return std::vector<SimBonusLevel>{};
    const nlohmann::json& objects = scene["objects"];
    const nlohmann::json* rootObject = BonusRootObject(objects);
    if (!rootObject) return std::vector<SimBonusLevel>{};
    if (FieldsOf(rootObject, "MultiBonusController")) return engine::Error{"a multi bonus"};
    const nlohmann::json* game = FieldsOf(rootObject, "BonusGame");
    if (!game) return engine::Error{"a bonus root without a bonus game"};
    return CountLevels(objects, game);
}

engine::Result<std::optional<SimMultiBonus>> MultiBonusMath(const nlohmann::json& scene) {
    if (!scene.contains("objects")) return std::optional<SimMultiBonus>{};
    const nlohmann::json& objects = scene["objects"];
    const nlohmann::json* controller = FieldsOf(BonusRootObject(objects), "MultiBonusController");
    if (!controller) return std::optional<SimMultiBonus>{};
    SimMultiBonus m;
    const nlohmann::json* wheel = controller->contains("wheel")
                                      ? FieldsOf(ObjectAt(objects, RefPath((*controller)["wheel"])), "Wheel2")
                                      : nullptr;
    if (!wheel) return engine::Error{"a multi bonus without a wheel"};
    m.amounts = wheel->value("amounts", std::vector<int>{});
    m.slotTypes = wheel->value("slotTypes", std::vector<int>{});
    if (m.amounts.size() != m.slotTypes.size() || m.amounts.size() < 16)
        return engine::Error{"a multi-bonus wheel whose segments do not match its amounts"};
    // The two pick games, then the jackpot game, a big bonus.
    constexpr std::size_t kPickGames = 2;
    if (controller->contains("bonusGames") && (*controller)["bonusGames"].is_array())
        for (const auto& r : (*controller)["bonusGames"]) {
            const nlohmann::json* game = FieldsOf(ObjectAt(objects, RefPath(r)), "BonusGame");
            if (!game) return engine::Error{"a multi-bonus prize game without a bonus game"};
            if (m.games.size() == kPickGames) {
                auto jackpot = JackpotLevel(objects, *game);
                if (!jackpot) return engine::Error{jackpot.error()};
                m.jackpot = std::move(*jackpot);
                break;
            }
            auto levels = CountLevels(objects, game);
            if (!levels) return engine::Error{levels.error()};
            m.games.push_back(std::move(*levels));
        }
    m.retriggerSelects = controller->value("retriggerSelects", m.retriggerSelects);
    m.freeSpinCount = controller->value("freeSpinCount", 0);
    if (const nlohmann::json* rt = controller->contains("retriggerGame")
                                       ? FieldsOf(ObjectAt(objects, RefPath((*controller)["retriggerGame"])),
                                                  "BonusGame")
                                       : nullptr;
        rt && rt->contains("gameLevels") && (*rt)["gameLevels"].is_array() && !(*rt)["gameLevels"].empty()) {
        const nlohmann::json* l = FieldsOf(ObjectAt(objects, RefPath((*rt)["gameLevels"][0])), "GameLevel");
        const auto kinds = l ? l->value("rewardType", std::vector<int>{}) : std::vector<int>{};
        constexpr int kGrade = 1;
        const auto row = std::find(kinds.begin(), kinds.end(), kGrade);
        const auto& rows = l ? (*l)["rewardValue"] : nlohmann::json();
        const auto r = static_cast<std::size_t>(row - kinds.begin());
        if (row != kinds.end() && rows.is_array() && r < rows.size() && rows[r].contains("col"))
            for (const auto& v : rows[r]["col"]) m.retriggerGrades.push_back(v.get<float>());
    }
    return std::optional<SimMultiBonus>{std::move(m)};
}

std::string UnsupportedMath(const StageSceneData& sd, bool bonusPlayable, bool plotPlayable) {
    using StageScene_v2::EnumBonusFSType;
    using StageScene_v2::EnumScatterType;
    using StageScene_v2::EnumSymbolRole;
    const auto& sym = sd.jsonRule_Symbol;
    const auto& rule = sd.jsonRule_Engine.rule;
    if (sym.bonusId >= 0 && !bonusPlayable) return "bonus games";
    if (!sym.jackpotId.empty()) return "jackpot symbols";
    if (!sym.collectId.empty() && !plotPlayable) return "collect symbols";
    if (sd.optChangeSymbol) return "changing symbols";
    // The reels hold locking symbols through a respin, and the math plays on without them unless a draw
    // writes the held cells back into its window; only then are the reels part of the math.
    for (const auto* item : {&rule.ns, &rule.fs}) {
        if (item->symbol.flag.nudging == 1) return "nudging reels";
        for (const auto* chain : {&item->gen.first, &item->gen.firstEnd, &item->gen.second, &item->gen.secondEnd})
            if (std::find(chain->begin(), chain->end(), EnumSymbolRole::Locking) != chain->end())
                return "held cells that the draw writes back";
    }
    // A run paid as one total is settled by its plot (the guest train's multiplier).
    if (rule.bonusFS.totalMoney && !plotPlayable) return "free spins paid as one total";
    if (rule.bonusFS.type == EnumBonusFSType::Lock || rule.bonusFS.type == EnumBonusFSType::Expand)
        return "locked or expanding free-spin reels";
    const EnumScatterType scatter = sd.jsonRule_Pay.payNS.scatter.type;
    // A free-spin choice is played as a player picks it: it needs the options the scene offers.
    if (scatter == EnumScatterType::Select && sd.optFsSelect.empty()) return "scatter choices without options";
    if (scatter == EnumScatterType::Bonus) return "scatter bonuses";
    if (HasFlag(sd.jsonRule_Engine.initOption.flagOption, StageScene_v2::EnumInitFlag::Plot) && !plotPlayable)
        return "plots";
    if (const StageScene_v2::IRespin* r = sd.respin.get(); r && r->RespinType() == StageScene_v2::EnumRespinType::Spin3)
        return "three-spin respins";
    return {};
}

engine::Result<void> SimDriver::Enter() {
    const std::filesystem::path data(options_.dataDir);
    engine_ = std::make_unique<engine::Engine>();

    // The global store and the in-app server with the local game data copy, as a played session has them.
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return engine::Error{"no global store"};
    gd->rnd = engine::SysRandom(options_.seed);
    gd->isFirst = true;
    gd->usr.uInfo.uid = 1;
    gd->usr.pf = 0;
    const int sno = options_.stage;
    if (auto opened = StageScene_v2::StageSession::OpenServerAndStage(*gd, data, sno, options_.roomClass); !opened)
        return engine::Error{opened.error()};

    EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
        if (const Lib::GlobalData* g = Lib::GlobalData::Instance()) acts_.push_back(g->actID);
    });
    // The stage scene from its bundle, with only its math parts.
    auto file = ReadStageScene(data, sno);
    if (!file) return engine::Error{file.error()};
    nlohmann::json& scene = file->scene;
    auto multi = MultiBonusMath(scene);
    if (!multi)
        return engine::Error{"stage " + std::to_string(sno) + " uses " + multi.error() +
                             ", which the simulator does not play"};
    multi_ = std::move(*multi);
    if (!multi_) {
        auto bonusMath = BonusMath(scene);
        if (!bonusMath)
            return engine::Error{"stage " + std::to_string(sno) + " uses " + bonusMath.error() +
                                 ", which the simulator does not play"};
        bonusMath_ = std::move(*bonusMath);
    }
    wheelRnd_.InitState(options_.seed ^ 0x2545f491);
    jackpotRnd_ = engine::SysRandom(options_.seed ^ 0x1b873593);
    bonusRnd_ = engine::SysRandom(options_.seed ^ 0x5bd1e995);
    // A plot stays with what it refers to: it is played with its own code.
    std::set<std::string> keep = kMathObjects;
    const std::set<std::string> plotObjects = PlotObjects(scene["objects"]);
    keep.insert(plotObjects.begin(), plotObjects.end());
    if (!plotObjects.empty()) {
        // A simulated player has seen every tutorial.
        gd->isTutorial = false;
        if (auto sprites = StageScene_v2::StageSession::LoadBundleSprites(*file->bundle, file->bundlePath); !sprites)
            return engine::Error{sprites.error()};
    }
    nlohmann::json kept = nlohmann::json::array();
    for (auto& o : scene["objects"])
        if (o.is_object() && o.contains("name") && o["name"].is_string() && keep.count(o["name"].get<std::string>()))
            kept.push_back(o);
    scene["objects"] = std::move(kept);
    DropRefs(scene["objects"], keep);
    // As a played stage comes up: behind the loading screen, then on its own.
    if (auto up = BringUpStageScene(*engine_, sno, scene, "the stage's math parts", 3, 1); !up)
        return engine::Error{up.error()};

    StageSceneData* sd = Hub();
    if (!sd) return engine::Error{"the stage scene has no stage hub"};
    cycle_ = dynamic_cast<StageScene_v2::Play::Engine_Std*>(sd->engine.get());
    scatter_ = dynamic_cast<StageScene_v2::Play::Scatter*>(sd->scatter.get());
    bar_ = dynamic_cast<StageScene_v2::SpinBar*>(sd->spinBar.get());
    if (!cycle_ || !bar_) return engine::Error{"stage " + std::to_string(sno) + " has no spin cycle or spin bar"};
    if (multi_) {
        // The tuning the controller reads as the stage comes up, and its kinds the simulator plays.
        ReadMultiTuning(sd->bonusExternalString, multiTuning_);
        // The first cycle's steps, as the controller takes them up with the tuning.
        StageScene_v2::Bonus::FillWheelBag(wheelBag_, multiTuning_.wSelCnt);
        StageScene_v2::Bonus::ApplyMultiStepPlan(
            sd->plotExternalString, *sd, stepRtCnt_, stepWResult_, stepForceFs_,
            [this](const std::vector<std::int32_t>& counts) { StageScene_v2::Bonus::FillWheelBag(wheelBag_, counts); });
        const auto& counts = multiTuning_.wSelCnt;
        const auto jackpot = static_cast<std::size_t>(StageScene_v2::Bonus::MultiKind::Jackpot);
        if (jackpot < counts.size() && counts[jackpot] > 0 && !multi_->jackpot)
            return engine::Error{"stage " + std::to_string(sno) + " has jackpot prizes but no jackpot game"};
        if (multi_->jackpot) {
            if (multiTuning_.bigCnt) multi_->jackpot->base = *multiTuning_.bigCnt;
            jackpotMaxFail_ = Lib::UtilPrefs::GetInt(
                StageScene_v2::Bonus::BonusGame::MaxFailCountKey(sd->gameId, sd->stageClassLevel), -1);
        }
    }
    const bool plotOnQueue = !plotObjects.empty();
    if (plotOnQueue) {
        // A plot plays on the stage's own routines with what the table of plot stages hands it.
        if (multi_ || !PlotStagePlays(sno))
            return engine::Error{"stage " + std::to_string(sno) + " has a plot the simulator does not play"};
        // The plot's text is saved at every spin but read only by a next visit: it is written if read.
        sd->plotTextOnRead = true;
    }
    const bool plotBonus = plotOnQueue && PlotOwnsBonusRoot(scene);
    if (const std::string what = UnsupportedMath(*sd, !bonusMath_.empty() || multi_.has_value() || plotBonus,
                                                 plotOnQueue);
        !what.empty())
        return engine::Error{"stage " + std::to_string(sno) + " uses " + what + ", which the simulator does not play"};
    // A simulation sends no game-log datagrams.
    sd->reports.sendLog = [](const std::string&) {};
    // The stage state is saved as the cycle goes, but not written out as the text a next visit reads:
    // a simulation never comes back, and that text took half of every spin.
    EventBag::RemoveListening(EnumEvent::Ev_SaveStateLocal, sd, &StageSceneData::Ev_SaveStateLocal);
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, sd, &StageSceneData::StateSave);
    sd->keepSettledSpins = false;
    if (options_.betLevel >= 0) {
        sd->betLevel = options_.betLevel;
        // The rate the pools fill by, as the stage's room reply sets it for the bet in play.
        gd->betLevel = options_.betLevel;
        gd->currentBetRate = static_cast<int>(std::lround(std::pow(10.0, static_cast<double>(sd->stageClassLevel)) *
                                                          std::pow(2.0, static_cast<double>(options_.betLevel))));
        bar_->SetBetValue();
        sd->betMoney = gd->betMoney;
    }
    if (gd->betMoney <= 0) return engine::Error{"stage " + std::to_string(sno) + " has no bet"};
    {
        // The stage plays its own queue: the presenter keeps the books of the parts left out.
        engine::GameObject* presenterObject = engine::GameObject::Create("HeadlessPresenter");
        presenterObject->SetActive(false);
        presenter_ = presenterObject->AddComponent<HeadlessPresenterV2>();
        presenter_->choices = &bonusRnd_;
        // The spins the stage asks for by itself start when the driver plays them, as the player's do.
        using Bar = StageKernel::SpinBarFrame<StageScene_v2::SpinBarNames>;
        EventBag::RemoveListening(EnumEvent::EvUI_Spin, static_cast<Bar*>(bar_), &Bar::EvUI_Spin);
        // A plot's pick games are tapped, and its scenes wait for their tweens and clips: its frames are
        // watched.
        if (plotOnQueue) plotPresenter_ = presenterObject->AddComponent<HeadlessPlotPresenter>();
        presenterObject->SetActive(true);
        engine_->SetUnwatched(!plotOnQueue);
    }
    // The simulated player is never kept on the device: a simulation never comes back, and writing the
    // player's records at each change of a run took a third of its spins.
    gd->usr.pf = -1;
    // Nothing steps frames from here on: what waits for a frame is presentation and is dropped (a plot
    // stage's own scenes run between spins).
    if (plotPresenter_) return EnterPlotOnQueue();
    engine_->routines().StopAll();
    return {};
}

namespace {
// Frames a spin's cycle may take on the engine's own queue before the driver reports that the stage
// never came to rest.
constexpr int kMaxFramesPerSpin = 2000;
// The virtual length of such a frame, and the calendar's step in it: so small that the clock's sum of
// milliseconds does not change at all, so no millisecond the generator seeds from moves over a long run.
constexpr float kAtOnceSeconds = 2.117f;
constexpr float kCalendarStep = 1e-30f;
} // namespace

void SimDriver::StepAtOnce() {
    engine::TimeState& t = engine_->time();
    const float step = t.fixedStep, scale = t.timeScale;
    t.fixedStep = kCalendarStep;
    t.timeScale = kAtOnceSeconds / kCalendarStep;
    engine_->Step();
    ++frames_;
    t.fixedStep = step;
    t.timeScale = scale;
}

bool SimDriver::AtRest() const {
    // Asked at every frame of a spin: the presenter keeps the hub and the store by handle.
    const StageSceneData* sd = presenter_->Hub();
    const Lib::GlobalData* gd = presenter_->Store();
    if (!sd || !gd) return true;
    // A run or a respin starts its next spin by itself, after its waits.
    if (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS) ||
        HasFlag(sd->nextState, SS::Es_Respin))
        return false;
    constexpr SS kBusy = SS::Es_Spin | SS::Es_BonusGame | SS::Es_BonusReady | SS::Es_BonusNext;
    return HasFlag(sd->stageState, SS::Es_Play) && (sd->stageState & kBusy) == SS{} && cycle_->actionQueue.empty() &&
           !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) && engine_->routines().LiveCount() == 0;
}

engine::Result<void> SimDriver::StartSpin(SimSpin& spin) {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (HasFlag(sd->stageState, SS::Es_FS)) spin.kind = SimSpin::Kind::Free;
    else if (HasFlag(sd->nextState, SS::Es_Respin)) spin.kind = SimSpin::Kind::Respin;
    // The bar takes the stake (or counts the free spin down) and starts the cycle.
    if (spin.kind == SimSpin::Kind::Free) {
        bar_->EvUI_SpinFS();
    } else {
        const auto stake = Lib::UtilNumber::TruncToLong(gd->betMoney);
        if (spin.kind == SimSpin::Kind::Normal && gd->usr.uInfo.coin < stake) {
            // A player short of the stake buys coins; the stake is never refused.
            bought_ += stake - gd->usr.uInfo.coin;
            gd->usr.uInfo.coin = stake;
        }
        const std::int64_t before = gd->usr.uInfo.coin;
        bar_->EvUI_SpinNS();
        spin.stake = before - gd->usr.uInfo.coin;
    }
    if (!HasFlag(sd->stageState, SS::Es_Spin))
        return engine::Error{"the stage did not start the spin (state " +
                             std::to_string(static_cast<int>(sd->stageState)) + ")"};
    return {};
}

engine::Result<SimSpin> SimDriver::SpinOnQueue() {
    if (plotPresenter_) return SpinPlotOnQueue();
    StageSceneData* sd = Hub();
    SimSpin spin;
    wheelJoined_ = 0; // a spin that failed part-way leaves nothing for this one
    // A paid spin, or the one the stage asked for as the last one played out.
    presenter_->TakeSpinAsk();
    if (auto started = StartSpin(spin); !started) return engine::Error{started.error()};
    const bool inRun = spin.kind == SimSpin::Kind::Free;
    const int runLength = sd->fsMax;

    presenter_->ClearFault();
    presenter_->StopReels();
    spin.win += cycle_->spinMoney;
    spin.level = sd->winLevel;
    int frames = 0;
    while (!presenter_->SpinAsked() && !AtRest() && presenter_->Fault().empty() && frames < kMaxFramesPerSpin) {
        StepAtOnce();
        ++frames;
        // The bonus game's math, played once the frame that showed it is over.
        if (presenter_->TakeBonus()) PlayBonus(spin);
    }
    if (!presenter_->Fault().empty()) return engine::Error{presenter_->Fault()};
    if (frames >= kMaxFramesPerSpin)
        return engine::Error{"the stage did not come to rest (state " +
                             std::to_string(static_cast<int>(sd->stageState)) + ", queue " +
                             std::to_string(cycle_->actionQueue.size()) + ", next state " +
                             std::to_string(static_cast<int>(sd->nextState)) + ", hits " +
                             std::to_string(static_cast<int>(sd->hitState)) + ", free spins " +
                             std::to_string(sd->fsCnt) + " of " + std::to_string(sd->fsMax) + ")"};
    KeepRunCounts(spin, inRun, runLength);
    // What still waits for frames is presentation and goes; then the virtual clock ticks one frame, so the
    // draws the generator seeds from the clock's millisecond differ from spin to spin, as they do in play.
    engine_->routines().StopAll();
    engine_->Step();
    return spin;
}

void SimDriver::KeepRunCounts(SimSpin& spin, bool inRun, int runLength) {
    const StageSceneData* sd = Hub();
    const bool nextInRun = HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS);
    if (!inRun && nextInRun) spin.fsStarted = sd->fsMax;
    // The free spins a bonus's wheel added to the run are no retrigger's.
    const int added = sd->fsMax - runLength - std::exchange(wheelJoined_, 0);
    if (inRun && nextInRun && added > 0) spin.fsAdded = added;
    spin.respinNext = presenter_->SpinAsked() && HasFlag(sd->nextState, SS::Es_Respin);
}

engine::Result<SimSpin> SimDriver::Spin() {
    if (!cycle_) return engine::Error{"the simulator has not entered a stage"};
    return SpinOnQueue();
}

std::int64_t SimDriver::PlayCountLevels(const std::vector<SimBonusLevel>& levels) {
    StageSceneData* sd = Hub();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const float bet = sd->AvgTotalBet();
    const int lev = gd->usr.uInfo.lev;
    std::int64_t total = 0;
    for (const SimBonusLevel& level : levels) {
        const int n = static_cast<int>(level.counts.size());
        // The level's picks with the stage's extra ones, one fewer than its objects at most.
        const int picks = std::clamp(level.picks + sd->bonusFailCount, 0, n - 1);
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
        for (int i = n - 1; i > 0; --i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(bonusRnd_.Next(i + 1))]);
        for (int k = 0; k < picks; ++k) {
            const int count = level.counts[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
            total += Lib::UtilNumber::CutNumberHead(bet * static_cast<float>(count) * static_cast<float>(lev), 3);
        }
    }
    return total;
}

void SimDriver::PlayBonus(SimSpin& spin) {
    if (multi_) {
        PlayMultiBonus(spin);
        return;
    }
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    // The bonus action hands over and the game starts: its money is asked for, as a stage without a plot
    // asks for it.
    sd->enumStageState |= SS::Es_BonusGame;
    sd->enumStageState &= ~(SS::Es_BonusReady | SS::Es_BonusNext);
    sd->suState.state |= 2;
    sd->RemoveHitState(HS::Es_BonusCurrent);
    Lib::SendAct(Lib::GlobalData::Instance(), Lib::kActBonusSelect);
    const std::int64_t total = PlayCountLevels(bonusMath_);
    spin.bonus = true;
    spin.bonusWin = total;
    spin.win += total;
    // The settlement: the count-up credits the total, act 15300 settles it, the pool pays it.
    if (total > 0) {
        gd->usr.uInfo.coin = StageScene_v2::Play::CoinAni_Std::AddSaturated(gd->usr.uInfo.coin, total);
        gd->lastWin = total;
        gd->ty = 0;
        gd->stepA = 0;
        Lib::SendAct(Lib::GlobalData::Instance(), Lib::kActBonusCoin);
        if (!(0 <= sd->nStep && sd->nStep < sd->subStep)) sd->TakeMoney(static_cast<float>(total));
    }
    cycle_->EvBnNg_PlayBonusEn();
}

void SimDriver::PlayMultiBonus(SimSpin& spin) {
    namespace MB = StageScene_v2::Bonus;
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    // The bonus action hands over and the controller opens: the open batch is settled first.
    sd->enumStageState |= SS::Es_BonusGame;
    sd->enumStageState &= ~(SS::Es_BonusReady | SS::Es_BonusNext | SS::Es_Play);
    sd->RemoveHitState(HS::Es_BonusCurrent);
    Lib::SendAct(Lib::GlobalData::Instance(), Lib::kActSpinBatch);
    spin.bonus = true;
    const float bet = sd->AvgTotalBet();
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel);
    const std::vector<MB::MultiStepResult> plan = MB::DrawMultiPlan(rtResults_, multiTuning_.rtSelCnt, wheelBag_,
                                                                    multiTuning_.wSelCnt, wheelRnd_,
                                                                    MB::MultiCoinBase(bet, factor), {});
    if (plan.empty()) {
        // Without a plan the bonus hands straight back, as the controller does.
        sd->enumStageState |= SS::Es_Play;
        cycle_->EvBnNg_PlayBonusEn();
        return;
    }
    // The coin segments' amounts from the plan's first coin base, as the wheel is set up.
    std::int32_t base = MB::MultiCoinBase(bet, factor);
    for (const MB::MultiStepResult& s : plan)
        if (s.gNo == static_cast<int>(MB::MultiKind::Coin)) {
            base = s.bm;
            break;
        }
    std::vector<int> amounts = multi_->amounts;
    MB::SetWheelCoinAmounts(amounts, multiTuning_.wCoin, base);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        const int gNo = plan[k].gNo;
        if (gNo >= 0 && static_cast<std::size_t>(gNo) < spin.prizes.size())
            ++spin.prizes[static_cast<std::size_t>(gNo)];
        const int segment = MB::MultiTargetSegment(gNo, wheelRnd_);
        std::int64_t won = 0;
        if (segment >= 0 && static_cast<std::size_t>(segment) < amounts.size()) {
            const auto s = static_cast<std::size_t>(segment);
            const auto type = static_cast<Lib::EnumWheelSlotType>(multi_->slotTypes[s]);
            if (type == Lib::EnumWheelSlotType::Coin) won = amounts[s];
            else if (type == Lib::EnumWheelSlotType::Bonus) {
                const std::size_t game = amounts[s] == -1 ? 0 : 1;
                if (game < multi_->games.size()) won = PlayCountLevels(multi_->games[game]);
            } else if (type == Lib::EnumWheelSlotType::FreeSpin) {
                // Paid by the engine spin by spin; only counted into the bonus's total here.
                total += PlayWheelFreeSpins();
            } else if (type == Lib::EnumWheelSlotType::Jackpot) {
                won = PlayJackpot(spin);
            }
        }
        // Each prize is followed by the retrigger game, whose steering (and its win flag) ends with it.
        sd->bonusState &= ~(StageScene_v2::EnumBonusState::Es_Manipulate |
                            StageScene_v2::EnumBonusState::Es_BigbonusWin);
        // Each prize is credited on the device as it is won and reported (2051 while spins follow).
        total += won;
        gd->collectWinMoney = static_cast<std::int32_t>(won);
        gd->usr.uInfo.coin = StageScene_v2::Play::CoinAni_Std::AddSaturated(gd->usr.uInfo.coin, won);
        Lib::SendAct(Lib::GlobalData::Instance(),
                     k + 1 < plan.size() ? Lib::kSockActCollectWinFlag : Lib::kSockActCollectWin);
    }
    // The retrigger game is steered onto a slot that goes on to the wheel, every time: the plan's last
    // one ends the bonus with what that slot holds, which the in-app server settles.
    std::vector<float> selects = multi_->retriggerSelects;
    MB::SetRetriggerSelects(selects, MB::MultiConsolation(multiTuning_.rtFailCoin, bet, factor));
    const std::int32_t lastPick = MB::RetriggerSlotCoin(selects, MB::RetriggerSteeredSlot(multi_->retriggerGrades));
    gd->changeCoin = lastPick;
    sd->nonGetMoney = 0;
    if (lastPick > 0) {
        const std::int64_t before = gd->usr.uInfo.coin;
        (void)MB::SettleRetriggerCoin(*gd);
        spin.consolation = gd->usr.uInfo.coin - before;
        total += spin.consolation;
    }
    spin.bonusWin = total;
    spin.win += total;
    // The total's count-up presents what was credited and credits nothing more; it ends the bonus, and
    // the first cycle takes its next step.
    gd->lastWin = total;
    MB::AdvanceMultiStep(*sd, stepWResult_, stepForceFs_,
                         [this](const std::vector<std::int32_t>& counts) { MB::FillWheelBag(wheelBag_, counts); });
    sd->enumStageState |= SS::Es_Play | SS::Es_BonusGame;
    cycle_->EvBnNg_PlayBonusEn();
}

std::int64_t SimDriver::PlayWheelFreeSpins() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const int count = multi_->freeSpinCount;
    if (HasFlag(sd->enumStageState, SS::Es_FS)) {
        // A bonus won in free spins: its free spins join the run, which plays them after the bonus.
        sd->fsCnt += count;
        sd->fsMax += count;
        wheelJoined_ += count;
        return 0;
    }
    // As the controller hands the reels over, the engine's change into free spins starts the bonus's run.
    sd->fsMax = sd->fsCnt = count;
    sd->enumStageState |= SS::Es_Play;
    sd->SetSpinbarAction(StageScene_v2::EnumSpinbarAction::Es_Fs);
    cycle_->FreeSpin();
    PlayWheelRunOnQueue();
    const std::int64_t won = sd->fsTotalMoney;
    // The bonus closes its run as its result popup closes: normal play's state and tables come back.
    sd->enumStageState &= ~(SS::Es_Play | SS::Es_FS);
    sd->nextState &= ~SS::Es_FS;
    sd->enumGen = gd->usr.uExt.boCnt >= 1 ? StageScene_v2::EnumGenState::Es_BoNS : StageScene_v2::EnumGenState::Es_NS;
    sd->enumStageState |= SS::Es_BonusGame;
    sd->SetSpinbarAction(StageScene_v2::EnumSpinbarAction::Es_Ns);
    EventBag::Invoke(EnumEvent::EvPlay_ChangeNS);
    engine_->routines().StopAll();
    return won;
}

bool SimDriver::WheelRunGoesOn() const {
    const StageSceneData* sd = Hub();
    return cycle_->bonusRun_ && HasFlag(sd->enumStageState, SS::Es_FS) &&
           !HasFlag(sd->enumStageState, SS::Es_BonusGame);
}

void SimDriver::PlayWheelRunOnQueue() {
    // The run's change asks for its first spin, each spin's cycle for the next, and the last one's end
    // hands the run back to the bonus. Each spin ends as a spin of the own queue ends: what still waits
    // is presentation, and the clock ticks one frame.
    const auto stepUntil = [this](const auto& done) {
        int frames = 0;
        while (!done() && presenter_->Fault().empty() && frames < kMaxFramesPerSpin) {
            StepAtOnce();
            ++frames;
        }
        return done();
    };
    const auto askedOrOver = [this] { return presenter_->SpinAsked() || !WheelRunGoesOn(); };
    if (!stepUntil(askedOrOver)) {
        if (presenter_->Fault().empty()) presenter_->Fail("the bonus wheel's free spins never started");
        return;
    }
    while (WheelRunGoesOn() && presenter_->Fault().empty()) {
        presenter_->TakeSpinAsk();
        SimSpin spin; // the run's spins are paid as they are won and counted into the bonus's total
        if (auto started = StartSpin(spin); !started) {
            presenter_->Fail("a free spin of the bonus wheel: " + started.error());
            return;
        }
        presenter_->StopReels();
        const bool ended = stepUntil(askedOrOver);
        engine_->routines().StopAll();
        engine_->Step();
        if (!ended) {
            if (presenter_->Fault().empty()) presenter_->Fail("a free spin of the bonus wheel did not come to rest");
            return;
        }
    }
}

} // namespace Tarvo::Sim
