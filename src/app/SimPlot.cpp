#include "app/SimPlot.h"

#include "app/SimPlot1100.h"
#include "app/SimPlot1200.h"
#include "app/SimPlot1800.h"
#include "app/SimPlot200.h"
#include "app/SimPlot300.h"
#include "app/SimPlot600.h"
#include "app/SimPlot700.h"
#include "app/SimPlot800.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "core/store/GlobalData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/render/SpriteAtlas.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/bonus/SelectObject.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage700/Plot700.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/reel/Reel.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;
using HS = StageScene_v2::EnumStageHitState;
using StageScene_v2::Play::PlotData;

namespace {

// The object or one below it holds a plot component (stage 800's plot sits under the stage's skin).
bool HoldsPlot(const nlohmann::json& o) {
    if (!o.is_object()) return false;
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
        for (const auto& c : *cs)
            if (c.is_object() && c.value("type", std::string()) == "Plot_Common") return true;
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (const auto& c : *ch)
            if (HoldsPlot(c)) return true;
    return false;
}

// The top-level names of every object the description refers to, and the pools spawned from by name:
// a plot's "plotPool", and the reels' pool of animated symbols.
void Referred(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto t = j.find("type"); t != j.end() && t->is_string() && *t == "Reel")
            out.insert(StageScene_v2::Play::Reel::kActionPool);
        if (auto r = j.find("ref"); r != j.end() && r->is_string()) {
            const std::string path = r->get<std::string>();
            out.insert(path.substr(0, path.find('/')));
        }
        if (auto pool = j.find("plotPool"); pool != j.end() && pool->is_string()) out.insert(pool->get<std::string>());
        for (const auto& [key, v] : j.items()) Referred(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) Referred(v, out);
    }
}

// The pools a plot's scripts spawn from by name: their string fields named for a pool, as the description
// sets them or, left out, as the script keeps them by default (then the description never names them).
void PoolsNamed(const nlohmann::json& o, std::set<std::string>& out) {
    if (!o.is_object()) return;
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
        for (const auto& c : *cs) {
            if (!c.is_object()) continue;
            nlohmann::json fields = nlohmann::json::object();
            const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(
                c.value("type", std::string()));
            if (type && type->create && type->write) {
                const std::unique_ptr<engine::Component> made = type->create();
                engine::WriteContext w;
                w.nameReference = [](const engine::Object*) { return nlohmann::json(); };
                if (nlohmann::json d = type->write(*made, w); d.is_object()) fields = std::move(d);
            }
            if (auto f = c.find("fields"); f != c.end() && f->is_object()) fields.update(*f);
            for (const auto& [key, v] : fields.items()) {
                std::string lower = key;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                if (v.is_string() && !v.get<std::string>().empty() && lower.find("pool") != std::string::npos)
                    out.insert(v.get<std::string>());
            }
        }
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (const auto& c : *ch) PoolsNamed(c, out);
}

StageSceneData* Hub() { return StageSceneData::Instance(); }

} // namespace

std::set<std::string> PlotObjects(const nlohmann::json& objects) {
    std::set<std::string> kept;
    if (!objects.is_array()) return kept;
    std::vector<const nlohmann::json*> open;
    for (const auto& o : objects)
        if (HoldsPlot(o)) open.push_back(&o);
    // What a plot refers to comes along, and what that refers to, until nothing new comes.
    while (!open.empty()) {
        const nlohmann::json* o = open.back();
        open.pop_back();
        if (!kept.insert(o->value("name", std::string())).second) continue;
        std::set<std::string> names;
        Referred(*o, names);
        if (HoldsPlot(*o)) PoolsNamed(*o, names);
        for (const auto& other : objects)
            if (other.is_object() && names.count(other.value("name", std::string())) &&
                !kept.count(other.value("name", std::string())))
                open.push_back(&other);
    }
    return kept;
}

engine::Result<void> LoadBundleSprites(const engine::AssetBundle& bundle, const std::string& name) {
    for (const std::string& path : bundle.AssetPaths()) {
        if (bundle.TypeOf(path) != engine::AssetType::Sprite) continue;
        const auto text = bundle.LoadText(path);
        if (!text) return engine::Error{name + ": " + path + " cannot be read"};
        if (auto added = engine::SpriteAtlas::Current().LoadJson(*text, name + ":" + path); !added)
            return engine::Error{added.error()};
    }
    return {};
}

