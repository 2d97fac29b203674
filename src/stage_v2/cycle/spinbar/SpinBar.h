#pragma once
// The bottom bar of an engine-v2 stage and the door every spin goes through: the bet table and the bet
// menu, the spin and stop buttons with the spin gate, the stake and the spin's experience, the coin
// shortage offer, auto play, the total-win and free-spin count-ups, the normal and free-spin looks, the
// slides out of view for bonus games and plots, and the boost panel.
//
// One per stage scene. It listens on the event bus from the moment it comes up until it is destroyed and
// is set up by the stage start-up through Init. It holds scene objects by handle; every optional object
// (bet button, menus, boost panel and its texts, the reels' free-spin count) is tested before use.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "stage_v2/data/ICommon.h"
#include "stage_v2/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {

class StageSceneData;

class SpinBar : public engine::Component, public ICommon {
public:
    // Reports kept by the analytics floor; each is called only when set.
    struct Reports {
        // A stage analytics event: name, category, parameter (its value is 1).
        std::function<void(const std::string&, const std::string&, const std::string&)> sendAnalytics;
        // The all-in record of a spin refused for lack of coins (product, price).
        std::function<void(const std::string&, int)> sendAllinUdpAnalytics;
        // The boost game-log record, when boost spins were counted.
        std::function<void()> sendBoUdpAnalytics;
        // Sends and clears the stage's boost-run spin statistics.
        std::function<void()> checkBoostAnalytics;
    };
    // The running engine's reports: each engine (a simulator thread runs its own) keeps its set.
    [[nodiscard]] static Reports& reports();

    // --- Scene objects ---
    engine::Ref<engine::Button> spinButton, stopButton, freespinButton, boostButton, autoButton;
    engine::Ref<engine::Image> auto_auto, auto_spin; // auto_auto defaults to the auto button's own image
    std::vector<int> autoValue{5, 20, 100};
    engine::Ref<engine::Animator> autoMenu;
    std::vector<engine::Ref<engine::Button>> autoItem;
    engine::Ref<engine::Text> autoText;
    float autoWait = 1; // seconds between choosing an auto count and its first spin
    engine::Ref<engine::Button> betSelectButton;
    std::vector<float> betValue;
    engine::Ref<engine::Text> totalBet, totalWin;
    engine::Ref<engine::Animator> betMenu;
    std::vector<engine::Ref<engine::Animator>> betAni;
    std::vector<engine::Ref<engine::Button>> betItem;
    std::vector<engine::Ref<engine::Text>> betListText;
    int levelUpTextChangeTime = 1; // seconds of the bet count-ups
    engine::Color blinkColor{1, 0, 0, 1};
    int betSelectBlinkCnt = 4;
    float betSelectBlinkTime = 0.5f; // seconds of each half blink
    engine::Ref<engine::Button> payTableButton;
    engine::Ref<engine::Animator> levelUpAni;
    engine::Ref<engine::Text> freeSpinCount, freeSpinTotalMoney, freeSpinMoney;
    engine::Ref<engine::TextMesh> respinCount; // remaining free spins on the reels
    engine::Ref<engine::Animator> boostAni;    // without it the boost panel is never shown
    engine::Ref<engine::Text> boostCount, boMultiText;
    engine::Ref<engine::Animator> spinbarAnim; // defaults to this object's animator

    // --- State ---
    engine::RoutineHandle levelupCoroutine; // the level-up bet presentation, while it runs
    std::optional<engine::WaitForSeconds> autoStartWaitTime;
    std::int64_t oldFSTotalMoney = 0; // free-spin total already shown
    bool betChanged = false;          // a bet change not yet reported to analytics
    int changeHash = 0;
    bool isquitting = false;

    // Set-up by the stage start-up, once the stage info is read.
    void Init() override;
    // Rebuilds the bet table and the bet texts (set-up and player level-ups).
    void SetBetValue();
    // A bet item of the bet menu (index 0..3).
    void BetSelect(int index);
    // Applies the bet of the hub's bet level; also on EvUI_ChangeBet and Ev_ImportPlot.
    void ChangeBet();
    // The bet presentation: the menu opens, the bets count to their new values and blink, the menu closes
    // and the engine goes on. waitclose 1 holds the menu open for the hint's wait first.
    engine::Routine LevelUpAct(int waitclose);

    // --- Buttons and events of bets, spin and stop ---
    void EvUI_Spin();
    void EvUI_SpinNS();
    void EvUI_SpinFS();
    void EvUI_Stop();
    void EvUI_Bet();
    void EvUI_BetClose();
    void EvUI_Info();
    void EvUI_Mission();
    void EvUI_SpinEnd();
    void EvCaUI_SpinEnd();
    void SpinEndAction();
    void CloseSelect();

