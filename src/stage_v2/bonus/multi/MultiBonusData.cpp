// The data side of the multi bonus: its tuning, the wheel-kind bag in the preferences, the plan of each
// multi bonus, the N-step mode, and the save and restore with the stage state.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "shared_ui/sound/PlayType.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Bonus {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using BS = EnumBonusState;

namespace {
constexpr const char* kDoc = "bonus";
constexpr int kExpandFreeSpins = static_cast<int>(EnumBonusFSType::Expand);
constexpr int kStateIdle = 0, kStateGame = 4, kStateFreeSpin = 6;
constexpr float kProgressShare = 0.2f;
} // namespace

std::string MultiBonusController::WheelResultKey(int stage, int roomClass) {
    return Lib::TextFormat::Format("{0}_{1}_wheelResult", stage, roomClass);
}

std::string MultiBonusController::BagText(const std::vector<std::int32_t>& bag) { return Json(bag).dump(); }

std::string MultiBonusController::SaveText() const {
    Json j = Json::object();
    j["wheelResult"] = wheelResults;
    j["rtResults"] = std::vector<std::int32_t>(rtResults.begin(), rtResults.end());
    if (bonusState == BonusState::FreeSpin || bonusState == BonusState::Wheel) {
        // The wheel's free spins outlive the process with the stage's run, and the bonus at its wheel with
        // the stage (inside the stage's own run too): the bonus keeps what a stage loaded afresh needs to
        // take it up again where it stood, its plan kept, so a kill redraws nothing.
        Json plan = Json::array();
        for (const StepResult& step : results()) plan.push_back(Json::array({step.gNo, step.bm}));
        j["run"] = Json{{"total", totalBonusMoney}, {"win", retriggerWinCount}, {"plan", plan}};
        if (bonusState == BonusState::Wheel) j["run"]["wheel"] = true;
    }
    return j.dump();
}

void MultiBonusController::SaveBag() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    Lib::UtilPrefs::SetString(WheelResultKey(sd->gameId, sd->stageClassLevel), BagText(wheelResults));
}

void MultiBonusController::RebuildBag(const std::vector<std::int32_t>& counts) {
    FillWheelBag(wheelResults, counts);
    SaveBag();
}

// ----- Tuning -----

void MultiBonusController::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (const auto stored = Lib::UtilPrefs::GetString(WheelResultKey(sd->gameId, sd->stageClassLevel));
        stored && !stored->empty() && *stored != "null") {
        const Json bag = Lib::JsonText::ParseOrDiscarded(*stored);
        std::vector<std::int32_t> kinds;
        if (bag.is_array() && Lib::UtilJson::ReadKey(Json{{"b", bag}}, "b", kinds, kDoc) == Lib::JsonKeyRead::Read)
            wheelResults = kinds;
        else engine::Log::Warning("the stored wheel bag is not a list of kinds: " + *stored);
    }
    if (!sd->bonusExternalString.empty()) {
        const Json root = Lib::JsonText::ParseOrDiscarded(sd->bonusExternalString);
        if (!root.is_object()) {
            engine::Log::Warning("multi bonus tuning is not a JSON object");
        } else {
            MultiBonusTuning tuning{wheelCoinRatio, rtResultSrc, wheelResultSrc, rtFailCoin, {}, std::nullopt};
            ReadMultiTuning(root, tuning);
            wheelCoinRatio = tuning.wCoin;
            rtResultSrc = tuning.rtSelCnt;
            wheelResultSrc = tuning.wSelCnt;
            rtFailCoin = tuning.rtFailCoin;
            if (wheelResults.empty()) RebuildBag(wheelResultSrc);
            std::vector<std::vector<float>> armory;
            std::vector<float> princess;
            (void)Lib::UtilJson::ReadChecked(root, "aPer", armory, kDoc);
            (void)Lib::UtilJson::ReadChecked(root, "pPer", princess, kDoc);
            bonusSelects.clear();
            bonusSelects.push_back(tuning.bigSelPer);
            bonusSelects.push_back(princess);
            for (auto& level : armory) bonusSelects.push_back(std::move(level));
            std::vector<int> unusedBigSelCnt;
            (void)Lib::UtilJson::ReadChecked(root, "bigSelCnt", unusedBigSelCnt, kDoc);
            if (rtResults.empty()) Lib::UtilArray::IndexToQueue(rtResultSrc, rtResults);
            if (tuning.bigCnt) {
                BonusGame* jackpot = bonusGames.size() > 2 ? bonusGames[2].get() : nullptr;
                BigBonusLevel* level = jackpot && !jackpot->gameLevels.empty()
                                           ? dynamic_cast<BigBonusLevel*>(jackpot->gameLevels[0].get())
                                           : nullptr;
                if (level) level->baseBigBonusCount = *tuning.bigCnt;
                else engine::Log::Warning("multi bonus tuning: the jackpot game's first level is no big bonus");
            }
        }
    }
    ApplyMultiStepPlan(sd->plotExternalString, *sd, stepRtCnt, stepWResult, stepForceFs,
                       [this](const std::vector<std::int32_t>& counts) { RebuildBag(counts); });
}