SimPlot::SimPlot(engine::Engine& engine, std::int32_t seed) : engine_(engine), rnd_(seed) {}

SimPlot::~SimPlot() {
    for (const auto& [e, id] : listeners_) EventBag::RemoveListening(e, id);
}

engine::Result<void> SimPlot::Enter() {
    plot_ = engine_.FindObjectOfType<StageScene_v2::Play::Plot_Common>();
    if (!plot_) return engine::Error{"the stage scene holds no plot"};
    stage_ = MakeSimPlot200(engine_);
    if (!stage_) stage_ = MakeSimPlot300(engine_);
    if (!stage_) stage_ = MakeSimPlot1100(engine_);
    if (!stage_) stage_ = MakeSimPlot1200(engine_);
    if (!stage_) stage_ = MakeSimPlot800(engine_);
    if (!stage_) stage_ = MakeSimPlot600(engine_);
    // The count-up is not in the scene: what a game asks it to count in is credited at once and its end
    // heard as the count-up would raise it.
    listeners_.emplace_back(EnumEvent::EvCa_PlaySt,
                            EventBag::AddListening(EnumEvent::EvCa_PlaySt, [this] { CountUp(); }));
    listeners_.emplace_back(EnumEvent::EvBnNg_PlayBonusEn,
                            EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn, [this] { bonusEnded_ = true; }));
    listeners_.emplace_back(EnumEvent::Ev_ResetPlot,
                            EventBag::AddListening(EnumEvent::Ev_ResetPlot, [this] { resetSeen_ = true; }));
    if (SimPlot1800::Find(engine_)) nobles_ = std::make_unique<SimPlot1800>(engine_, rnd_.Next());
    // The level start the plot plays as the stage comes up.
    SpinPlay none;
    play_ = &none;
    int frames = 0;
    const StageSceneData* sd = Hub();
    while (sd && HasFlag(sd->enumStageState, SS::Es_PlotStop)) {
        if (++frames > kMaxFrames) {
            play_ = nullptr;
            return engine::Error{"the plot's level start did not end"};
        }
        engine_.Step();
    }
    play_ = nullptr;
    if (auto* card = engine_.FindObjectOfType<StageScene_v2::Play::Plot700>())
        bingo_ = std::make_unique<SimPlot700>(engine_, *card);
    return {};
}

void SimPlot::CountUp() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    StageSceneData* sd = Hub();
    if (!gd || !sd) return;
    const std::int64_t amount = gd->coinAniMoney;
    gd->coinAniMoney = 0;
    gd->usr.uInfo.coin = StageScene_v2::Play::CoinAni_Std::AddSaturated(gd->usr.uInfo.coin, amount);
    if (amount != 0) sd->nonGetMoney = 0;
    if (play_) play_->paid += amount;
    EventBag::Trigger(EnumEvent::EvCa_PlayEn);
}

engine::Result<void> SimPlot::AfterReels(SpinPlay& play) {
    StageSceneData* sd = Hub();
    if (!plot_ || !sd) return engine::Error{"the simulator has no plot"};
    // The reel group's collect cells: one per window cell that shows a collect id. No reels stand
    // behind them, so they carry no cell to fly an effect from. After the next draw the shown result's
    // collect lists are the kept copy.
    using Cell = StageScene_v2::Play::ReelGroupEngine::CollectSlots::mapped_type::value_type;
    StageScene_v2::Play::ReelGroup_Std::CollectBook(PassAfterDraw() ? sd->resultCollectCurrent : sd->resultCollect,
                                                    sd->resultCollectSlots,
                                                    [](std::size_t, int) { return std::optional<Cell>(Cell{}); });
    const bool restartBefore = plot_->isRestart;
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    if (bingo_) return bingo_->Settle(play.plotPaid, play.frames);
    // The movers walk to their targets at once; each walker's completion is tested where it stops, all of
    // them standing where this spin took them, in row order as their walks started.
    std::vector<std::size_t> walked;
    for (std::size_t i = 0; i < plot_->plotData.size(); ++i) {
        PlotData& row = plot_->plotData[i];
        if (!row.moveCor) continue;
        plot_->StopCoroutine(row.moveCor);
        row.moveCor = {};
        if (engine::Transform* t = row.moveTrans.get()) {
            engine::Vector3 p = t->localPosition();
            p.x = row.currentPos;
            t->SetLocalPosition(p);
        }
        walked.push_back(i);
    }
    for (std::size_t i : walked) {
        if (plot_->isBonus || plot_->isRestart) break;
        (void)plot_->CheckCondition(plot_->plotData[i]);
    }
    play.caught = plot_->isBonus;
    play.escaped = plot_->isRestart && !restartBefore;
    if (!play.escaped) return {};
    // The escape's scene plays to its end before the next spin.
    play_ = &play;
    int frames = 0;
    while (plot_->isRestart || HasFlag(sd->enumStageState, SS::Es_PlotStop)) {
        if (++frames > kMaxFrames) {
            play_ = nullptr;
            return engine::Error{"the plot's escape did not end"};
        }
        engine_.Step();
    }
    play.frames += frames;
    play_ = nullptr;
    return {};
}

