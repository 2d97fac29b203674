#include "stage_v1/plots/stage400/Plot_Jumbo.h"

#include <optional>
#include <string>
#include <vector>

#include "core/events/ActId.h"
#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Json = nlohmann::ordered_json;
using Lib::JsonFields;
using Lib::UtilJson;

namespace {

// A tuning or saved text as an object; anything else (bad JSON included) is no object, with a warning
// naming what it was.
std::optional<Json> ObjectOf(const std::string& text, const std::string& what) {
    auto parsed = JsonFields::ParseText(text);
    if (parsed && parsed->is_object()) return std::move(*parsed);
    JsonFields::Warn(what + ": not a JSON object (left out)");
    return std::nullopt;
}

} // namespace

void Plot_Jumbo::Awake() {
    PlotBridge::Awake();
    // Entry k counts the paying lines headed by symbol k + 2.
    if (StageSceneData* sd = sData.get()) {
        const std::size_t symbols = sd->jsonRule_Pay.payNS.symbol.size();
        sd->hitSymbolCnt.assign(symbols > 2 ? symbols - 2 : 0, 0);
    }
}

JumboJackpot* Plot_Jumbo::Jackpot() const { return dynamic_cast<JumboJackpot*>(jackpotModule.get()); }

// ----- Restore and save -----

void Plot_Jumbo::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    JumboJackpot* jackpot = Jackpot();
    if (!sd->plotString.empty() && jackpot) {
        const std::string what = "stage " + std::to_string(sd->gameId) + " plot";
        if (std::optional<Json> saved = ObjectOf(sd->plotString, what)) {
            std::vector<float> money;
            if (Lib::UtilJson::ReadKey(*saved, "jackpotMoney", money, what) == Lib::JsonKeyRead::Read) {
                jackpot->JackpotMoney() = std::move(money);
                jackpot->Import();
            }
            int checks = 0;
            if (Lib::UtilJson::ReadKey(*saved, "checkCount", checks, what) == Lib::JsonKeyRead::Read)
                jackpot->CheckCount() = checks;
        }
    }
    ProgressAdd(0.2f);
}

void Plot_Jumbo::Ev_ExportPlot() {
    if (JumboJackpot* jackpot = Jackpot()) (void)jackpot->Export();
}

// ----- Tuning -----

void Plot_Jumbo::SetExternalData() {
    if (JumboJackpot* jackpot = Jackpot()) {
        jackpot->ImportFirst();
        NStepTuning(*jackpot);
        BonusTuning(*jackpot);
    }
    RequestJackpotStep();
}

void Plot_Jumbo::NStepTuning(JumboJackpot& jackpot) {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotFervoExternalString.empty() || sd->nStep < 0) return;
    const std::string what = "stage " + std::to_string(sd->gameId) + " plotFervo";
    const std::optional<Json> tuning = ObjectOf(sd->plotFervoExternalString, what);
    if (!tuning) return;
    int count = -1;
    (void)UtilJson::ReadKey(*tuning, "nFsHit", count, what);
    int fsCnt = 0;
    if (UtilJson::ReadKey(*tuning, "nFsCnt", fsCnt, what) == Lib::JsonKeyRead::Read) {
        sd->maxSerialNoFS = fsCnt;
        count += fsCnt;
    }
    // Without its jackpot count the run's counts stay as they were; the rest of the tuning goes ahead.
    int jpCount = 0;
    if (UtilJson::ReadKey(*tuning, "nWinResult", jpCount, what) == Lib::JsonKeyRead::Read)
        jackpot.SetNstep(count, jpCount);
    else JsonFields::Warn(what + ".nWinResult: missing (the N-step counts are left as they were)");
    sd->fsForceHitSymbol = {1};
}

void Plot_Jumbo::BonusTuning(JumboJackpot& jackpot) {
    StageSceneData* sd = sData.get();
    if (!sd || sd->bonusExternalString.empty()) return;
    const std::string what = "stage " + std::to_string(sd->gameId) + " bonus";
    const std::optional<Json> tuning = ObjectOf(sd->bonusExternalString, what);
    if (!tuning) return;
    std::vector<int> bigSelCnt;
    if (UtilJson::ReadUnchecked(*tuning, "bigSelCnt", bigSelCnt, what) == Lib::JsonKeyRead::Read)
        jackpot.SetResultTable(bigSelCnt);
    (void)UtilJson::ReadChecked(*tuning, "useBase", jackpot.UseBase(), what);
    int base = 100;
    std::vector<int> tbmFirst;
    if (UtilJson::ReadChecked(*tuning, "tbmFirst", tbmFirst, what) == Lib::JsonKeyRead::Read) {
        // A table short of the room class keeps the base amount of 100.
        if (sd->stageClassLevel >= 0 && static_cast<std::size_t>(sd->stageClassLevel) < tbmFirst.size())
            base = tbmFirst[static_cast<std::size_t>(sd->stageClassLevel)];
        else JsonFields::Warn(what + ".tbmFirst: no entry for room class " + std::to_string(sd->stageClassLevel));
    }
    (void)UtilJson::ReadChecked(*tuning, "minReward", jackpot.BaseVal(), what);
    std::vector<float> rates;
    if (UtilJson::ReadChecked(*tuning, "payRate", rates, what) == Lib::JsonKeyRead::Read)
        jackpot.SetJackpotBaseValue(base, rates);
}

// The in-app server settles the act before the send returns.
void Plot_Jumbo::RequestJackpotStep() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    int ty = 0;
    if (sd->stageClassLevel != 0 || sd->nStep == -1) {
        int step = -1; // a room class without a feature state has no step yet
        if (sd->userStage && sd->stageClassLevel >= 0 &&
            static_cast<std::size_t>(sd->stageClassLevel) < sd->userStage->rClass.size()) {
            const auto& room = sd->userStage->rClass[static_cast<std::size_t>(sd->stageClassLevel)];
            if (room && room->sExt) step = room->sExt->step;
        }
        ty = step == -1 ? 3 : 0;
    }
    Lib::SendAct(gData.get(), Lib::kActJackpot, {.ty = ty});
}

void Plot_Jumbo::SetFreeSpinData() {
    constexpr int kActFreeSpinData = 3040; // no handler of the in-app server answers it
    Lib::SendAct(gData.get(), kActFreeSpinData);
}

void RegisterPlot_Jumbo(engine::ComponentRegistry& r) {
    using C = Plot_Jumbo;
    r.Register<C>("v1:Plot_Jumbo", [](engine::ComponentBuilder<C>& b) {
        b.Field("sData", &C::sData).Field("jackpotModule", &C::jackpotModule);
    });
}

} // namespace Tarvo::StageScene::Play
