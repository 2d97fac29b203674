#include "app/SimPlot.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/bonus/SelectObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::Sim {

using StageScene_v2::StageSceneData;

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

void ComeBackAfterFirstCycle() {
    const StageSceneData* sd = StageSceneData::Instance();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!sd || !gd || sd->nStep >= 0 || !sd->userStage || sd->userStage->comm.sExt.nStep >= 0) return;
    auto* server = dynamic_cast<Lib::LocalHandler*>(gd->networkHandler.get());
    if (server && server->uStage) server->uStage->comm.sExt.nStep = sd->userStage->comm.sExt.nStep;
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

} // namespace Tarvo::Sim
