#include "app/harness/PlotPlay.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage100/Plot100.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::StageScene_v2 {

namespace {

bool Playing(const Bonus::BonusGame* game) {
    return game && game->enabled() && game->gameObject() && game->gameObject()->activeInHierarchy();
}

} // namespace

engine::GameObject* ActivePlotGame(engine::Engine& engine) {
    Play::Plot_Common* plot = engine.FindObjectOfType<Play::Plot_Common>();
    if (!plot) return nullptr;
    for (const Play::PlotData& row : plot->plotData)
        if (Bonus::BonusGame* game = row.targetBonusGame.get(); Playing(game)) return game->gameObject();
    if (Bonus::BonusGame* game = plot->customBonusGame.get(); Playing(game)) return game->gameObject();
    // The train's big bonus is the script's own game, not a row's.
    if (const Play::Plot600* train = engine.FindObjectOfType<Play::Plot600>())
        if (Bonus::BonusGame* game = train->bigbonusGame.get(); Playing(game)) return game->gameObject();
    return nullptr;
}

std::string TutorialClosePath(engine::Engine& engine, bool* shown) {
    if (shown) *shown = false;
    const Play::Plot100* script = engine.FindObjectOfType<Play::Plot100>();
    const engine::GameObject* overlay = script ? script->tutorial.get() : nullptr;
    if (!overlay || !overlay->activeInHierarchy()) return {};
    if (shown) *shown = true;
    const engine::GameObject* close = script->tutorialButton.get();
    return close && close->activeInHierarchy() ? close->Path() : std::string();
}

std::string PlotLine(engine::Engine& engine) {
    Play::Plot_Common* plot = engine.FindObjectOfType<Play::Plot_Common>();
    if (!plot) return {};
    std::string line = "level " + std::to_string(plot->bonusLevel) + ", bonus " + (plot->isBonus ? "yes" : "no") +
                       ", spins " + std::to_string(plot->SpinCount()) + ", movers";
    for (const Play::PlotData& row : plot->plotData) {
        const engine::Transform* t = row.moveTrans.get();
        if (!t) continue;
        char x[32];
        std::snprintf(x, sizeof x, " %.2f", static_cast<double>(t->localPosition().x));
        line += x;
    }
    // The script's part as the last save wrote it (asking the script again could change what it keeps).
    if (const StageSceneData* hub = engine.FindObjectOfType<StageSceneData>(); hub && !hub->plotString.empty()) {
        const auto saved = nlohmann::ordered_json::parse(hub->plotString, nullptr, false);
        if (saved.is_object())
            if (auto custom = saved.find("custom"); custom != saved.end()) line += ", custom " + custom->dump();
    }
    return line;
}

} // namespace Tarvo::StageScene_v2