engine::Result<void> SimPlot::AfterSpin() {
    if (!nobles_) return {};
    return nobles_->AfterSpin();
}

std::vector<engine::ObjectId> SimPlot::Kept(bool events) const {
    std::vector<engine::ObjectId> kept;
    if (stage_ && plot_)
        for (engine::Component* c : plot_->gameObject()->GetComponents<engine::Component>()) kept.push_back(c->Id());
    // The events the scenes raise for a frame later are delivered as they go.
    if (EventBag* bag = EventBag::Instance(); events && bag) kept.push_back(bag->Id());
    return kept;
}

void SimPlot::DropWaits() {
    if (stage_) engine_.routines().StopAllBut(Kept(false));
    else engine_.routines().StopAll();
}

void ComeBackAfterFirstCycle() {
    const StageSceneData* sd = StageSceneData::Instance();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!sd || !gd || sd->nStep >= 0 || !sd->userStage || sd->userStage->comm.sExt.nStep >= 0) return;
    auto* server = dynamic_cast<Lib::LocalHandler*>(gd->networkHandler.get());
    if (server && server->uStage) server->uStage->comm.sExt.nStep = sd->userStage->comm.sExt.nStep;
}

bool ScenesRun(engine::Engine& engine, const engine::Component& script, const engine::Component& plot) {
    return engine.routines().LiveCountOf(script.Id()) > 0 || engine.routines().LiveCountOf(plot.Id()) > 0;
}

engine::Result<void> SimPlot::BetweenSpins(SpinPlay& play) {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    DropWaits();
    if (!stage_ || !gd) return {};
    const std::vector<engine::ObjectId> kept = Kept(true);
    const std::int64_t before = gd->usr.uInfo.coin;
    play_ = &play;
    int frames = 0;
    // A game the scenes complete while the stage is idle asks for its bonus: the cycle takes it from there.
    while ((frames < kSpinFrames || stage_->HoldsSpin()) && stage_->Busy() && !BonusAsked()) {
        if (frames > kMaxFrames) {
            play_ = nullptr;
            const StageSceneData* h = Hub();
            return engine::Error{"the plot's scenes held the stage past ten minutes (state " +
                                 std::to_string(h ? static_cast<long long>(h->enumStageState) : -1) + ", top " +
                                 std::to_string(static_cast<long long>(gd->topState)) + ", live " +
                                 std::to_string(engine_.routines().LiveCount()) + ")"};
        }
        engine_.Step();
        ++frames;
        // Only the plot's scenes run: the rest of the stage waits for nothing between spins.
        engine_.routines().StopAllBut(kept);
    }
    play_ = nullptr;
    // Everything credited in those frames is this spin's: a consolation, a reward, a game's late count-up.
    play.plotPay += gd->usr.uInfo.coin - before;
    play.frames += frames;
    (void)AwaitAsk(play);
    return {};
}

