// An unfinished game saved with the stage state (the `bs` record) and rebuilt from it when the stage is
// entered again: its totals, the levels already played with their picks and hidden positions, the level
// in play, or, when the game had finished, its result, which is then settled as usual. Replayed picks pay
// nothing; a game whose result was already settled is not kept, so a restore never pays it twice.

#include <stdexcept>
#include <string>

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumBonusLevelType;
using Lib::EnumBonusNextType;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilString;
using BS = EnumBonusState;
using SS = EnumStageSceneState;

namespace {
constexpr int kStageKeepsLevelsShown = 600; // its levels' objects stay active through a restore
constexpr int kStageOwnBigBonusList = 200;  // a big-bonus level in its list is not a big-bonus record

const std::vector<int>& SavedPicks(const GameLevel& l) {
    return l.selectType == EnumBonusLevelType::Fail ? l.openedIndex : l.selectedIndex;
}
} // namespace

// ----- Export -----

void BonusGame::Ev_ExportBonus() {
    StageSceneData* sd = sData.get();
    if (!enabled() || !sd) return;
    const GameLevel* first = Level(0);
    if (first && first->selectType == EnumBonusLevelType::Custom) return;
    if (gaugeMax > 0) sd->bigBonusGaugeLevel = gaugeLevel;
    if (!gaugeObject.empty()) sd->gaugeString = GaugeJson();
    if (settled_) {
        // Paid already: the stage keeps no game to come back to.
        sd->bonusSaveState.reset();
        return;
    }
    if (!sd->bonusSaveState) sd->bonusSaveState.emplace();
    BonusState& b = *sd->bonusSaveState;
    WriteSaved(b, sd->bonusPay);
    b.oco = oldtotalmoney;
    b.bb = isBigbonus || playBigBonus;
    if (sd->gameId != kStageOwnBigBonusList && IsBigBonusLevel(CurrentLevel())) b.bb = true;
    b.sel.clear();
    b.lp.clear();
    b.cp.clear();
    if (b.bb) {
        if (const BigBonusLevel* big = bigBonusLevel.get()) {
            b.max = big->currentMaxCount;
            b.sel.push_back(big->selectedIndex);
            b.cp = big->indexPosition;
        }
    } else if (pageChangeType == EnumBonusNextType::Repeat) {
        if (const GameLevel* l = Level(0)) {
            b.max = l->currentMaxCount;
            b.sel.push_back(SavedPicks(*l));
            b.cp = l->indexPosition;
        }
    } else {
        if (const GameLevel* l = CurrentLevel()) {
            b.max = l->currentMaxCount;
            b.cp = l->indexPosition;
        }
        for (int i = 0; i <= currentLevel && i < static_cast<int>(gameLevels.size()); ++i)
            if (const GameLevel* l = Level(i)) b.sel.push_back(SavedPicks(*l));
        lastIndexPositions.assign(gameLevels.size(), {});
        b.lp.assign(gameLevels.size(), std::nullopt);
        for (int i = 0; i < currentLevel && i < static_cast<int>(gameLevels.size()); ++i)
            if (const GameLevel* l = Level(i)) {
                lastIndexPositions[static_cast<std::size_t>(i)] = l->indexPosition;
                b.lp[static_cast<std::size_t>(i)] = l->indexPosition;
            }
    }
}

// ----- Import -----

void BonusGame::Ev_ImportBonus() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (gaugeMax > 0) gaugeLevel = sd->bigBonusGaugeLevel;
    if (!sd->bonusSaveState) {
        ProgressAdd(0.2f);
        // A running game without its record was settled before the stage closed: the stage drops it.
        throw std::runtime_error("the saved bonus game has no record");
    }
    const BonusState& b = *sd->bonusSaveState;
    sd->bonusPay = ReadSaved(b);
    oldtotalmoney = b.oco;
    settled_ = false;
    settlementPending_ = false;
    StartImport(b.bb);
}

