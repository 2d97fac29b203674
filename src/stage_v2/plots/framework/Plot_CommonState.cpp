// The plot state in the saved stage state (the plot string), its restore when the stage is entered
// again, and the hand-over of the stage's plot tuning to the script.

#include <optional>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotStateText.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using Json = Plot_Common::Json;

namespace {

using namespace StageKernel::PlotStateText;

// One saved row, read whole before anything is applied, so a bad text changes nothing.
struct SavedRow {
    std::optional<engine::Vector3> pos;
    int coin = 0;
    std::optional<engine::Vector2> gauge;
    std::optional<int> gaugeCurrent, midAction;
    std::optional<bool> waiting;
    bool isbonus = false;
};

struct Saved {
    std::vector<SavedRow> rows;
    int bonusLevel = 0;
    bool isBonus = false;
    std::optional<int> spincount;
    Json custom;
};

Saved Read(const std::string& text, const std::vector<PlotData>& rows) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        throw Fail{e.what()};
    }
    Saved s;
    const Json& list = Need(root, "plotData");
    if (!list.is_array()) throw Fail{"\"plotData\" is not an array"};
    if (list.size() > rows.size())
        throw Fail{"saved rows " + std::to_string(list.size()) + " > plot rows " + std::to_string(rows.size())};
    s.bonusLevel = Int(root, "bonusLevel");
    s.isBonus = Bool(root, "isBonus");
    if (root.contains("spincount")) s.spincount = Int(root, "spincount");
    if (root.contains("custom")) s.custom = root.at("custom");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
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
        if (o.contains("gaugecurrent")) r.gaugeCurrent = Int(o, "gaugecurrent");
        if (o.contains("midAction")) r.midAction = Int(o, "midAction");
        if (o.contains("waiting")) r.waiting = Bool(o, "waiting");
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
        o["currentpos"] = Vec3(t ? t->localPosition() : engine::Vector3{});
        o["currentcoin"] = row.currentCoin;
        const engine::SpriteRenderer* g = row.gauge.get();
        o["gaugeval"] = Vec2(g ? g->size() : engine::Vector2{});
        o["gaugecurrent"] = row.gaugeCurrent;
        o["midAction"] = row.midActionIdx;
        o["isbonus"] = row.isBonus || row.bonusPlay;
        o["waiting"] = row.waiting;
        rows.push_back(std::move(o));
    }
    root["plotData"] = std::move(rows);
    root["bonusLevel"] = bonusLevel;
    root["isBonus"] = isBonus;
    root["spincount"] = spinCount;
    if (Plot_Base* script = customPlot.get()) {
        Json custom = script->Export();
        if (!custom.is_null()) root["custom"] = std::move(custom);
    }
    return root;
}

std::string Plot_Common::ExportText() {
    std::string out = "{";
    PutKey(out, "plotData");
    out += '[';
    for (std::size_t i = 0; i < plotData.size(); ++i) {
        const PlotData& row = plotData[i];
        if (i > 0) out += ',';
        out += '{';
        const engine::Transform* t = row.moveTrans.get();
        PutKey(out, "currentpos");
        PutVec3(out, t ? t->localPosition() : engine::Vector3{});
        out += ',';
        PutInt(out, "currentcoin", row.currentCoin);
        out += ',';
        const engine::SpriteRenderer* g = row.gauge.get();
        PutKey(out, "gaugeval");
        PutVec2(out, g ? g->size() : engine::Vector2{});
        out += ',';
        PutInt(out, "gaugecurrent", row.gaugeCurrent);
        out += ',';
        PutInt(out, "midAction", row.midActionIdx);
        out += ',';
        PutBool(out, "isbonus", row.isBonus || row.bonusPlay);
        out += ',';
        PutBool(out, "waiting", row.waiting);
        out += '}';
    }
    out += "],";
    PutInt(out, "bonusLevel", bonusLevel);
    out += ',';
    PutBool(out, "isBonus", isBonus);
    out += ',';
    PutInt(out, "spincount", spinCount);
    if (Plot_Base* script = customPlot.get()) {
        const Json custom = script->Export();
        if (!custom.is_null()) {
            out += ',';
            PutKey(out, "custom");
            out += custom.dump();
        }
    }
    out += '}';
    return out;
}