// ----- The bag and the plan -----

void MultiBonusController::SetWheelResult() {
    wheelResult = DrawWheelKind(wheelResults, wheelResultSrc, wheelRnd, [this] { SaveBag(); });
}

void MultiBonusController::WheelResultEnd() {
    TakeWheelKind(wheelResults, wheelResult);
    SaveBag();
}

bool MultiBonusController::BuildPlan() {
    const StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    const int factor = gd ? Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel) : 1;
    results() = DrawMultiPlan(rtResults, rtResultSrc, wheelResults, wheelResultSrc, wheelRnd,
                              MultiCoinBase(sd ? sd->AvgTotalBet() : 0.0f, factor), [this] { SaveBag(); });
    wheelResult = results().empty() ? -1 : results().back().gNo;
    retriggerWinMax() = static_cast<std::int32_t>(results().size());
    return !results().empty();
}

void MultiBonusController::AdvanceNStep() {
    if (StageSceneData* sd = sData.get())
        AdvanceMultiStep(*sd, stepWResult, stepForceFs,
                         [this](const std::vector<std::int32_t>& counts) { RebuildBag(counts); });
}

// ----- Save and restore -----

void MultiBonusController::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->plotString = SaveText();
    if (bonusState != BonusState::Wheel) return;
    // Between two prizes the bonus restarts from its opening: nothing of a prize is kept. A bonus that
    // the stage's own free spins brought keeps their run, so the spins left follow the bonus.
    const bool freeSpins = HasFlag(sd->enumStageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS);
    const SS kept = sd->enumStageState & (SS::Es_Auto | SS::Es_FS | SS::Es_ExpandSpin);
    if (!freeSpins) sd->fsSaveState.reset();
    sd->bonusSaveState.reset();
    sd->enumStageState = SS::Es_BonusGame | SS::Es_Spinbar | kept;
    sd->preState = sd->enumStageState;
}

void MultiBonusController::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->plotString.empty()) {
        Progress(kProgressShare);
        return;
    }
    if (bonusState == BonusState::None) TakeUpRun();
    if (!sd->bonusSaveState && HasFlag(sd->enumStageState, SS::Es_BonusGame) &&
        (bonusState == BonusState::Wheel || bonusState == BonusState::None)) {
        // The bonus comes back at its wheel, where no prize game runs: its games have no record to read,
        // and each hears the bus again once the wheel gives it.
        for (engine::Ref<BonusGame>& g : bonusGames)
            if (BonusGame* game = g.get()) game->EventUnRegister();
        if (BonusGame* game = retriggerGame.get()) game->EventUnRegister();
    }
    if (sd->bonusSaveState && sd->bonusSaveState->end) totalBonusMoney -= sd->bonusSaveState->co;
    switch (bonusState) {
    case BonusState::Result: {
        isImport = true;
        if (gameObject()) gameObject()->SetActive(true);
        sd->preState &= ~SS::Es_FS;
        sd->enumStageState &= ~SS::Es_Play;
        const Lib::GlobalData* gd = gData.get();
        sd->enumGen = gd && gd->usr.uExt.boCnt >= 1 ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
        SetInt(mainAnimator.get(), stateHash, kStateIdle);
        if (Lib::GlobalData* g = gData.get()) {
            g->topState |= Lib::EnumTopState::Es_Popup;
            if (totalBonusResultPopup) g->PushPopup(&*totalBonusResultPopup);
        }
        PlaySound(static_cast<int>(Lib::PlayType::BGM_BonusEnd));
        if (engine::Text* t = totalResultText.get()) t->SetText(Lib::UtilString::BigMoneyFormat(totalBonusMoney, 6));
        SetActive(Dark, true);
        SetActive(totalResultPopup, true);
        break;
    }
    case BonusState::Wheel:
        isImport = true;
        if (gameObject()) gameObject()->SetActive(true);
        break;
    case BonusState::None:
        if (HasFlag(sd->enumStageState, SS::Es_BonusGame) || hitBonus)
            if (gameObject()) gameObject()->SetActive(true);
        break;
    default:
        isImport = true;
        if (gameObject()) gameObject()->SetActive(true);
        return;
    }
    Progress(2 * kProgressShare);
}

