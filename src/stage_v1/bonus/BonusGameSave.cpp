// A pick game saved at every step of the stage and rebuilt from the record when the stage is entered
// again: the levels already played come back through their own restores without paying again, the level
// in play with its picks, a finished game with its result popup. A record that does not fit the game's
// levels is reported and the player is offered the way back to the lobby. Also the gauge's saved text and
// the stage's bonus tuning.

#include <algorithm>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Json = nlohmann::ordered_json;
using R = EnumBonusSelectReward;
using SS = EnumStageSceneState;

namespace {
constexpr int kBonusRunningMark = 2;

// An arrangement that the level can hold: each slot once, none past the level's objects.
// A saved order places the level's first objects, each on one of those same places: objects past it keep
// their own. One that leaves a place out would show two objects on one place.
void CheckArrangement(const std::vector<int>& order, int objects, const char* what) {
    const int placed = static_cast<int>(order.size());
    if (placed > objects) throw std::out_of_range(std::string(what) + " is not an arrangement of the level's objects");
    std::vector<bool> seen(order.size(), false);
    for (int s : order) {
        if (s < 0 || s >= placed || seen[static_cast<std::size_t>(s)])
            throw std::out_of_range(std::string(what) + " is not an arrangement of the level's objects");
        seen[static_cast<std::size_t>(s)] = true;
    }
}
} // namespace

// ----- Save -----

void BonusGame::Ev_ExportBonus() {
    StageSceneData* sd = sData.get();
    if (!enabled() || !sd) return;
    // A settled game keeps no record: a restart after it pays nothing again.
    if (settled_) {
        sd->bonusSaveState.reset();
        return;
    }
    if (gaugeMax > 0) sd->jackpotGaugeLevel = gaugeLevel;
    if (!sd->bonusSaveState) sd->bonusSaveState.emplace();
    BonusState& b = *sd->bonusSaveState;
    WriteSaved(b, sd->bonusPay);
    b.bb = isMini || playMini;
    if (currentLevel >= 0 && currentLevel < static_cast<int>(gameLevels.size()) && sd->gameId != 200 &&
        IsMiniLevel(CurrentLevel()))
        b.bb = true;
    b.sel.clear();
    b.lp.clear();
    b.cp.clear();
    if (b.bb) {
        if (MiniJackpotLevel* mini = miniJackpotLevel.get()) {
            b.max = mini->currentMaxCount;
            b.sel.push_back(mini->selectedIndex);
            b.cp = mini->indexPosition;
        }
    } else if (pageChangeType == EnumBonusNextType::Repeat) {
        if (GameLevel* l = Level(0)) {
            b.max = l->currentMaxCount;
            b.sel.push_back(l->selectedIndex);
            b.cp = l->indexPosition;
        }
    } else {
        if (GameLevel* l = CurrentLevel()) {
            b.max = l->currentMaxCount;
            b.cp = l->indexPosition;
        }
        for (int i = 0; i <= currentLevel && i < static_cast<int>(gameLevels.size()); ++i)
            b.sel.push_back(Level(i) ? Level(i)->selectedIndex : std::vector<int>{});
        b.lp.assign(gameLevels.size(), std::nullopt);
        for (int i = 0; i < currentLevel && i < static_cast<int>(gameLevels.size()); ++i)
            if (GameLevel* l = Level(i)) b.lp[static_cast<std::size_t>(i)] = l->indexPosition;
    }
    if (!gaugeObject.empty()) sd->gaugeString = GaugeJson();
}

// ----- Restore -----

void BonusGame::Ev_ImportBonus() {
    StageSceneData* sd = sData.get();
    // The game the stage (or its multi-bonus controller) switched on restores; the others stay as they are.
    if (!sd || !enabled()) return;
    if (gaugeMax > 0) gaugeLevel = sd->jackpotGaugeLevel;
    if (!sd->bonusSaveState) {
        ProgressAdd(0.2f);
        // A game settled before the save keeps no record: the stage goes on outside the bonus.
        if (Lib::HasFlag(sd->stageSceneState, SS::Es_BonusGame) &&
            sd->jsonRule_Pay.payNS.bonusType != EnumBonusGameType::Multi) {
            sd->stageSceneState &= ~SS::Es_BonusGame;
            sd->stageSceneState |= SS::Es_Play;
            sd->suState.state &= ~kBonusRunningMark;
        }
        return;
    }
    const BonusState& b = *sd->bonusSaveState;
    sd->bonusPay = ReadSaved(b);
    settled_ = paidAtClose_ = settlementPending_ = false;
    ++starts_;
    StartImport(b.bb);
}