    // --- Auto play, total win, looks, level-ups, slides ---
    void EvUI_Auto();
    void AutoSelect(int index);
    engine::Routine AutoSpinStart();
    void EvUI_AutoClose();
    void EvPlay_AutoOff();
    void EvUI_TotalWin();
    void EvUI_FreeSpinMoney();
    void EvPlay_ChangeNS();
    void ChangeNSAction(); // animation event at the switching point of the change of look
    void SetNsButton();
    engine::Routine NSNextAction();
    void EvPlay_ChangeFS();
    void ChangeFSAction(); // animation event at the switching point of the change of look
    void ImportFreeSpin();
    void EvPlay_ChangeRetrigger();
    void LevelUp();
    void LevelUpAfterBigwin();
    void EvUI_SpinbarUp();
    void EvUI_SpinbarDown();
    void SpinBarMoveFinished(); // animation event at the end of a slide
    void EvUI_SpinbarOn();
    void EvUI_SpinbarOff();
    // A developer's text hook: does nothing, and nothing calls it.
    void EvUI_CheatText() {}
    // Whether every bit of the hub's bar state but Es_Moving is set; false without a hub.
    [[nodiscard]] static bool SpinbarActive();

    // --- Boosts ---
    void InitBoost();
    void DecreaseBoost();
    void EndBoost();
    void CheckBoost();
    void EvUI_ChangeBoMulti();
    void ChangeMultiAnimEvent(); // animation event of the panel's "change"
    // The hub resets the boost counts itself (EndBoost); the bar's own reset does nothing.
    void ResetBoost() {}

    // --- Small routines ---
    engine::Routine Blink(engine::Ref<engine::Text> text, int count);
    engine::Routine CoCoinChange(engine::Ref<engine::Text> text, std::int64_t from, std::int64_t to, float seconds);
    engine::Routine DisableObject(engine::Ref<engine::GameObject> object, float seconds);
    engine::Routine CoinShortCor();
    // The three count-ups of a spin's win.
    engine::Routine CoCoinChange(std::int64_t amount, float seconds);
    engine::Routine CoCoinChangeFS(std::int64_t amount, float seconds);
    engine::Routine CoCoinChangeFSBonus(std::int64_t amount, float seconds);

    // The seconds the total win of `amount` counts for at bet `bet`.
    [[nodiscard]] static float TotalWinDuration(double amount, double bet, float bigRate, float megaRate);
    // The four bets of a player level, stage lines and room class; 100 upwards without a stage.
    [[nodiscard]] static std::vector<float> BetTable(int level, std::optional<int> lines, int roomClass);
    // "x" and the multiplier in its short form.
    [[nodiscard]] static std::string MultiText(float multi);

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    // How a cancel of auto play treats the buttons (see the stop, bet and auto buttons, the coin check).
    enum class AutoCancel { CoinShort, Menu, Stop };
    void CancelAuto(AutoCancel variant);
    void FreeSpinTexts();
    void BoostStepOfChangeBet();
    void SetButtons(bool on);
    // The bet per line of a new bet: in force at once between spins, kept for the next paid spin while a
    // spin, a respin or a free-spin run goes on, so each is paid at the stake it was taken at.
    void SetBetPerLine(float bet);
    // Puts a bet per line in force: the drawn result's line pays are counted again at it.
    void PutBetPerLine(float betPerLine);

    [[nodiscard]] Lib::GlobalData& gd() const;
    [[nodiscard]] StageSceneData& sd() const;
    [[nodiscard]] bool StageHas(EnumStageSceneState s) const;
    [[nodiscard]] bool NextHas(EnumStageSceneState s) const;
    [[nodiscard]] bool BarHas(EnumSpinbarState s) const;
    [[nodiscard]] bool HitHas(EnumStageHitState s) const;
    [[nodiscard]] bool AutoRuns() const { return StageHas(EnumStageSceneState::Es_Auto); }
    [[nodiscard]] bool OwnsBoosts() const;
    [[nodiscard]] engine::Ref<engine::Text> BetItemText(std::size_t k) const;
    [[nodiscard]] engine::Animator* BarAnimator() const;

    engine::Ref<Lib::GlobalData> gData_;
    engine::Ref<StageSceneData> sData_;
    std::optional<float> heldBetPerLine_;
};

// The boost multiplier of the room class at the hub's bet level; the current one when the table has none.
[[nodiscard]] float BoostMultiOf(const StageSceneData& s, int roomClass);

// Registers SpinBar for scene descriptions (part of RegisterSpinBarComponents).
void RegisterSpinBar(engine::ComponentRegistry& r);

// Registers the bar's scene components: SpinBar.
void RegisterSpinBarComponents();

} // namespace Tarvo::StageScene_v2