void MultiBonusController::Ev_ImportBonus() { Progress(kProgressShare); }

bool MultiBonusController::InStageRun() const {
    const StageSceneData* sd = sData.get();
    return sd && (HasFlag(sd->enumStageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS));
}

void MultiBonusController::TakeUpRun() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    const Json saved = Lib::JsonText::ParseOrDiscarded(sd->plotString);
    if (!saved.is_object() || !saved.contains("run") || !saved["run"].is_object()) return;
    const Json& run = saved["run"];
    const bool atWheel = run.contains("wheel") && run["wheel"].is_boolean() && run["wheel"].get<bool>();
    // Only a stage that came back in the run itself (or in the bonus, for the wheel) takes the bonus up again.
    if (atWheel ? !HasFlag(sd->enumStageState, SS::Es_BonusGame) : !sd->fsSaveState && !InStageRun()) return;
    std::vector<StepResult> plan;
    if (run.contains("plan") && run["plan"].is_array())
        for (const Json& step : run["plan"])
            if (step.is_array() && step.size() == 2 && step[0].is_number_integer() && step[1].is_number_integer())
                plan.push_back(StepResult{step[0].get<std::int32_t>(), step[1].get<std::int32_t>()});
    if (plan.empty()) {
        engine::Log::Warning("the saved wheel run carries no plan: " + sd->plotString);
        return;
    }
    // A count of the wrong kind marks a damaged save: the run is not taken up on a guessed total.
    const auto count = [&](const char* key) -> std::optional<std::int32_t> {
        std::int32_t n = 0;
        if (const auto it = run.find(key); it != run.end() && !Lib::JsonFields::Read(*it, n)) return std::nullopt;
        return n;
    };
    const std::optional<std::int32_t> total = count("total"), win = count("win");
    if (!total || !win) {
        engine::Log::Warning("the saved wheel run carries a total or win that is not a whole number: " +
                             sd->plotString);
        return;
    }
    results() = std::move(plan);
    retriggerWinMax() = static_cast<std::int32_t>(results().size());
    totalBonusMoney = *total;
    retriggerWinCount = std::clamp(*win, 0, retriggerWinMax() - 1);
    bonusState = atWheel ? BonusState::Wheel : BonusState::FreeSpin;
}