int SimPlot::AwaitAsk(SpinPlay& play) {
    const StageSceneData* sd = Hub();
    const StageScene_v2::Play::Engine_Std* cycle = Cycle();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    // A plot without a stage part plays its scenes out as the reels stop and asks for nothing later.
    if (!stage_ || !plot_ || !sd || !cycle || !gd) return 0;
    const std::int64_t before = gd->usr.uInfo.coin;
    const std::vector<engine::ObjectId> kept = Kept(true);
    int frames = 0;
    // A stage whose scenes hold the bar is waited for, as the player waits to tap.
    while (frames < kMaxFrames && stage_->HoldsSpin()) {
        engine_.Step();
        ++frames;
        engine_.routines().StopAllBut(kept);
    }
    // Events the scenes raised for a frame later are delivered first: one of them may be that ask.
    const EventBag* bag = EventBag::Instance();
    const auto asking = [&] {
        return plot_->isBonus && !BonusAsked() && HasFlag(sd->enumStageState, SS::Es_BonusNext) &&
               !HasFlag(sd->enumStageState, SS::Es_BonusReady) && !HasFlag(sd->enumStageState, SS::Es_FS);
    };
    const int held = frames;
    while (frames - held < kAskFrames && !BonusAsked() &&
           ((bag && engine_.routines().LiveCountOf(bag->Id()) > 0) || asking())) {
        engine_.Step();
        ++frames;
        engine_.routines().StopAllBut(kept);
    }
    // What the scenes credited in those frames is the plot's pay too.
    play.plotPay += gd->usr.uInfo.coin - before;
    play.frames += frames;
    return frames;
}

StageScene_v2::Play::Engine_Std* SimPlot::Cycle() const {
    const StageSceneData* sd = Hub();
    if (!sd) return nullptr;
    // Asked at every frame between spins: the cast is made again only when the hub names another cycle
    // (a stage whose cycle is of its own kind keeps its answer, none, too).
    if (!(sd->engine.Id() == cycleSeen_)) {
        cycleSeen_ = sd->engine.Id();
        cycle_ = dynamic_cast<StageScene_v2::Play::Engine_Std*>(sd->engine.get());
    }
    // A cycle destroyed since reads as gone.
    return cycle_.get();
}

bool SimPlot::BonusAsked() const {
    if (!stage_) return false;
    const StageScene_v2::Play::Engine_Std* cycle = Cycle();
    return cycle && std::find(cycle->actionQueue.begin(), cycle->actionQueue.end(),
                              StageScene_v2::Play::Engine_Std::EnumEngineAction::BonusGame) != cycle->actionQueue.end();
}

bool SimPlot::HoldsBonus() const { return plot_ && plot_->isBonus; }

bool SimPlot::BonusDue() const {
    const StageSceneData* sd = Hub();
    return plot_ && sd && plot_->isBonus && HasFlag(sd->hitState, HS::Es_BonusHit);
}

const std::vector<StageScene_v2::Bonus::BonusGame*>& SimPlot::Games() const {
    // Asked at every frame of a bonus: the list keeps its storage.
    std::vector<StageScene_v2::Bonus::BonusGame*>& games = games_;
    games.clear();
    if (!plot_) return games;
    for (const PlotData& row : plot_->plotData)
        if (StageScene_v2::Bonus::BonusGame* g = row.targetBonusGame.get()) games.push_back(g);
    if (StageScene_v2::Bonus::BonusGame* g = stage_ ? stage_->OwnGame() : nullptr) games.push_back(g);
    return games;
}

bool SimPlot::GameUp() const {
    for (const StageScene_v2::Bonus::BonusGame* g : Games())
        if (g->gameObject() && g->gameObject()->activeSelf()) return true;
    return false;
}

void PickTaps::Tap(const std::vector<StageScene_v2::Bonus::BonusGame*>& games, engine::Input& input, bool& bigBonus) {
    using StageScene_v2::Bonus::BonusGame;
    const StageSceneData* sd = Hub();
    if (!sd) return;
    BonusGame* game = nullptr;
    for (BonusGame* g : games)
        if (g->gameObject() && g->gameObject()->activeInHierarchy()) {
            // A result shows: the player closes it, which settles the game (a big bonus's total may show
            // once the game has handed back).
            engine::GameObject* result = g->resultPopup.get();
            if (engine::GameObject* big = g->bigbonusResultPopup.get(); big && big->activeInHierarchy()) result = big;
            if (result && result->activeInHierarchy()) {
                input.TapObject(result->Path() + "/Close");
                return;
            }
            if (g->enabled()) game = g;
        }
    if (!game) return;
    const int k = game->currentLevel;
    if (k < 0 || static_cast<std::size_t>(k) >= game->gameLevels.size()) return;
    StageScene_v2::Bonus::GameLevel* level = game->gameLevels[static_cast<std::size_t>(k)].get();
    if (!level || !level->gameObject()->activeInHierarchy() || level->isPlaying) return;
    if (!HasFlag(sd->bonusState, StageScene_v2::EnumBonusState::Es_SelectEnable)) return;
    // A player taps nothing under an open popup, and once a result came the game is over for them.
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const bool popup = gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
    if (popup) PopupUp();
    if (resultSeen_ || game->isFinished || popup) return;
    if (level->currentCount >= level->currentMaxCount) return;
    if (level == static_cast<StageScene_v2::Bonus::GameLevel*>(game->bigBonusLevel.get())) bigBonus = true;
    // The first object the player has not picked: the game hides its rewards, no choice changes its pay.
    for (const auto& r : level->selectObjects)
        if (const auto* o = r.get(); o && o->nth == -1 && !o->selected) {
            tapped_ = true;
            input.TapObject(o->gameObject()->Path());
            return;
        }
}

