#pragma once
// One pick-bonus game of an engine-v1 stage, on the kernel's game (its popups, listeners, money lines,
// result count-ups, countdown and gauge display): from its start to the moment the spin engine may go on,
// a row of pick levels (GameLevel) played in the way its page-change setting asks, the result, and the
// settlement of the won coins (the count-up credits them; the stage's money pool gives them up). Its gauge
// fills game by game, and a full gauge makes the next game the mini-jackpot game (MiniJackpotLevel). A game
// saves its state with the stage at every step and comes back from it where it stood: a game whose result
// was settled keeps nothing to restore, so a game is paid once however the process ends.
//
// On the multi-bonus machine the multi-bonus controller starts the game (Init), hears its end and settles
// it. Main thread only. The sources: start, levels, result and settlement (BonusGame.cpp), gauge and the
// mini-jackpot game (BonusGameGauge.cpp), save, restore and tuning (BonusGameSave.cpp).

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusNames.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Bonus {

class GameLevel;
class MiniJackpotLevel;

enum class EnumMinijackpotStartType : int { Instant = 0, ThisEnd = 1, NextStart = 2 };

class BonusGame : public StageKernel::PickBonus::BonusGame {
public:
    // --- Fields of this stage's game, beside the kernel's ---
    engine::Ref<StageSceneData> sData;
    EnumMinijackpotStartType miniJackpotType = EnumMinijackpotStartType::Instant;
    std::vector<engine::Ref<GameLevel>> gameLevels;
    engine::Ref<MiniJackpotLevel> miniJackpotLevel;
    engine::Ref<engine::Text> showGaugeCoinText;
    std::vector<engine::Ref<engine::GameObject>> resultPopupTitle, resultPopupButton;
    engine::Ref<engine::Animator> miniPopup;
    engine::Ref<engine::GameObject> miniResultPopup;
    engine::Ref<engine::Text> miniResultText;
    bool isMini = false;
    bool playMini = false;

    // The loading scene's bar is full (the restore's music waits for it); unset reads as full.
    static std::function<bool()>& LoadingGaugeFull();
    // The longest a restore waits for the loading bar before it plays on.
    static constexpr float kLoadingWaitLimit = 10.0f;

    // --- Operations others call ---
    void Init();
    void Init_old();
    engine::Routine DisableBonus();
    void ResetGame();
    void GaugeChange(int changeval);
    void GaugeReset();
    // The gauge is full for the choice of the mini-jackpot game.
    [[nodiscard]] bool GaugeFullForMini() const;
    // Adds a pick's coins: the game's total (never past the largest count) and the last pick's money.
    void AddWin(int coins);
    [[nodiscard]] static int Saturated(int total, int add);
    // What a finished game pays: the total, times the multiplier sum in a game with a multiplier level.
    [[nodiscard]] int ResultMoney() const;

    // Heard events.
    void Ev_StartBonus() override;
    void Ev_EndBonusLevel() override;
    void EvUI_ObjectSelect() override;
    void Ev_ExportBonus() override;
    void Ev_ImportBonus() override;
    void Ev_ExternalBonus() override;
    void Ev_ImportGauge() override;

    // The action slots' operations (chosen by Init and by the restore).
    void ChangeScreen_Std() override;
    void ChangeScreen_Repeat() override;
    void ChangeScreen_BigBonus() override;
    void NextLevel_Finish() override;
    void NextLevel_Ani() override;
    void NextLevel_Repeat() override;
    void NextLevel_Finish_Repeat();
    void NextLevel_BigBonus() override;
    void ClosePopup_Std() override;
    void ClosePopup_Change() override;
    void ClosePopup_BigBonus() override;
    void ClosePopup_Common();
    void ClosePopup_After(int act);
    engine::Routine EnableBonus() override;
    engine::Routine EnableBonus_Repeat() override;
    engine::Routine EnableBigBonus() override;
    void ImportAction_Std() override;
    void ImportAction_Repeat() override;
    void ImportAction_BigBonus() override;
    void ImportAction_Common();
    engine::Routine StartBigBonus();
    engine::Routine CoinAniPlayEndCor();

    // The mini-jackpot win decision; `restoring` takes the restore's shorter new-player test.
    void DecideMiniJackpot(bool restoring);
    // Whether the result was settled since the game started.
    [[nodiscard]] bool Settled() const { return settled_; }

protected:
    [[nodiscard]] int BonusPay() const override;
    void EndHitAni() override;
    [[nodiscard]] StageKernel::PickBonus::GameLevel* LevelAt(int i) const override;
    [[nodiscard]] int LevelCount() const override;
    [[nodiscard]] StageKernel::PickBonus::GameLevel* SpecialLevel() const override;
    // A page-changing game closes its result the standard way.
    [[nodiscard]] bool ChangeClosesOwnWay() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

public:
    // The level that takes the player's taps: the mini-jackpot game's while it plays, the first of a
    // replayed game, else the current one.
    [[nodiscard]] GameLevel* LevelInPlay() const;

private:
    [[nodiscard]] GameLevel* Level(int i) const;
    [[nodiscard]] GameLevel* CurrentLevel() const { return Level(currentLevel); }
    [[nodiscard]] bool IsMiniLevel(const GameLevel* level) const;
    void ShowMiniResult();
    engine::Routine ResultPopup();
    engine::Routine NextLevel_Ani_Cor();
    engine::Routine GetGaugeCoin();
    // A step's coins counted up on its label at value / gaugeChangeRate a second, at least one a frame.
    engine::Routine StepCountUp(engine::Ref<engine::Text> label, int value, int digit);
    engine::Routine ImportCor();
    engine::Routine ImportCor_Std();
    engine::Routine ImportCor_Change();
    engine::Routine ImportCor_Ani();
    engine::Routine ImportCor_Repeat();
    engine::Routine ImportCor_BigBonus();
    engine::Routine ImportFinishCor();
    engine::Routine ImportFinishCor_BigBonus();
    engine::Routine WaitLoadingGauge();
    void ProgressAdd(float share);
    void ReportImportFailure(const std::string& what);
    // The shares of a restored level in play, with the budget its save gave it.
    static void RestoreShares(GameLevel* level);

    // The result was settled: a save from now on keeps no game to restore, so nothing is paid twice.
    bool settled_ = false;
    bool paidAtClose_ = false;
    // Games started so far: the ending of a game leaves alone a game that started again meanwhile.
    std::uint32_t starts_ = 0;
};

void RegisterBonusGame(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Bonus