engine::Routine MultiBonusController::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const auto hideWheel = [this] {
        if (Lib::Wheel2* w = wheel.get(); w && w->gameObject()) w->gameObject()->SetActive(false);
    };
    bool retrigger = false;
    switch (bonusState) {
    case BonusState::Princess:
        currentBonusLevel = 1;
        SetPayRate(1);
        selectedgame = !bonusGames.empty() ? bonusGames[0] : engine::Ref<BonusGame>{};
        SetSelects(1);
        hideWheel();
        break;
    case BonusState::Armory:
        currentBonusLevel = 2;
        SetPayRate(2);
        selectedgame = bonusGames.size() > 1 ? bonusGames[1] : engine::Ref<BonusGame>{};
        SetSelects(2);
        hideWheel();
        break;
    case BonusState::BigBonus:
        currentBonusLevel = 0;
        SetSelects(0);
        selectedgame = bonusGames.size() > 2 ? bonusGames[2] : engine::Ref<BonusGame>{};
        SetPayRate(4);
        if (Lib::Wheel2* w = wheel.get()) w->ClearJackpot();
        hideWheel();
        break;
    case BonusState::FreeSpin:
        if (static_cast<int>(sd->jsonRule_Engine.rule.bonusFS.type) == kExpandFreeSpins)
            sd->enumStageState |= SS::Es_ExpandSpin;
        sd->fsCnt = sd->fsSaveState ? sd->fsSaveState->cnt : freeSpinCount;
        sd->fsMax = sd->fsSaveState ? sd->fsSaveState->max : freeSpinCount;
        SetActive(disableNormalObject, true);
        SetInt(mainAnimator.get(), stateHash, kStateFreeSpin);
        sd->enumStageState |= SS::Es_Play;
        EventBag::Invoke(EnumEvent::EvPlay_ChangeFS);
        if (sd->fsSaveState) sd->fsTotalMoney = sd->fsSaveState->co;
        // The bonus steps aside again while the engine plays its run, and the run is the bonus's to end.
        sd->enumStageState &= ~SS::Es_BonusGame;
        if (auto* cycle = dynamic_cast<Play::Engine_Std*>(sd->engine.get())) cycle->bonusRun_ = true;
        Progress(kProgressShare);
        hideWheel();
        break;
    case BonusState::Retrigger:
        hideWheel();
        retrigger = true;
        break;
    default: break;
    }
    if (retrigger && (!selectedgame || selectedgame.get() == retriggerGame.get())) {
        Trigger(mainAnimator.get(), retriggerHash);
        StartRetriggerGame();
        Progress(kProgressShare);
        co_return;
    }
    if (BonusGame* g = selectedgame.get()) {
        EnableGame(g);
        co_await engine::NextFrame{};
        sd = sData.get();
        if ((g = selectedgame.get()) && sd) {
            if (sd->bonusSaveState) {
                EventBag::Invoke(EnumEvent::Ev_ImportBonus);
            } else {
                g->Init();
                Progress(kProgressShare);
            }
        }
        SetInt(mainAnimator.get(), stateHash, kStateGame);
    } else if (retrigger) {
        StartRetriggerGame();
    } else {
        Progress(kProgressShare);
    }
}

void MultiBonusController::Progress(float share) const {
    if (const StageSceneData* sd = sData.get(); sd && sd->stateSeams.progressAdd) sd->stateSeams.progressAdd(share);
}

// ----- Registration -----

void RegisterMultiBonusController(engine::ComponentRegistry& registry) {
    using C = MultiBonusController;
    registry.Register<C>("MultiBonusController", [](engine::ComponentBuilder<C>& b) {
        b.Field("bonusRoot", &C::bonusRoot)
            .Field("bonusGames", &C::bonusGames)
            .Field("retriggerGame", &C::retriggerGame)
            .Field("wheel", &C::wheel)
            .Field("wheelCount", &C::wheelCount)
            .Field("mainAnimator", &C::mainAnimator)
            .Field("wheelAnimator", &C::wheelAnimator)
            .Field("totalBonus", &C::totalBonus)
            .Field("ticketPopup", &C::ticketPopup)
            .Field("coinPopup", &C::coinPopup)
            .Field("coinText", &C::coinText)
            .Field("freeSpinCount", &C::freeSpinCount)
            .Field("freespinResultText", &C::freespinResultText)
            .Field("totalResultPopup", &C::totalResultPopup)
            .Field("Dark", &C::Dark)
            .Field("totalResultText", &C::totalResultText)
            .Field("totalEffect", &C::totalEffect)
            .Field("bonusMent", &C::bonusMent)
            .Field("freeSpinMent", &C::freeSpinMent)
            .Field("jackpotMent", &C::jackpotMent)
            .Field("coinMent", &C::coinMent)
            .Field("ticketMent", &C::ticketMent)
            .Field("disableNormalObject", &C::disableNormalObject)
            .Field("curtainCloseTime", &C::curtainCloseTime)
            .Field("popupWaitTime", &C::popupWaitTime)
            .Field("totalMoneyChangeTime", &C::totalMoneyChangeTime)
            .Field("retriggerSelects", &C::retriggerSelects);
        b.Method("EndFreeSpin", &C::EndFreeSpin)
            .Method("CloseEndBonus", &C::CloseEndBonus)
            .Method("ResetBackground", &C::ResetBackground)
            .Method("StartBonus", &C::StartBonus)
            .Method("SpinWheel", &C::SpinWheel)
            .Method("SetWheelResult", &C::SetWheelResult)
            .Method("WheelResultEnd", &C::WheelResultEnd);
    });
}

} // namespace Tarvo::StageScene_v2::Bonus