engine::Result<void> SimPlot::PlayBonus(SpinPlay& play) {
    StageSceneData* sd = Hub();
    StageScene_v2::Play::Engine_Std* cycle = Cycle();
    if (!plot_ || !sd || !cycle) return engine::Error{"the simulator has no plot"};
    // The targets' bonus on stage 1800 is its plot's own archery game.
    if (nobles_ && !plot_->isBonus) {
        auto paid = nobles_->PlayArchery();
        if (!paid) return engine::Error{paid.error()};
        play.played = true;
        play.paid += *paid;
        return {};
    }
    // The engine's bonus action on a plot stage: the plot starts its own game.
    sd->enumStageState |= SS::Es_BonusReady;
    sd->bonusAction |= StageScene_v2::EnumBonusAction::Es_Appear;
    play_ = &play;
    const std::int64_t coinsBefore = Lib::GlobalData::Instance()->usr.uInfo.coin;
    bonusEnded_ = resetSeen_ = false;
    taps_.Reset();
    play.played = true;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    // A plot that declines (a scatter's run starts first) hands the cycle back at once: it asks again later.
    if (!HasFlag(sd->enumStageState, SS::Es_BonusReady) && !GameUp() &&
        engine_.routines().LiveCountOf(plot_->Id()) == 0) {
        play.played = false;
        play_ = nullptr;
        return {};
    }
    int frames = 0;
    // A plot that stands still through free spins keeps its stop when its bonus plays in the run.
    const auto settled = [&] {
        return resetSeen_ && !plot_->isBonus &&
               (!HasFlag(sd->enumStageState, SS::Es_PlotStop) || HasFlag(sd->enumStageState, SS::Es_FS)) &&
               !HasFlag(sd->enumStageState, SS::Es_BonusGame) && cycle->actionQueue.empty() && !GameUp();
    };
    while (!settled()) {
        if (++frames > kMaxFrames) {
            play_ = nullptr;
            return engine::Error{std::string("the plot's bonus did not end (game ") + (GameUp() ? "up" : "down") +
                                 ", ended " + (bonusEnded_ ? "yes" : "no") + ", reset " + (resetSeen_ ? "yes" : "no") +
                                 ", state " + std::to_string(static_cast<int>(sd->enumStageState)) + ", bonus state " +
                                 std::to_string(static_cast<int>(sd->bonusState)) + ", live " +
                                 std::to_string(engine_.routines().LiveCount()) + ", level " +
                                 std::to_string(plot_->bonusIdx) + ", top " +
                                 std::to_string(static_cast<int>(Lib::GlobalData::Instance()->topState)) + ")"};
        }
        if (const Lib::GlobalData* gd = Lib::GlobalData::Instance();
            gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup))
            taps_.PopupUp();
        if (plot_) taps_.Tap(Games(), engine_.input(), play_->bigBonus);
        engine_.Step();
        // After the game the engine queues the cycle's end again; the simulator runs that end itself.
        if (bonusEnded_ && !cycle->actionQueue.empty()) {
            cycle->actionQueue.clear();
            sd->enumStageState |= SS::Es_Play;
            EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        }
    }
    play.frames += frames;
    // A guest's reward or a consolation that came due while the game played is the plot's pay.
    play.plotPay += Lib::GlobalData::Instance()->usr.uInfo.coin - coinsBefore - play.paid;
    play_ = nullptr;
    if (stage_) stage_->AfterBonus();
    return {};
}

} // namespace Tarvo::Sim
