#pragma once
// One pick-bonus game, from its start to the moment the spin engine may go on: an optional start popup, a
// sequence of pick levels, a result popup and the settlement of the won coins. What every stage engine's
// game keeps alike: its settings and play state, the start and result popups on the popup stack, the
// listeners of the game's events, the early close of the start popup, the money lines of the levels, the
// count-ups of the result, the auto close of the result popup, the countdown label, and the bonus gauge's
// set-up, drawing and image fill, which outlive a single game. Each engine's game starts, moves through
// its levels, settles, saves and restores against its own stage data hub.
//
// Main thread only; the game's routines run on this component.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "stage_kernel/bonus/BonusEnums.h"

namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageKernel {
struct BonusState;
}

namespace Tarvo::StageKernel::PickBonus {

class ActionObject;
class GameLevel;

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
    int bonusGameIndex = 0;
    Act NextLevelAction, ChangeScreen, ClosePopupAction, ImportAction;
    EnableAct EnableAction;
    bool UiDisappearFirst = true;
    EnumBonusNextType pageChangeType = EnumBonusNextType::None;
    engine::Ref<engine::GameObject> bonusPopup;
    engine::Ref<engine::Animator> bonusAnim; // the start popup's animator
    std::optional<BonusStartPopup> bonusStartPopup;
    engine::Ref<engine::GameObject> resultPopup;
    std::optional<BonusResultPopup> bonusResultPopup;
    std::vector<engine::Ref<engine::GameObject>> resultPopupGauge;
    engine::Ref<engine::Text> resultText, resultTmpro, resultFormulaText, multiText;
    engine::Ref<engine::Image> multiImage;
    std::vector<engine::Sprite> multiSpr;
    std::vector<engine::Ref<engine::Text>> moneyText;
    engine::Ref<engine::Text> moneyTmpro;
    std::optional<BonusResultPopup> bigResultPopup;
    float startWaitTime = 3;
    std::vector<engine::Ref<engine::GameObject>> bonusObjects;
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
    engine::Ref<engine::Animator> showGaugeAni;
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
    int totalMoney = 0;
    int addedMoney = 0;
    std::vector<int> addMoneys;
    float multiplier = 0; // 0 reads as 1
    int grade = -1;
    bool getTotalMoney = false; // collect mode
    bool istrigger = false;
    bool isMulti = false;
    bool eventRegistered = false;
    bool unRegisterEvent = false;
    bool isFinished = false;
    engine::RoutineHandle changeGaugeCoinCor;
    engine::RoutineHandle resultPopupCor;
    bool bonusPopupEnabled = false;
    bool isquitting = false;
    std::vector<int> bigSelCnt;
    int maxFailCount = -1;
    std::optional<BonusStartPopup> miniStartPopup;

    // --- Operations others call ---
    void ClosePopup();
    void CloseBonusPopup();
    void ResultPopupAnim();
    void SetLevelMoney();
    void EventRegister();
    void EventUnRegister();
    // Goes down with its bonus: it stops listening and is switched off, so the next bonus starts from a
    // quiet screen (a retrigger game left listening would end that bonus's first pick game as its own).
    void TakeDown();
    // The plays left of a repeated game: a count text, or the one-play and many-plays pictures.
    void SetSelectTimeText();

    // Gauge.
    [[nodiscard]] std::string GaugeJson() const;
    // The gauge's saved text read back: its level, and its step values with the step texts showing them in
    // the grade of the first value. False (nothing changed) when the text is not a JSON object.
    bool ReadGaugeText(const std::string& text);
    // The stage's bonus tuning: the reward-share rows ("selPer"), the shares of the big or mini-jackpot
    // level ("bigSelPer") and the multiplier row ("selMultiple"), each read only from a valid array
    // wrapper (a key missing or refused keeps its field). The document, or none when it is not an object.
    static std::optional<nlohmann::ordered_json> ReadBonusTuning(const std::string& text,
                                                                 std::vector<std::vector<float>>& selPer,
                                                                 std::vector<float>& bigSelPer,
                                                                 std::vector<float>& selMultiple);
    engine::Routine ChangeGaugeValue(engine::Ref<engine::Text> textui, int gaugeid, int digit);

    // Heard events, each engine's own.
    virtual void Ev_StartBonus() = 0;
    virtual void Ev_EndBonusLevel() = 0;
    virtual void EvUI_ObjectSelect() = 0;
    virtual void Ev_ExportBonus() = 0;
    virtual void Ev_ImportBonus() = 0;
    virtual void Ev_ExternalBonus() = 0;
    // Only this game's own settlement count-up ends the bonus, so one bonus raises one end event.
    void EvCa_PlayEn();
    virtual void Ev_ImportGauge() = 0;
    // Heard for the game's whole life: once the bonus has ended, no later count-up may end it again.
    void OnBonusEnded() { settlementPending_ = false; }