void BonusGame::ImportAction_Std() {
    StageSceneData* sd = sData.get();
    const BonusState& b = *sd->bonusSaveState;
    // A level outside the list reaches the stage's restore, which goes on without the bonus.
    GameLevel* current = CurrentLevel();
    if (!current) throw std::out_of_range("the saved current level is outside the level list");
    try {
        current->currentMaxCount = b.max;
        if (b.sel.size() < static_cast<std::size_t>(currentLevel) + 1)
            throw std::out_of_range("fewer pick lists than levels");
        for (int i = 0; i <= currentLevel; ++i) {
            GameLevel* l = Level(i);
            if (!l) continue;
            if (l->selectType == EnumBonusLevelType::Fail) l->openedIndex = b.sel[static_cast<std::size_t>(i)];
            else l->selectedIndex = b.sel[static_cast<std::size_t>(i)];
        }
        if (currentLevel > 0 && b.lp.size() < static_cast<std::size_t>(currentLevel))
            throw std::out_of_range("fewer hidden positions than levels played");
        lastIndexPositions.clear();
        for (const auto& row : b.lp) lastIndexPositions.push_back(row.value_or(std::vector<int>{}));
        for (std::size_t j = 0; j < lastIndexPositions.size() && j < gameLevels.size(); ++j)
            if (GameLevel* l = gameLevels[j].get(); l && !lastIndexPositions[j].empty())
                l->indexPosition = lastIndexPositions[j];
        current->indexPosition = b.cp;
        if (b.lco.size() > moneyText.size() && !moneyText.empty())
            throw std::out_of_range("more level totals than labels");
        ImportAction_Common();
    } catch (const std::exception&) {
        Lib::GlobalData::SendError(TextFormat::Format("importAction_std error, currentlevel {0}, bonusstate {1}",
                                                      currentLevel,
                                                      Lib::RecordText(Lib::RecordToJson(b, Lib::JsonNulls::Write))));
        EventBag::Invoke(EnumEvent::EvPop_ErrorLobby);
    }
}

void BonusGame::ImportAction_Repeat() {
    StageSceneData* sd = sData.get();
    const BonusState& b = *sd->bonusSaveState;
    if (GameLevel* l = Level(0)) {
        l->currentMaxCount = b.max;
        l->indexPosition = b.cp;
        if (!b.sel.empty()) {
            if (l->selectType == EnumBonusLevelType::Fail) l->openedIndex = b.sel[0];
            else l->selectedIndex = b.sel[0];
        }
    }
    SetSelectTimeText();
    ImportAction_Common();
}

void BonusGame::ImportAction_Common() {
    StageSceneData* sd = sData.get();
    for (std::size_t i = 0; i < moneyText.size() && i < addMoneys.size(); ++i)
        if (engine::Text* t = moneyText[i].get()) t->SetText(UtilString::MoneyFormat(addMoneys[i]));
    if (engine::Text* t = moneyTmpro.get()) t->SetText(UtilString::MoneyFormat(totalMoney));
    ChooseStrategies(isBigbonus, false);
    if (gaugeMax > 0 && gaugeOnStart) sd->bonusGameLevel -= 1; // the finishing game adds it again
    if (isFinished) {
        if (gameObject()) gameObject()->SetActive(true);
        StartCoroutine(ImportFinishCor());
        return;
    }
    sd->bonusState &= ~BS::Es_WinBonusGame;
    if (resetTimeText && !startTime) ResetTime();
    if (gameObject()) gameObject()->SetActive(true);
    StartCoroutine(ImportCor());
}

engine::Routine BonusGame::ImportCor() {
    StageSceneData* sd = sData.get();
    for (const auto& o : bonusObjects) SetActive(o, true);
    if (sd) sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    EventBag::Trigger(EnumEvent::EvTop_Disappear);
    ShowGaugeOnRestore();
    if (isBigbonus) {
        co_await ImportCor_BigBonus();
    } else {
        if (BigBonusLevel* big = bigBonusLevel.get(); big && big->gameObject()) big->gameObject()->SetActive(false);
        switch (pageChangeType) {
        case EnumBonusNextType::Change: co_await ImportCor_Change(); break;
        case EnumBonusNextType::Repeat: co_await ImportCor_Repeat(); break;
        case EnumBonusNextType::Ani: co_await ImportCor_Ani(); break;
        default: co_await ImportCor_Std(); break;
        }
    }
    ProgressAdd(0.2f);
}

