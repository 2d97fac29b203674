#pragma once
// One pick-bonus game of an engine-v2 stage, on the kernel's game (its popups, listeners, money lines,
// result count-ups, countdown and gauge display): from its start to the moment the spin engine may go on,
// a sequence of pick levels (GameLevel), the result, and the settlement of the won coins with the in-app
// server (act 15300, or 15100 for a big bonus) and the stage's money pool. It also moves the bonus gauge
// and keeps the versus win tables across games, reads the stage's bonus tuning, saves and restores an
// unfinished game with the stage state, and runs the big-bonus level and the repeat mode.
//
// A stage may carry several games; the start and the level flow act only in an enabled component, and
// the pending-action bits of the hub are taken by the first listener, so one game starts per bonus and
// one EvBnNg_PlayBonusEn ends it. Main thread only. The sources: start, levels, result and settlement
// (BonusGame.cpp), gauge, win tables and tuning (BonusGameGauge.cpp), save and restore (BonusGameSave.cpp),
// big bonus and repeat mode (BonusGameBig.cpp).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusEnums.h"

namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageKernel {
struct BonusState;
}
namespace Tarvo::StageKernel::PickBonus {
class ActionObject;
}
namespace Tarvo::StageScene_v2 {
class StageSceneData;
using StageKernel::BonusState;
} // namespace Tarvo::StageScene_v2

namespace Tarvo::StageScene_v2::Bonus {

class GameLevel;
class BigBonusLevel;
class SelectObject;
using StageKernel::PickBonus::ActionObject;

class BonusGame : public StageKernel::PickBonus::BonusGame {
public:
    // --- Fields of this stage's game, beside the kernel's ---
    engine::Ref<StageSceneData> sData;
    std::vector<engine::Ref<engine::GameObject>> resultPopupNormalObj, resultPopupEndObj;
    engine::Ref<engine::Animator> bigbonusPopup;
    engine::Ref<engine::GameObject> bigbonusResultPopup;
    engine::Ref<engine::Text> bigbonusResultText;
    std::vector<engine::Ref<GameLevel>> gameLevels;
    engine::Ref<BigBonusLevel> bigBonusLevel;
    std::vector<engine::Ref<engine::Text>> showGaugeCoinText;
    std::vector<engine::RoutineHandle> showGaugeCoinCor;
    engine::Ref<engine::Image> moveToGaugeObj;
    std::vector<std::vector<int>> winTable;
    std::deque<int> currentWinTable;
    bool noTbm = false;
    int oldtotalmoney = 0;
    // The total the last settlement credited: kept after the game clears its total, for a plot's reset.
    int settledMoney = 0;
    bool isBigbonus = false;
    bool playBigBonus = false;
    bool playOnEnable = false;
    std::vector<std::vector<int>> lastIndexPositions;

    // --- Operations others call ---
    void Init();
    engine::Routine DisableBonus();

    // Gauge and win tables.
    [[nodiscard]] int GetWinResult();
    engine::Routine MoveToGauge(engine::Ref<SelectObject> startobj, int targetindex, bool sizechange);
    void GaugeChange(int changeval, bool gaugechanged);
    void FindGaugeChange(int changepos);
    void GaugeReset();
    void SetWinTable();

    // Heard events.
    void Ev_StartBonus() override;
    void Ev_EndBonusLevel() override;
    void EvUI_ObjectSelect() override;
    void Ev_ExportBonus() override;
    void Ev_ImportBonus() override;
    void Ev_ExternalBonus() override;
    void Ev_ImportGauge() override;

    // The strategies (chosen by Init and by the restore).
    void ChangeScreen_Std() override;
    void ChangeScreen_BigBonus() override;
    void ChangeScreen_Repeat() override;
    void NextLevel_Finish() override;
    void NextLevel_Ani() override;
    void NextLevel_BigBonus() override;
    void NextLevel_Repeat() override;
    void NextLevel_Finish_Repeat();
    void ShowBigBonusResult();
    void ClosePopup_Std() override;
    void ClosePopup_Change() override;
    void ClosePopup_BigBonus() override;
    void ClosePopup_Common();
    void ClosePopup_After(int actid);
    engine::Routine EnableBonus() override;
    engine::Routine EnableBonus_Repeat() override;
    engine::Routine EnableBigBonus() override;
    void ImportAction_Std() override;
    void ImportAction_Repeat() override;
    void ImportAction_BigBonus() override;
    void ImportAction_Common();

    void ApplyBigBonusTryRule();
    [[nodiscard]] static std::string MaxFailCountKey(int stage, int roomClass);

    // True while this game's settlement count-up runs: only then does its end end the bonus.
    [[nodiscard]] bool SettlementPending() const { return settlementPending_; }

protected:
    [[nodiscard]] int BonusPay() const override;
    void EndHitAni() override;
    [[nodiscard]] StageKernel::PickBonus::GameLevel* LevelAt(int i) const override;
    [[nodiscard]] int LevelCount() const override;
    [[nodiscard]] StageKernel::PickBonus::GameLevel* SpecialLevel() const override;
    // A page-changing game closes its result with ClosePopup_Change.
    [[nodiscard]] bool ChangeClosesOwnWay() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] GameLevel* Level(int i) const;
    [[nodiscard]] GameLevel* CurrentLevel() const { return Level(currentLevel); }
    [[nodiscard]] bool IsBigBonusLevel(const GameLevel* level) const;
    void StartFromEvent();
    void ResetGame();
    void ReadMaxFailCount();
    void ClearSaveState();
    void BuildResultPopup(const engine::Ref<engine::GameObject>& popup, std::optional<BonusResultPopup>& out);
    engine::Routine ResultPopup();
    engine::Routine BigResultAutoClose();
    engine::Routine NextLevel_Ani_Cor();
    engine::Routine GetGaugeCoin();
    engine::Routine DigitSpin(engine::Ref<engine::Text> label);
    engine::Routine ImportCor();
    engine::Routine ImportCor_Std();
    engine::Routine ImportCor_Change();
    engine::Routine ImportCor_Ani();
    engine::Routine ImportCor_Repeat();
    engine::Routine ImportCor_BigBonus();
    engine::Routine ImportFinishCor();
    engine::Routine ImportFinishCor_BigBonus();
    engine::Routine CoinAniPlayEndCor();
    engine::Routine WaitLoadGauge();
    void ProgressAdd(float share);

    bool paidLast_ = false;
    // The result was settled: a save from now on keeps no game to restore, so nothing is paid twice.
    bool settled_ = false;
    // Games started so far: the clean-up after a game leaves alone a game that started again meanwhile.
    std::uint32_t starts_ = 0;
};

} // namespace Tarvo::StageScene_v2::Bonus
