// The multi bonus kept in the stage's plot string so that it survives leaving the stage or a restart,
// restored when the stage opens, and tuned from the stage info document.

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

namespace {
const int kRetrigger = Hash("retrigger");

// A saved count or amount is read into its field only when the field can hold it: one past its field's
// edge is no saved value, and the field keeps the one it has, as for a missing key.
template <class T>
void ReadNumber(const Json& j, const char* key, T& out) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double v = it->get<double>();
    const double lo = static_cast<double>(std::numeric_limits<T>::min()); // -2^(n-1), held exactly
    if (v >= lo && v < -lo) out = static_cast<T>(v);
}
} // namespace

// ----- Save -----

void MultiBonusController::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const BonusState saved = bonusState;
    sd->plotString.clear();
    if (bonusState == BonusState::None) {
        // A bonus hit and not started yet carries the bonus feature's running mark; the bonus just ended
        // has cleared it while the stage still counts its total up in the bonus state.
        const bool pending = Lib::HasFlag(sd->stageSceneState, SS::Es_BonusGame) &&
                             (sd->suState.state & kBonusRunningMark) != 0;
        if (pending) bonusState = BonusState::Wheel;
        else if (!hitBonus) return;
    }
    Json j = Json::object();
    // Between a prize game's settled step and its retrigger game the bonus comes back at the retrigger game.
    j["bonusstate"] = static_cast<int>(saved == BonusState::Wheel && retriggerDue_ ? BonusState::Retrigger : saved);
    // A pick game's coins join the total when its result shows and go to the server with its step when it
    // closes; a game restored before that shows its result again, so the saved total leaves them out.
    const bool gameOpen = saved == BonusState::Princess || saved == BonusState::Armory || saved == BonusState::BigBonus;
    j["totalBonusMoney"] = static_cast<double>(totalBonusMoney - (gameOpen ? stepBonusMoney : 0));
    j["retriggerWinCount"] = retriggerWinCount;
    j["retriggerWinMax"] = retriggerWinMax();
    j["lastCoin"] = lastCoin;
    j["hitBonus"] = hitBonus;
    sd->plotString = j.dump();
    if (saved == BonusState::Wheel && !retriggerDue_) {
        sd->fsState.reset();
        sd->bonusSaveState.reset();
        const bool autoPlay = Lib::HasFlag(sd->stageSceneState, SS::Es_Auto);
        sd->stageSceneState = SS::Es_Spinbar | SS::Es_BonusGame;
        if (autoPlay) sd->stageSceneState |= SS::Es_Auto;
        sd->preState = sd->stageSceneState;
    }
}

// ----- Restore -----

void MultiBonusController::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->plotString.empty()) {
        ProgressAdd(0.2f);
        return;
    }
    const Json j = Lib::JsonText::ParseOrDiscarded(sd->plotString);
    if (!j.is_object()) {
        engine::Log::Warning("stage 500 plot state is not a JSON object: " + sd->plotString);
        ProgressAdd(0.2f);
        return;
    }
    int state = static_cast<int>(bonusState);
    ReadNumber(j, "bonusstate", state);
    if (state < 0 || state > static_cast<int>(BonusState::Result)) state = 0;
    bonusState = static_cast<BonusState>(state);
    if (auto it = j.find("hitBonus"); it != j.end() && it->is_boolean()) hitBonus = it->get<bool>();
    ReadNumber(j, "totalBonusMoney", totalBonusMoney);
    ReadNumber(j, "retriggerWinCount", retriggerWinCount);
    ReadNumber(j, "retriggerWinMax", retriggerWinMax());
    ReadNumber(j, "lastCoin", lastCoin);
    switch (bonusState) {
    case BonusState::Result:
        isImport = true;
        RaiseRetriggerBag(1);
        if (gameObject()) gameObject()->SetActive(true);
        sd->preState &= ~SS::Es_FS;
        sd->stageSceneState &= ~SS::Es_Play;
        SetState(0);
        SetActive(Dark, true);
        PayResult();
        ProgressAdd(0.4f);
        break;
    case BonusState::Wheel:
        isImport = true;
        RaiseRetriggerBag(1);
        if (gameObject()) gameObject()->SetActive(true);
        ProgressAdd(0.4f);
        break;
    case BonusState::None:
        if (Lib::HasFlag(sd->stageSceneState, SS::Es_BonusGame) || hitBonus) {
            const Lib::StageAdd500* add = Add500();
            if (!add || add->wResult.empty()) SendStep(0, 0);
            if (gameObject()) gameObject()->SetActive(true);
        }
        ProgressAdd(0.4f);
        break;
    default:
        isImport = true;
        RaiseRetriggerBag(1);
        if (gameObject()) gameObject()->SetActive(true);
        break;
    }
}