void Plot_Common::Ev_ExportPlot() {
    if (StageSceneData* sd = sData.get()) sd->plotString = ExportText();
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
    Saved saved;
    std::string refused;
    try {
        saved = Read(text, plotData);
        if (const Plot_Base* script = customPlot.get())
            if (std::string problem = script->ImportProblem(saved.custom); !problem.empty())
                refused = "custom: " + problem;
    } catch (const Fail& f) {
        refused = f.message;
    } catch (const Json::exception& e) {
        refused = std::string("custom: ") + e.what();
    }
    if (!refused.empty()) {
        // Nothing of a refused text is taken: the plot starts as it does for a new player, with its intro,
        // which sets its first level up (the stage's start-up left that to the import).
        StageKernel::SendPlotImportError(sd->gameId, refused, text);
        StartCoroutine(GameStart());
        ProgressAdd(0.2f);
        co_return;
    }

    const int letters = static_cast<int>(bonusLetters.size());
    bonusLevel = saved.bonusLevel;
    bonusIdx = saved.bonusLevel >= letters ? saved.bonusLevel - letters : saved.bonusLevel;
    isBonus = saved.isBonus;
    if (saved.spincount) spinCount = *saved.spincount;
    for (std::size_t i = 0; i < saved.rows.size(); ++i) {
        PlotData& row = plotData[i];
        const SavedRow& r = saved.rows[i];
        if (engine::Transform* t = row.moveTrans.get(); t && r.pos) t->SetLocalPosition(*r.pos);
        row.currentCoin = r.coin;
        if (engine::Text* label = row.saveCoinText.get()) label->SetText(Lib::UtilString::MoneyFormat(row.currentCoin));
        if (engine::SpriteRenderer* g = row.gauge.get(); g && r.gauge) g->SetSize(*r.gauge);
        if (r.gaugeCurrent) row.gaugeCurrent = *r.gaugeCurrent;
        if (r.midAction) row.midActionIdx = *r.midAction;
        if (r.waiting) row.waiting = *r.waiting;
        row.isBonus = r.isbonus;
    }
    for (int k = 0; k < letters; ++k)
        if (engine::GameObject* l = bonusLetters[static_cast<std::size_t>(k)].get()) l->SetActive(k < bonusLevel);
    if (Plot_Base* script = customPlot.get()) {
        try {
            script->Import(saved.custom);
        } catch (const std::exception& e) {
            // A value the script's checks let through: reported, and the stage still comes up.
            StageKernel::SendPlotImportError(sd->gameId, std::string("custom: ") + e.what(), text);
        }
        for (const PlotData& row : plotData)
            if (row.isBonus && row.targetBonusGame) isBonus = true;
    }

    // A pending bonus comes back through the engine, a second after the stage is up.
    if (isBonus && !HasFlag(sd->enumStageState, SS::Es_BonusGame)) {
        if (HasFlag(sd->enumStageState, SS::Es_FS) && sd->fsCnt == 0) {
            EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
        } else {
            for (const PlotData& row : plotData) {
                if (!row.isBonus || row.plotComplete == EnumPlotComplete::Restart) continue;
                sd->SetHitState(HS::Es_BonusHit);
                sd->enumStageState |= SS::Es_BonusNext;
                ProgressAdd(0.2f);
                sd->enumStageState &= ~SS::Es_Play;
                co_await engine::WaitForSeconds(waitsecond);
                if (StageSceneData* s = sData.get()) {
                    s->bonusAction |= EnumBonusAction::Es_Appear;
                    s->enumStageState &= ~SS::Es_BonusReady;
                }
                EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
                co_return;
            }
        }
        ProgressAdd(0.2f);
        co_return;
    }

    // A pick game saved while it ran restores itself; its row is the one that played.
    if (sd->bonusSaveState && isBonus) {
        for (PlotData& row : plotData) {
            if (!row.isBonus) continue;
            if (!sd->payRate.empty()) sd->currentPayRate = sd->payRate[0];
            if (Bonus::BonusGame* g = row.targetBonusGame.get()) {
                if (g->gameObject()) g->gameObject()->SetActive(true);
                g->SetEnabled(true);
            }
            if (!row.selPer.empty()) sd->currentSelPer = row.selPer;
            row.isBonus = false;
            row.bonusPlay = true;
            if (engine::SpriteRenderer* m = row.moveObject.get(); m && m->gameObject())
                m->gameObject()->SetActive(false);
            break;
        }
        ProgressAdd(0.2f);
        co_return;
    }

    bool initial = true;
    for (std::size_t i = 0; i < plotData.size() && initial; ++i) {
        PlotData& row = plotData[i];
        if (!MoverAtStart(row)) initial = false;
        if (row.currentCoin >= 1 || row.gaugeCurrent >= 1) initial = false;
        if (initial && row.gauge) {
            if (row.plotComplete == EnumPlotComplete::CollectRestart && row.waiting) {
                co_await BonusOnCor(static_cast<int>(i), 0);
                row.waiting = false;
            }
            if (!GaugeAtStart(row)) initial = false;
        }
    }
    if (bonusLevel > 0 && !levelInitState) initial = false;
    if (sd->fsSaveState) initial = false;
    Plot_Base* script = customPlot.get();
    if (initial && script) initial = script->IsInitState();

    if (initial) {
        StartCoroutine(GameStart());
    } else {
        if (StageSceneData* s = sData.get()) {
            s->enumStageState &= ~SS::Es_PlotStop;
            s->nextState &= ~SS::Es_PlotStop;
        }
        if (script) co_await script->ImportCor();
    }
    ProgressAdd(0.2f);
}

// ----- Tuning -----

void Plot_Common::EvPl_ExternalData() {
    if (Plot_Base* script = customPlot.get()) script->SetExternal();
}

} // namespace Tarvo::StageScene_v2::Play