void BonusGame::ReportImportFailure(const std::string& what) {
    engine::Log::Warning(TextFormat::Format("error {0}", what));
    const StageSceneData* sd = sData.get();
    const std::string record = sd && sd->bonusSaveState
                                   ? Lib::RecordText(Lib::RecordToJson(*sd->bonusSaveState, Lib::JsonNulls::Write))
                                   : "";
    Lib::GlobalData::SendError(
        TextFormat::Format("importAction_std error, currentlevel {0}, bonusstate {1}", currentLevel, record));
    EventBag::Invoke(EnumEvent::EvPop_ErrorLobby);
}

void BonusGame::ImportAction_Std() {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->bonusSaveState) return;
    const BonusState& b = *sd->bonusSaveState;
    try {
        if (currentLevel < 0 || currentLevel >= static_cast<int>(gameLevels.size()))
            throw std::out_of_range("the saved level is not one of the game's levels");
        if (static_cast<int>(b.sel.size()) < currentLevel + 1)
            throw std::out_of_range("fewer pick records than levels to fill");
        if (currentLevel > 0 && static_cast<int>(b.lp.size()) < currentLevel)
            throw std::out_of_range("the arrangements of the levels played are missing");
        for (int i = 0; i <= currentLevel; ++i)
            if (!Level(i)) throw std::out_of_range("a level of the game is missing");
        for (int j = 0; j < static_cast<int>(b.lp.size()) && j < static_cast<int>(gameLevels.size()); ++j)
            if (b.lp[static_cast<std::size_t>(j)] && Level(j))
                CheckArrangement(*b.lp[static_cast<std::size_t>(j)], Level(j)->ObjectCount(), "a played level's order");
        CheckArrangement(b.cp, CurrentLevel()->ObjectCount(), "the current level's order");
        CurrentLevel()->currentMaxCount = b.max;
        for (int i = 0; i <= currentLevel; ++i) Level(i)->selectedIndex = b.sel[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(b.lp.size()) && j < static_cast<int>(gameLevels.size()); ++j)
            if (b.lp[static_cast<std::size_t>(j)]) Level(j)->indexPosition = *b.lp[static_cast<std::size_t>(j)];
        CurrentLevel()->indexPosition = b.cp;
    } catch (const std::exception& e) {
        ReportImportFailure(e.what());
        return;
    }
    ImportAction_Common();
}

void BonusGame::ImportAction_Repeat() {
    StageSceneData* sd = sData.get();
    GameLevel* l = Level(0);
    if (!sd || !sd->bonusSaveState || !l) return;
    const BonusState& b = *sd->bonusSaveState;
    try {
        CheckArrangement(b.cp, l->ObjectCount(), "the level's order");
    } catch (const std::exception& e) {
        ReportImportFailure(e.what());
        return;
    }
    l->currentMaxCount = b.max;
    l->indexPosition = b.cp;
    if (!b.sel.empty()) l->selectedIndex = b.sel.front();
    SetSelectTimeText();
    ImportAction_Common();
}

void BonusGame::ImportAction_Common() {
    if (!moneyText.empty())
        for (std::size_t i = 0; i < addMoneys.size(); ++i)
            if (engine::Text* t = moneyText[std::min(i, moneyText.size() - 1)].get())
                t->SetText(Lib::UtilString::MoneyFormat(addMoneys[i]));
    if (engine::Text* t = moneyTmpro.get()) t->SetText(Lib::UtilString::MoneyFormat(totalMoney));
    ChooseStrategies(isMini, false);
    if (isFinished) {
        if (gameObject()) gameObject()->SetActive(true);
        StartCoroutine(ImportFinishCor());
        return;
    }
    if (miniJackpotLevel && gaugeMax > 0 && gaugeLevel == gaugeMax) isMini = true;
    if (StageSceneData* sd = sData.get()) sd->winBonusGame = false;
    if (resetTimeText && !startTime) ResetTime();
    if (gameObject()) gameObject()->SetActive(true);
    StartCoroutine(ImportCor());
}