engine::Routine MultiBonusController::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const std::vector<Step>& steps = Steps();
    if (!steps.empty()) {
        if (Lib::StageExt* ext = Ext()) ext->step = steps.front().gty;
        currentSaveMoney = steps.front().bm;
    }
    selectedgame = {};
    switch (bonusState) {
    case BonusState::Princess:
    case BonusState::BigBonus: ChooseGame(bonusState, 0); break;
    case BonusState::Armory: ChooseGame(bonusState, sd->bonusSaveState ? sd->bonusSaveState->lv : 0); break;
    case BonusState::FreeSpin:
        if (sd->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand) sd->expandSpin = true;
        sd->fsCnt = sd->fsState ? sd->fsState->cnt : freeSpinCount;
        sd->fsMax = sd->fsState ? sd->fsState->max : freeSpinCount;
        SetActive(disableNormalObject, true);
        SetState(6);
        sd->stageSceneState |= SS::Es_Play;
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
        MarkPrizeRun(); // the restored run is still the bonus's
        if (sd->fsState) {
            sd->fsTotalMoney = sd->fsState->co;
        } else {
            sd->stageSceneState |= SS::Es_FS;
            EventBag::Invoke(EnumEvent::EvPlay_ImportFS);
        }
        ProgressAdd(0.2f);
        break;
    default: break;
    }
    if (Lib::Wheel2* w = wheel.get(); w && w->gameObject()) w->gameObject()->SetActive(false);
    if (BonusGame* g = selectedgame.get()) {
        if (g->gameObject()) g->gameObject()->SetActive(true);
        g->SetEnabled(true);
        if (Lib::StageExt* ext = Ext()) ext->bm = static_cast<int>(std::min<std::int64_t>(currentSaveMoney, INT32_MAX));
        co_await engine::NextFrame{};
        if ((sd = sData.get()) && sd->bonusSaveState) {
            EventBag::Invoke(EnumEvent::Ev_ImportBonus);
        } else if ((g = selectedgame.get())) {
            g->Init();
            ProgressAdd(0.2f);
        }
        SetState(4);
        isImport = false;
        co_return;
    }
    if (bonusState == BonusState::Retrigger) {
        SetupRetrigger();
        Trigger(mainAnimator.get(), kRetrigger);
        if (BonusGame* r = retriggerGame.get()) r->Init();
        ProgressAdd(0.2f);
    }
    ProgressAdd(0.2f);
    isImport = false;
    if (bonusState == BonusState::FreeSpin) {
        // The bonus screen's animator starts afresh once the screen is on, just after this call: the run's
        // state set above is lost with it, and the run's end would never bring the retrigger game on.
        co_await engine::NextFrame{};
        if (bonusState == BonusState::FreeSpin) SetState(6);
    }
}

// ----- Tuning -----

void MultiBonusController::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    constexpr const char* kBonus = "bonus";
    if (!sd->bonusExternalString.empty()) {
        const Json j = Lib::JsonText::ParseOrDiscarded(sd->bonusExternalString);
        if (j.is_object()) {
            (void)Lib::UtilJson::ReadChecked(j, "wCoin", wheelCoinRatio, kBonus);
            (void)Lib::UtilJson::ReadChecked(j, "wCoinSlotPos", wCoinSlotPos, kBonus);
            (void)Lib::UtilJson::ReadChecked(j, "rtSelCnt", rtResultSrc, kBonus);
            (void)Lib::UtilJson::ReadChecked(j, "wSelData", wSelData, kBonus);
            std::vector<std::vector<float>> armory;
            if (Lib::UtilJson::ReadChecked(j, "aPer", armory, kBonus) == Lib::JsonKeyRead::Read) {
                bonusSelects.assign(armory.size() + 2, {});
                std::copy(armory.begin(), armory.end(), bonusSelects.begin() + 2);
            }
            // The two rows before the Armory levels exist once "aPer" has made them.
            std::vector<float> row;
            if (bonusSelects.size() >= 2 &&
                Lib::UtilJson::ReadChecked(j, "pPer", row, kBonus) == Lib::JsonKeyRead::Read)
                bonusSelects[1] = row;
            if (bonusSelects.size() >= 1 &&
                Lib::UtilJson::ReadChecked(j, "bigSelPer", row, kBonus) == Lib::JsonKeyRead::Read)
                bonusSelects[0] = row;
            if (bonusGames.size() > 2)
                if (BonusGame* big = bonusGames[2].get())
                    (void)Lib::UtilJson::ReadChecked(j, "bigSelCnt", big->bigSelCnt, kBonus);
            // A tuning without it keeps the value; the other keys are read all the same.
            (void)Lib::UtilJson::ReadKey(j, "rtFailCoin", rtFailCoin, kBonus);
        }
        if (Lib::StageAdd500* add = Add500()) {
            const bool none = std::none_of(add->rtSelCnt.begin(), add->rtSelCnt.end(), [](int c) { return c > 0; });
            if (add->rtSelCnt.empty() || none) add->rtSelCnt = rtResultSrc;
        }
    }
    if (!sd->plotExternalString.empty()) {
        const Json j = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        int bigCnt = 0;
        if (j.is_object() && Lib::UtilJson::ReadKey(j, "bigCnt", bigCnt, "plot") == Lib::JsonKeyRead::Read &&
            bonusGames.size() > 2)
            if (BonusGame* big = bonusGames[2].get(); big && !big->gameLevels.empty())
                if (auto* mini = dynamic_cast<MiniJackpotLevel*>(big->gameLevels[0].get()))
                    mini->baseJackpotCount = bigCnt;
    }
    if (!sd->plotFervoExternalString.empty()) {
        constexpr const char* kFervo = "plotFervo";
        const Json j = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (!j.is_object()) return;
        int count = 0;
        if (Lib::UtilJson::ReadKey(j, "nRtCnt", count, kFervo) == Lib::JsonKeyRead::Read) sd->subStep = sd->bigStep = 1;
        if (Lib::UtilJson::ReadChecked(j, "nWSelCnt", stepWResult, kFervo) == Lib::JsonKeyRead::Read &&
            sd->nStep >= 0) {
            wheelResults.clear();
            for (std::size_t kind = 0; kind < stepWResult.size(); ++kind)
                wheelResults.insert(wheelResults.end(), static_cast<std::size_t>(std::max(stepWResult[kind], 0)),
                                    static_cast<int>(kind));
        }
        if (Lib::UtilJson::ReadChecked(j, "nForceFs", stepForceFs, kFervo) == Lib::JsonKeyRead::Read &&
            sd->nStep >= 0 && static_cast<std::size_t>(sd->nStep) < stepForceFs.size() && !stepForceFs.empty()) {
            // A range of one value gives that value.
            const int lo = stepForceFs.front(), hi = stepForceFs.back();
            sd->maxSerialNoFS = hi > lo ? AsideDraw(lo, hi) : lo;
        }
        (void)Lib::UtilJson::ReadChecked(j, "nTbm", sd->nTbm, kFervo);
        (void)Lib::UtilJson::ReadKey(j, "bigCnt", sd->bigCnt, kFervo);
    }
}

