#pragma once
// One pick-bonus game of an engine-v2 stage, from its start to the moment the spin engine may go on: an
// optional start popup, a sequence of pick levels (GameLevel), a result popup, and the settlement of the
// won coins with the in-app server (act 15300, or 15100 for a big bonus) and the stage's money pool. It
// also keeps the bonus gauge and the versus win tables across games, reads the stage's bonus tuning,
// saves and restores an unfinished game with the stage state, and runs the big-bonus level and the
// repeat mode.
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
#include "stage_v2/bonus/BonusEnums.h"

namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageKernel {
struct BonusState;
}
namespace Tarvo::StageKernel::Bonus {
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
using StageKernel::Bonus::ActionObject;

class BonusGame : public engine::Component {
public:
    using Act = std::function<void()>;
    using EnableAct = std::function<engine::Routine()>;

    // The popups on the popup stack: the back key presses their close button.
    class BonusStartPopup : public Lib::IPopup {
    public:
        engine::Ref<engine::Animator> popupani;
        engine::Ref<engine::Button> closeButton;
        void ClosePopup() override;
        void DisablePopup() override;
    };
    class BonusResultPopup : public Lib::IPopup {
    public:
        engine::Ref<engine::Animator> popupani;
        engine::Ref<engine::Button> closeButton;
        void ClosePopup() override;
        void DisablePopup() override;
    };

    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    int bonusGameIndex = 0;
    Act NextLevelAction, ChangeScreen, ClosePopupAction, ImportAction;
    EnableAct EnableAction;
    bool UiDisappearFirst = true;
    Lib::EnumBonusNextType pageChangeType = Lib::EnumBonusNextType::None;
    engine::Ref<engine::GameObject> bonusPopup;
    engine::Ref<engine::Animator> bonusAnim;
    std::optional<BonusStartPopup> bonusStartPopup;
    engine::Ref<engine::GameObject> resultPopup;
    std::optional<BonusResultPopup> bonusResultPopup;
    std::vector<engine::Ref<engine::GameObject>> resultPopupGauge, resultPopupNormalObj, resultPopupEndObj;
    engine::Ref<engine::Text> resultText, resultTmpro, resultFormulaText, multiText;
    engine::Ref<engine::Image> multiImage;
    std::vector<engine::Sprite> multiSpr;
    std::vector<engine::Ref<engine::Text>> moneyText;
    engine::Ref<engine::Text> moneyTmpro;
    engine::Ref<engine::Animator> bigbonusPopup;
    engine::Ref<engine::GameObject> bigbonusResultPopup;
    std::optional<BonusResultPopup> bigResultPopup;
    engine::Ref<engine::Text> bigbonusResultText;
    float startWaitTime = 3;
    std::vector<engine::Ref<engine::GameObject>> bonusObjects;
    std::vector<engine::Ref<GameLevel>> gameLevels;
    engine::Ref<BigBonusLevel> bigBonusLevel;
    int currentLevel = 0;
    engine::Ref<engine::GameObject> selectTimes, selectTime;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Image> countImage;
    std::vector<engine::Sprite> countSpr;
    bool coinAniAction = true;
    bool gaugeOnStart = false;
    std::vector<engine::Ref<engine::Animator>> gaugeObject;
    std::vector<engine::Ref<engine::Image>> gaugeImages;
    engine::Ref<engine::Animator> bigBonusGaugeAnim;
    std::vector<engine::Ref<engine::Text>> gaugeText;
    std::vector<engine::Ref<engine::Text>> showGaugeCoinText;
    std::vector<engine::RoutineHandle> showGaugeCoinCor;
    engine::Ref<engine::Animator> showGaugeAni;
    engine::Ref<engine::Image> moveToGaugeObj;
    std::string gaugeDefaultText;
    std::vector<int> gaugeValues;
    std::vector<engine::Ref<ActionObject>> lastActionObjects;
    float gaugeChangeRate = 1;
    int gaugeLevel = 0;
    int gaugePerObj = 1;
    engine::Ref<engine::Text> gaugeLevelText;
    int gaugeMax = 0;
    engine::Ref<engine::Text> resetTimeText;
    float maxTime = 0; // minutes
    float disappearTime = 0;
    std::chrono::seconds maxDateTime{0};
    std::optional<std::int64_t> startTime; // UTC unix milliseconds
    std::vector<std::vector<int>> winTable;
    std::deque<int> currentWinTable;
    int totalMoney = 0;
    int addedMoney = 0;
    std::vector<int> addMoneys;
    float multiplier = 0; // 0 reads as 1
    int grade = -1;
    bool getTotalMoney = false; // collect mode
    bool noTbm = false;
    int oldtotalmoney = 0;
    // The total the last settlement credited: kept after the game clears its total, for a plot's reset.
    int settledMoney = 0;
    bool istrigger = false;
    bool isMulti = false;
    bool eventRegistered = false;
    bool unRegisterEvent = false;
    bool isBigbonus = false;
    bool playBigBonus = false;
    bool isFinished = false;
    engine::RoutineHandle changeGaugeCoinCor;
    engine::RoutineHandle resultPopupCor;
    bool playOnEnable = false;
    bool bonusPopupEnabled = false;
    std::vector<std::vector<int>> lastIndexPositions;
    bool isquitting = false;
    std::vector<int> bigSelCnt;
    int maxFailCount = -1;
    std::optional<BonusStartPopup> miniStartPopup;