engine::Routine BonusGame::ImportCor() {
    for (const auto& o : bonusObjects) SetActive(o, true);
    if (StageSceneData* sd = sData.get()) sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    EventBag::Trigger(EnumEvent::EvTop_Disappear);
    ShowGaugeOnRestore();
    if (isMini) {
        co_await ImportCor_BigBonus();
        ProgressAdd(0.2f);
        co_return;
    }
    // The room's saved money is not waited for: a pool that books nothing (boost spins only) would hold the
    // loading scene for ever, and nothing of the restore reads it.
    if (MiniJackpotLevel* mini = miniJackpotLevel.get(); mini && mini->gameObject())
        mini->gameObject()->SetActive(false);
    switch (pageChangeType) {
    case EnumBonusNextType::Change: co_await ImportCor_Change(); break;
    case EnumBonusNextType::Repeat: co_await ImportCor_Repeat(); break;
    case EnumBonusNextType::Ani: co_await ImportCor_Ani(); break;
    default: co_await ImportCor_Std(); break;
    }
    ProgressAdd(0.2f);
}

void BonusGame::RestoreShares(GameLevel* level) {
    // The shares are not saved: without them a restored level would lay out (and pay) coins of nothing.
    if (!level) return;
    const int budget = level->currentMaxCount;
    level->SetRatio();
    level->currentMaxCount = budget;
}