// ----- The wheel-kind bag (no caller) -----

void MultiBonusController::SetWheelResult() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    const std::string key = Lib::TextFormat::Format("{0}_{1}_wheelResult", sd->gameId, sd->stageClassLevel);
    if (wheelResults.empty()) Lib::UtilPrefs::SetString(key, Json(wheelResults).dump());
    if (!wheelResults.empty())
        wheelResult = wheelResults[static_cast<std::size_t>(wheelRnd.Next(0, static_cast<int>(wheelResults.size())))];
}

void MultiBonusController::WheelResultEnd() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    if (auto it = std::find(wheelResults.begin(), wheelResults.end(), wheelResult); it != wheelResults.end())
        wheelResults.erase(it);
    Lib::UtilPrefs::SetString(Lib::TextFormat::Format("{0}_{1}_wheelResult", sd->gameId, sd->stageClassLevel),
                              Json(wheelResults).dump());
}

} // namespace Tarvo::StageScene::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

namespace Tarvo::StageScene::Bonus {

void RegisterMultiBonusController(engine::ComponentRegistry& registry) {
    using C = MultiBonusController;
    registry.Register<C>("v1:MultiBonusController", [](engine::ComponentBuilder<C>& b) {
        b.Field("bonusRoot", &C::bonusRoot)
            .Field("bonusGames", &C::bonusGames)
            .Field("retriggerGame", &C::retriggerGame)
            .Field("wheel", &C::wheel)
            .Field("mainAnimator", &C::mainAnimator)
            .Field("wheelAnimator", &C::wheelAnimator)
            .Field("totalBonus", &C::totalBonus)
            .Field("ticketPopup", &C::ticketPopup)
            .Field("coinPopup", &C::coinPopup)
            .Field("coinText", &C::coinText)
            .Field("freeSpinCount", &C::freeSpinCount)
            .Field("freespinResultText", &C::freespinResultText)
            .Field("totalResultPopup", &C::totalResultPopup)
            .Field("totalResultText", &C::totalResultText)
            .Field("Dark", &C::Dark)
            .Field("totalEffect", &C::totalEffect)
            .Field("bonusMent", &C::bonusMent)
            .Field("freeSpinMent", &C::freeSpinMent)
            .Field("jackpotMent", &C::jackpotMent)
            .Field("coinMent", &C::coinMent)
            .Field("ticketMent", &C::ticketMent)
            .Field("disableNormalObject", &C::disableNormalObject)
            .Field("popupWaitTime", &C::popupWaitTime)
            .Field("totalMoneyChangeTime", &C::totalMoneyChangeTime)
            .Field("curtainCloseTime", &C::curtainCloseTime)
            .Method("CloseEndBonus", &C::CloseEndBonus)
            .Method("EndFreeSpin", &C::EndFreeSpin)
            .Method("Retrigger", &C::Retrigger);
    });
}

} // namespace Tarvo::StageScene::Bonus