engine::Routine BonusGame::ImportCor_Std() {
    const StageSceneData* sd = sData.get();
    const bool keepShown = sd && sd->gameId == kStageKeepsLevelsShown;
    for (int k = 0; k < static_cast<int>(gameLevels.size()); ++k) {
        GameLevel* l = Level(k);
        if (!l) continue;
        if (k > currentLevel) {
            l->SetRatio();
            l->Init(0);
        } else {
            l->ImportData();
        }
        if (k < static_cast<int>(gameLevels.size()) - 1) EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (!keepShown && l->gameObject()) l->gameObject()->SetActive(false);
    }
    engine::Ref<GameLevel> current = CurrentLevel();
    if (!current) co_return;
    if (current->currentMaxCount == 0) {
        current->SetRatio();
        current->Init(0);
    }
    if (current->gameObject()) current->gameObject()->SetActive(true);
    current->isImport = true;
    co_await current->ImportCurrentCor();
    ProgressAdd(0.2f);
    co_await WaitLoadGauge();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportCor_Change() {
    const StageSceneData* sd = sData.get();
    engine::Ref<GameLevel> current = CurrentLevel();
    if (!current) co_return;
    current->ImportData();
    if (!(sd && sd->gameId == kStageKeepsLevelsShown))
        for (const auto& r : gameLevels)
            if (GameLevel* l = r.get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    if (current->currentMaxCount == 0) {
        current->SetRatio();
        current->Init(0);
    }
    if (current->gameObject()) current->gameObject()->SetActive(true);
    current->isImport = true;
    co_await current->ImportCurrentCor();
    ProgressAdd(0.2f);
    if ((sd = sData.get()) && HasFlag(sd->bonusState, BS::Es_WinBonusGame)) co_return;
    co_await WaitLoadGauge();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportCor_Ani() {
    const StageSceneData* sd = sData.get();
    const bool keepShown = sd && sd->gameId == kStageKeepsLevelsShown;
    for (int k = 0; k < static_cast<int>(gameLevels.size()); ++k) {
        GameLevel* l = Level(k);
        if (!l) continue;
        if (k > 0 && k < currentLevel) EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (k > currentLevel) {
            l->SetRatio();
            l->Init(0);
        } else {
            l->ImportData();
        }
        if (!keepShown && l->gameObject()) l->gameObject()->SetActive(false);
    }
    engine::Ref<GameLevel> current = CurrentLevel();
    if (!current) co_return;
    if (current->currentMaxCount == 0) {
        current->SetRatio();
        current->Init(0);
    }
    for (int k = 0; k < currentLevel; ++k) {
        engine::Ref<GameLevel> l = Level(k);
        if (!l) continue;
        l->isImport = true;
        if (l->gameObject()) l->gameObject()->SetActive(true);
        co_await l->ImportCor();
        if (GameLevel* lv = l.get()) lv->Next();
    }
    if (!(current = CurrentLevel())) co_return;
    current->isImport = true;
    if (current->gameObject()) current->gameObject()->SetActive(true);
    co_await current->ImportCurrentCor();
    ProgressAdd(0.2f);
    while ((sd = sData.get()) && !sd->loadCompleted) co_await engine::NextFrame{};
    if ((sd = sData.get()) && !HasFlag(sd->bonusState, BS::Es_WinBonusGame)) PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportCor_Repeat() {
    const StageSceneData* sd = sData.get();
    const bool keepShown = sd && sd->gameId == kStageKeepsLevelsShown;
    for (int k = 0; k < static_cast<int>(gameLevels.size()); ++k) {
        GameLevel* l = Level(k);
        if (!l) continue;
        if (k > currentLevel) l->Init(0);
        else l->ImportData();
        if (k < static_cast<int>(gameLevels.size()) - 1) EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (!keepShown && l->gameObject()) l->gameObject()->SetActive(false);
    }
    engine::Ref<GameLevel> first = Level(0);
    if (!first) co_return;
    if (first->gameObject()) first->gameObject()->SetActive(true);
    first->isImport = true;
    co_await first->ImportCurrentCor();
    ProgressAdd(0.2f);
    co_await WaitLoadGauge();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportFinishCor() {
    StageSceneData* sd = sData.get();
    if (sd) sd->enumStageState &= ~SS::Es_Play;
    engine::Ref<GameLevel> level = pageChangeType == EnumBonusNextType::Repeat ? Level(0) : CurrentLevel();
    if (GameLevel* l = level.get()) l->ImportData();
    ProgressAdd(0.2f);
    co_await engine::WaitForSeconds(1.0f);
    for (const auto& r : gameLevels) {
        const GameLevel* l = r.get();
        if (!l || !l->Has(Lib::EnumBonusSelectReward::Multi)) continue;
        isMulti = true;
        if ((sd = sData.get()) && !l->selectedIndex.empty()) sd->selectedMultiplierIndex = l->selectedIndex.back();
        break;
    }
    NextLevel_Finish();
}

} // namespace Tarvo::StageScene_v2::Bonus