engine::Routine BonusGame::ImportCor_Std() {
    const int count = static_cast<int>(gameLevels.size());
    for (int i = 0; i < count; ++i) {
        GameLevel* l = Level(i);
        if (!l) continue;
        if (i > currentLevel) {
            if (GameLevel* c = CurrentLevel()) c->SetRatio();
            l->Init();
        } else {
            if (i == currentLevel) RestoreShares(l);
            l->ImportData();
        }
        if (i < count - 1) EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (l->gameObject() && sData && sData->gameId != 600) l->gameObject()->SetActive(false);
    }
    GameLevel* c = CurrentLevel();
    if (!c) co_return;
    if (c->currentMaxCount == 0) {
        c->SetRatio();
        c->Init();
    }
    if (c->gameObject()) c->gameObject()->SetActive(true);
    c->isImport = true;
    co_await c->ImportCurrentCor();
    ProgressAdd(0.2f);
    co_await WaitLoadingGauge();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportCor_Repeat() {
    const int count = static_cast<int>(gameLevels.size());
    for (int i = 0; i < count; ++i) {
        GameLevel* l = Level(i);
        if (!l) continue;
        if (i > currentLevel) {
            l->Init();
        } else {
            if (i == 0) RestoreShares(l);
            l->ImportData();
        }
        if (i < count - 1) EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (l->gameObject() && sData && sData->gameId != 600) l->gameObject()->SetActive(false);
    }
    GameLevel* l = Level(0);
    if (!l) co_return;
    if (l->gameObject()) l->gameObject()->SetActive(true);
    l->isImport = true;
    co_await l->ImportCurrentCor();
    ProgressAdd(0.2f);
    co_await WaitLoadingGauge();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportCor_Change() {
    GameLevel* c = CurrentLevel();
    if (!c) co_return;
    RestoreShares(c);
    c->ImportData();
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && l->gameObject() && sData && sData->gameId != 600)
            l->gameObject()->SetActive(false);
    if (c->currentMaxCount == 0) {
        c->SetRatio();
        c->Init();
    }
    if (c->gameObject()) c->gameObject()->SetActive(true);
    c->isImport = true;
    co_await c->ImportCurrentCor();
    ProgressAdd(0.2f);
    if (sData && sData->winBonusGame) co_return;
    co_await WaitLoadingGauge();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportCor_Ani() {
    const int count = static_cast<int>(gameLevels.size());
    for (int i = 0; i < count; ++i) {
        GameLevel* l = Level(i);
        if (!l) continue;
        if (i > 0 && i < currentLevel) EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (i > currentLevel) {
            l->SetRatio();
            l->Init();
        } else {
            if (i == currentLevel) RestoreShares(l);
            l->ImportData();
        }
        if (l->gameObject() && sData && sData->gameId != 600) l->gameObject()->SetActive(false);
    }
    GameLevel* c = CurrentLevel();
    if (!c) co_return;
    if (c->currentMaxCount == 0) {
        c->SetRatio();
        c->Init();
    }
    for (int i = 0; i < currentLevel; ++i) {
        engine::Ref<GameLevel> played = gameLevels[static_cast<std::size_t>(i)];
        if (!played) continue;
        played->isImport = true;
        if (played->gameObject()) played->gameObject()->SetActive(true);
        co_await played->ImportCor();
        if (played) played->Next();
    }
    if (!(c = CurrentLevel())) co_return;
    c->isImport = true;
    if (c->gameObject()) c->gameObject()->SetActive(true);
    co_await c->ImportCurrentCor();
    ProgressAdd(0.2f);
    float waited = 0;
    while (sData && !sData->loadCompleted && waited < kLoadingWaitLimit) {
        waited += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (!(sData && sData->winBonusGame)) PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportFinishCor() {
    StageSceneData* sd = sData.get();
    if (sd) sd->stageSceneState &= ~SS::Es_Play;
    GameLevel* inPlay = LevelInPlay();
    if (inPlay) inPlay->ImportData();
    ProgressAdd(0.2f);
    co_await engine::WaitForSeconds(1.0f);
    for (const auto& r : gameLevels) {
        GameLevel* l = r.get();
        if (!l || !l->Has(R::Multi)) continue;
        isMulti = true;
        // A multiplier level without a recorded pick shows the first picture.
        if ((sd = sData.get())) sd->selectedMultiplierIndex = l->selectedIndex.empty() ? 0 : l->selectedIndex.back();
        break;
    }
    NextLevel_Finish();
}

void BonusGame::ImportAction_BigBonus() {
    StageSceneData* sd = sData.get();
    MiniJackpotLevel* mini = miniJackpotLevel.get();
    if (!sd || !sd->bonusSaveState) return;
    const BonusState& b = *sd->bonusSaveState;
    isMini = true;
    if (mini) {
        try {
            CheckArrangement(b.cp, mini->ObjectCount(), "the mini-jackpot level's order");
        } catch (const std::exception& e) {
            ReportImportFailure(e.what());
            return;
        }
        mini->currentMaxCount = b.max;
        mini->indexPosition = b.cp;
        mini->selectedIndex = b.sel.empty() ? std::vector<int>{} : b.sel.front();
    }
    if (b.end) {
        ClosePopupAction = [this] { ClosePopup_BigBonus(); };
        if (gameObject()) gameObject()->SetActive(true);
        StartCoroutine(ImportFinishCor_BigBonus());
        return;
    }
    Lib::SendAct(gData.get(), kActMiniJackpotAgain);
    sd->winBonusGame = false;
    DecideMiniJackpot(true);
    ChangeScreen = [this] { ChangeScreen_BigBonus(); };
    NextLevelAction = [this] { NextLevel_BigBonus(); };
    EnableAction = [this] { return EnableBigBonus(); };
    ClosePopupAction = [this] { ClosePopup_BigBonus(); };
    if (gameObject()) gameObject()->SetActive(true);
    StartCoroutine(ImportCor());
}

engine::Routine BonusGame::ImportCor_BigBonus() {
    isMini = false;
    playMini = true;
    engine::Ref<MiniJackpotLevel> mini = miniJackpotLevel;
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && !IsMiniLevel(l) && l->gameObject()) l->gameObject()->SetActive(false);
    if (mini && mini->gameObject()) mini->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    if (!mini) co_return;
    mini->isImport = true;
    mini->ImportData();
    mini->AppearNext();
    co_await mini->ImportCurrentCor();
    ProgressAdd(0.2f);
    co_await WaitLoadingGauge();
    if (mini) mini->isImport = false;
    const StageSceneData* sd = sData.get();
    if (!(sd && sd->bonusSaveState && sd->bonusSaveState->end)) PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportFinishCor_BigBonus() {
    if (StageSceneData* sd = sData.get()) sd->stageSceneState &= ~SS::Es_Play;
    engine::Ref<GameLevel> level = miniJackpotLevel ? static_cast<GameLevel*>(miniJackpotLevel.get()) : CurrentLevel();
    if (level) {
        level->ImportData();
        co_await level->ImportFinishCor();
    }
    ProgressAdd(0.2f);
    co_await engine::WaitForSeconds(1.0f);
    NextLevel_BigBonus();
}

// ----- The gauge's saved text and the bonus tuning -----

void BonusGame::Ev_ImportGauge() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->gaugeString.empty()) return;
    ReadGaugeText(sd->gaugeString);
    sd->bonusGameLevel = gaugeLevel;
}

void BonusGame::Ev_ExternalBonus() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->bonusExternalString.empty()) return;
    std::vector<float> multiples;
    if (!ReadBonusTuning(sd->bonusExternalString, sd->selPer, sd->bigSelPer, multiples)) return;
    if (multiples.empty()) return;
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get()) l->ReplaceRow(R::Multi, multiples);
}

} // namespace Tarvo::StageScene::Bonus
