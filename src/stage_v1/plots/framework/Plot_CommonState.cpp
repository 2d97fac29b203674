// The plot state in the saved stage state (the plot string) and its restore when the stage is entered
// again.

#include <algorithm>
#include <optional>
#include <string>

#include "core/events/EventBag.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotStateText.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;
using Json = Plot_Common::Json;

namespace {

using namespace StageKernel::PlotStateText;

Json Vec2Plain(engine::Vector2 v) {
    Json o = Json::object();
    o["x"] = v.x;
    o["y"] = v.y;
    return o;
}

// One saved row, read whole before anything is applied, so a bad text changes nothing.
struct SavedRow {
    std::optional<engine::Vector3> pos;
    int coin = 0;
    std::optional<engine::Vector2> gauge;
    bool isbonus = false;
};

struct Saved {
    std::vector<SavedRow> rows;
    int bonusLevel = 0;
    bool isBonus = false;
    Json custom;
};

// Saved rows beyond the scene's rows and letters beyond its letters are dropped.
Saved Read(const std::string& text, const std::vector<PlotData>& rows, int letters) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        throw Fail{e.what()};
    }
    if (!root.is_object()) throw Fail{"the plot string is not an object"};
    Saved s;
    const Json& list = Need(root, "plotData");
    if (!list.is_array()) throw Fail{"\"plotData\" is not an array"};
    s.bonusLevel = std::clamp(Int(root, "bonusLevel"), 0, letters);
    s.isBonus = Bool(root, "isBonus");
    if (root.contains("custom")) s.custom = root.at("custom");
    for (std::size_t i = 0; i < list.size() && i < rows.size(); ++i) {
        const Json& o = list[i];
        if (!o.is_object()) throw Fail{"\"plotData\" entry " + std::to_string(i) + " is not an object"};
        SavedRow r;
        if (rows[i].moveTrans) {
            const Json& p = Need(o, "currentpos");
            r.pos = engine::Vector3{Num(p, "x"), Num(p, "y"), Num(p, "z")};
        }
        r.coin = Int(o, "currentcoin");
        if (rows[i].gauge) {
            const Json& g = Need(o, "gaugeval");
            r.gauge = engine::Vector2{Num(g, "x"), Num(g, "y")};
        }
        r.isbonus = Bool(o, "isbonus");
        s.rows.push_back(r);
    }
    return s;
}

} // namespace

// ----- Export -----

Json Plot_Common::ExportJson() {
    Json root = Json::object();
    Json rows = Json::array();
    for (const PlotData& row : plotData) {
        Json o = Json::object();
        const engine::Transform* t = row.moveTrans.get();
        o["currentpos"] = Vec3Plain(t ? t->localPosition() : engine::Vector3{});
        o["currentcoin"] = row.currentCoin;
        const engine::SpriteRenderer* g = row.gauge.get();
        o["gaugeval"] = Vec2Plain(g ? g->size() : engine::Vector2{});
        o["isbonus"] = row.isBonus || row.bonusPlay;
        rows.push_back(std::move(o));
    }
    root["plotData"] = std::move(rows);
    root["bonusLevel"] = bonusLevel;
    root["isBonus"] = isBonus;
    if (Plot_Base* script = customPlot.get()) {
        Json custom = script->Export();
        if (!custom.is_null()) root["custom"] = std::move(custom);
    }
    return root;
}

void Plot_Common::Ev_ExportPlot() {
    if (StageSceneData* sd = sData.get()) sd->plotString = ExportJson().dump();
}

// ----- Import -----

void Plot_Common::Ev_ImportPlot() { StartCoroutine(ImportCor()); }

engine::Routine Plot_Common::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (sd->plotString.empty()) {
        ProgressAdd(0.2f);
        co_return;
    }
    const std::string text = sd->plotString;
    const int letters = static_cast<int>(bonusLetters.size());
    Saved saved;
    try {
        saved = Read(text, plotData, letters);
        if (Plot_Base* script = customPlot.get(); script && !saved.custom.is_null()) script->Import(saved.custom);
    } catch (const Fail& f) {
        StageKernel::SendPlotImportError(sd->gameId, f.message, text);
        ProgressAdd(0.2f);
        co_return;
    } catch (const std::exception& e) {
        StageKernel::SendPlotImportError(sd->gameId, e.what(), text);
        ProgressAdd(0.2f);
        co_return;
    }

    bonusLevel = saved.bonusLevel;
    isBonus = saved.isBonus;
    for (int k = 0; k < letters; ++k)
        if (engine::GameObject* l = bonusLetters[static_cast<std::size_t>(k)].get()) l->SetActive(k < bonusLevel);
    for (std::size_t i = 0; i < saved.rows.size(); ++i) {
        PlotData& row = plotData[i];
        const SavedRow& r = saved.rows[i];
        if (engine::Transform* t = row.moveTrans.get(); t && r.pos) t->SetLocalPosition(*r.pos);
        row.currentCoin = r.coin;
        if (engine::SpriteRenderer* g = row.gauge.get(); g && r.gauge) g->SetSize(*r.gauge);
        row.isBonus = r.isbonus;
    }

    if (isBonus) {
        PlotData* pending = nullptr;
        for (PlotData& row : plotData)
            if (row.isBonus) {
                pending = &row;
                break;
            }
        if (pending && !HasFlag(sd->stageState, SS::Es_BonusGame)) {
            // A pending bonus comes back through the engine, a second after the stage is up.
            sd->SetHitState(HS::Es_BonusHit);
            sd->stageState |= SS::Es_BonusNext;
            sd->stageState &= ~SS::Es_Play;
            co_await engine::WaitForSeconds(waitsecond);
            if (StageSceneData* s = sData.get()) s->stageState &= ~SS::Es_BonusReady;
            EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
        } else if (pending) {
            // The bonus game restores itself; its row is the one that plays.
            StartRowGame(*pending);
            pending->isBonus = false;
            pending->bonusPlay = true;
            ShowOwner(pending->moveObject, false);
        }
        ProgressAdd(0.2f);
        co_return;
    }

    bool initial = bonusLevel < 1;
    for (const PlotData& row : plotData) {
        if (!MoverAtStart(row) || row.currentCoin > 0) initial = false;
        if (row.gauge && !GaugeAtStart(row)) initial = false;
    }
    if (Plot_Base* script = customPlot.get(); initial && script) initial = script->IsInitState();
    if (initial) StartCoroutine(GameStart());
    ProgressAdd(0.2f);
}

} // namespace Tarvo::StageScene::Play