    // --- Operations others call ---
    void Init();
    engine::Routine DisableBonus();
    void ClosePopup();
    void CloseBonusPopup();
    void ResultPopupAnim();
    void SetLevelMoney();
    void EventRegister();
    void EventUnRegister();

    // Gauge and win tables.
    [[nodiscard]] int GetWinResult();
    engine::Routine MoveToGauge(engine::Ref<SelectObject> startobj, int targetindex, bool sizechange);
    void GaugeChange(int changeval, bool gaugechanged);
    void FindGaugeChange(int changepos);
    void GaugeReset();
    void SetWinTable();
    [[nodiscard]] std::string GaugeJson() const;
    engine::Routine ChangeGaugeValue(engine::Ref<engine::Text> textui, int gaugeid, int digit);

    // Heard events.
    void Ev_StartBonus();
    void Ev_EndBonusLevel();
    void EvUI_ObjectSelect();
    void Ev_ExportBonus();
    void Ev_ImportBonus();
    void Ev_ExternalBonus();
    void EvCa_PlayEn();
    void Ev_ImportGauge();
    void OnBonusEnded() { settlementPending_ = false; }

    // The strategies (chosen by Init and by the restore).
    void ChangeScreen_Std();
    void ChangeScreen_BigBonus();
    void ChangeScreen_Repeat();
    void NextLevel_Finish();
    void NextLevel_Page() {}
    void NextLevel_Change();
    void NextLevel_Ani();
    void NextLevel_BigBonus();
    void NextLevel_Repeat();
    void NextLevel_Finish_Repeat();
    void ShowBigBonusResult();
    void ClosePopup_Std();
    void ClosePopup_Change();
    void ClosePopup_BigBonus();
    void ClosePopup_Common();
    void ClosePopup_After(int actid);
    engine::Routine EnableBonus();
    engine::Routine EnableBonus_Common();
    engine::Routine EnableBonus_Repeat();
    engine::Routine EnableBigBonus();
    void SetSelectTimeText();
    void ImportAction_Std();
    void ImportAction_Repeat();
    void ImportAction_BigBonus();
    void ImportAction_Common();

    void ResetTime();
    void ApplyBigBonusTryRule();
    [[nodiscard]] static std::string MaxFailCountKey(int stage, int roomClass);

    // True while this game's settlement count-up runs: only then does its end end the bonus.
    [[nodiscard]] bool SettlementPending() const { return settlementPending_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] GameLevel* Level(int i) const;
    [[nodiscard]] GameLevel* CurrentLevel() const { return Level(currentLevel); }
    [[nodiscard]] bool IsBigBonusLevel(const GameLevel* level) const;
    void StartFromEvent();
    void ChooseStrategies(bool resetLevel);
    void SetupGaugeDisplay();
    void ShowGaugeOnScreen();
    void ShowGaugeOnRestore();
    void SetGaugeFills();
    void ResetGame();
    void ReadMaxFailCount();
    void ClearSaveState();
    void PushPopup(Lib::IPopup* popup);
    void BuildResultPopup(const engine::Ref<engine::GameObject>& popup, std::optional<BonusResultPopup>& out);
    engine::Routine ResultPopup();
    engine::Routine ResultAutoClose();
    engine::Routine BigResultAutoClose();
    engine::Routine ClosePopupCor();
    engine::Routine NextLevel_Ani_Cor();
    engine::Routine CheckResetTime();
    engine::Routine GetGaugeCoin();
    engine::Routine ChangeGaugeFill(int addval);
    engine::Routine ResultCountCor(float start, float end);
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

    bool settlementPending_ = false;
    bool paidLast_ = false;
    // The result was settled: a save from now on keeps no game to restore, so nothing is paid twice.
    bool settled_ = false;
    // Games started so far: the clean-up after a game leaves alone a game that started again meanwhile.
    std::uint32_t starts_ = 0;
};

} // namespace Tarvo::StageScene_v2::Bonus