    void ResetTime();

    // The action slots' operations, each engine's own (ChooseStrategies and the restore bind them).
    virtual void ChangeScreen_Std() = 0;
    virtual void ChangeScreen_BigBonus() = 0;
    virtual void ChangeScreen_Repeat() = 0;
    virtual void NextLevel_Finish() = 0;
    void NextLevel_Page() {}
    // The page changes: the top bar back, the current level leaves, the game finishes.
    void NextLevel_Change();
    virtual void NextLevel_Ani() = 0;
    virtual void NextLevel_BigBonus() = 0;
    virtual void NextLevel_Repeat() = 0;
    virtual void ClosePopup_Std() = 0;
    virtual void ClosePopup_Change() = 0;
    virtual void ClosePopup_BigBonus() = 0;
    virtual engine::Routine EnableBonus() = 0;
    virtual engine::Routine EnableBonus_Repeat() = 0;
    virtual engine::Routine EnableBigBonus() = 0;
    // A restored game's own restore, each engine's: the standard one, the repeat mode's, the special level's.
    virtual void ImportAction_Std() = 0;
    virtual void ImportAction_Repeat() = 0;
    virtual void ImportAction_BigBonus() = 0;

    // The start of a game's screen, alike in every engine: the spin screen's popups, highlights and locks
    // give way to the bonus, its start sound plays.
    engine::Routine EnableBonus_Common();

protected:
    // The stage's hit animation is over: each engine keeps its own stage state.
    virtual void EndHitAni() = 0;
    // The game's levels, each engine's own kind: level i (none past either end), how many there are, and
    // the special level (the mini-jackpot or big-bonus one; none without it).
    [[nodiscard]] virtual GameLevel* LevelAt(int i) const = 0;
    [[nodiscard]] virtual int LevelCount() const = 0;
    [[nodiscard]] virtual GameLevel* SpecialLevel() const = 0;
    // The current level takes the screen: the special level and the other levels hidden, the gauge shown,
    // the level's entrance played; the spin engine may go on and the reset countdown starts.
    void ShowLevelInPlay();
    // The result popup shows, on the popup stack.
    void OpenResultPopup();
    // A tap goes to the level in play: the special level (`special`), the first of a replayed game, else
    // the current one.
    void HandPick(bool special, int selected);
    // The action slots of a game: the special level's (`special`: the mini-jackpot or big-bonus game),
    // else those of the page-change type; a repeated game starts again at its first level (`resetLevel`).
    void ChooseStrategies(bool special, bool resetLevel);
    // A page-changing game closes its result popup in its own way (ClosePopup_Change), not the standard one.
    [[nodiscard]] virtual bool ChangeClosesOwnWay() const = 0;
    // The game's own part of its save record: its total, place, level, end, multiplier and level monies,
    // with the plays the stage gave it (`pay`). Each engine's save writes the rest.
    void WriteSaved(BonusState& b, int pay) const;
    // The same part read back; the plays the record gives the game.
    [[nodiscard]] int ReadSaved(const BonusState& b);
    // A restored game binds its restore (the special level's with `special`, else the repeat mode's or the
    // standard one) and runs it.
    void StartImport(bool special);
    // Awake's shared part, after the hubs are taken: the popup kinds the stack may hold, the start popup,
    // the game's listeners.
    void TakeStartPopup();
    // The stack keeps plain pointers to this game's popups: none may outlive the game there.
    void DropOwnPopups();
    // The multiplier result's texts and picture: the formula to `result`, the total, the multiplier, the
    // picture of the picked multiplier `multiIndex`.
    void ShowMultiResult(int result, int multiIndex);
    // Waits until the gauge's coins are counted and no popup shows, so the result opens on a quiet screen.
    engine::Routine WaitQuietScreen();

    // The plays the stage gave the game (the hub's bonus pay).
    [[nodiscard]] virtual int BonusPay() const = 0;
    // Gauge cell i of `cells`, or none past either end.
    [[nodiscard]] static engine::Animator* Cell(const std::vector<engine::Ref<engine::Animator>>& cells, int i);
    void SetupGaugeDisplay();
    void ShowGaugeOnScreen();
    void ShowGaugeOnRestore();
    void SetGaugeFills();
    void PushPopup(Lib::IPopup* popup);
    engine::Routine ResultAutoClose();
    engine::Routine ClosePopupCor();
    engine::Routine CheckResetTime();
    engine::Routine ChangeGaugeFill(int addval);
    engine::Routine ResultCountCor(float start, float end);

    // This game's settlement count-up runs: only its end ends the bonus.
    bool settlementPending_ = false;
};

} // namespace Tarvo::StageKernel::PickBonus
