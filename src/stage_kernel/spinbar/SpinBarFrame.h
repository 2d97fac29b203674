#pragma once
// The bottom bar of a stage, whichever engine plays it, and the door every spin goes through: the bet
// table and the bet menu, the spin and stop buttons with the spin gate, the stake and the spin's
// experience, the coin shortage offer, auto play, the total-win and free-spin count-ups, the normal and
// free-spin looks, the slides out of view, and the boost panel.
//
// `Names` are the engine's names: its data hub (`Hub`, a scene singleton built on the stage core). Each
// engine's bar derives from the frame and gives, as virtual steps, only what it does its own way: the
// spin gate, the free-spin count, the restored free spins, the slide back into view, the buttons a plot
// takes and gives back, how the boost panel is marked shown, and the hub's boost steps.
//
// One per stage scene. It listens on the event bus from the moment it comes up until it is destroyed and
// is set up by the stage start-up through Init. It holds scene objects by handle; every optional object
// is tested before use. Main thread only. The steps are defined in SpinBarFrameBets.h and
// SpinBarFrameModes.h, which each engine includes once where it makes its bar.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "core/store/EnumStageSceneState.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/records/StageEnums.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

// The bar's reports, kept by the analytics floor; each is called only when set.
struct SpinBarReports {
    // A stage analytics event: name, category, parameter (its value is 1).
    std::function<void(const std::string&, const std::string&, const std::string&)> sendAnalytics;
    // The all-in record of a spin refused for lack of coins (product, price).
    std::function<void(const std::string&, int)> sendAllinUdpAnalytics;
    // The boost game-log record, when boost spins were counted.
    std::function<void()> sendBoUdpAnalytics;
    // Sends and clears the stage's boost-run spin statistics.
    std::function<void()> checkBoostAnalytics;
};

namespace spinbar {
// Money on the bar: the integer part with thousands separators.
[[nodiscard]] std::string Money(float v);
[[nodiscard]] std::string Money(std::int64_t v);
// An amount cut to its low 32 bits and read without sign, as a bar that keeps its amounts in 32 bits
// holds it.
[[nodiscard]] std::uint32_t Low32(std::int64_t v);
// A text of an item: its own, else the first among its children (inactive ones too).
[[nodiscard]] engine::Ref<engine::Text> ItemText(const engine::Component* item);
// The seconds the total win of `amount` counts for at bet `bet`.
[[nodiscard]] float TotalWinDuration(double amount, double bet, float bigRate, float megaRate);
// "x" and the multiplier in its short form.
[[nodiscard]] std::string MultiText(float multi);
// Boost spins one paid spin uses at a room class and bet level; 0 outside the table.
[[nodiscard]] int UseBoCnt(const std::vector<std::vector<int>>& table, int roomClass, int betLevel);
// The boost-point threshold of the lookup position among `levels` boost levels: the table's entry from
// its top end, held inside the table (a position at or past the number of levels takes the first entry);
// 0 for an empty table.
[[nodiscard]] int BoostThreshold(const std::vector<int>& boostPoint, int levels, int lookupIdx);
// The four bets of a player level, stage lines and room class; 100 upwards without a stage.
[[nodiscard]] std::vector<float> BetTable(int level, std::optional<int> lines, int roomClass);
// Whether the bet hint shows as a stage opens, with the counters it moves: on the first `viewSelectMax`
// entries, then on the first entry of the day on which the days without it reach `viewNoSelectDay`.
struct BetHint {
    int& betselectActCount;
    std::int64_t& hubLastBetShowDay;
    std::int64_t& lastBetShowDay; // the stage record's
    int& betNoShowDay;            // the stage record's
};
[[nodiscard]] bool TakeBetHint(BetHint h, std::int64_t today, int viewSelectMax, int viewNoSelectDay);
} // namespace spinbar

template <class Names>
class SpinBarFrame : public engine::Component, public ICommon {
public:
    using Hub = typename Names::Hub;
    using Reports = SpinBarReports;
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
    engine::Ref<engine::Animator> boostAni; // without it the boost panel is never shown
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
    virtual void ImportFreeSpin() = 0;
    void EvPlay_ChangeRetrigger();
    void LevelUp();
    void LevelUpAfterBigwin();
    virtual void EvUI_SpinbarUp() = 0;
    void EvUI_SpinbarDown();
    void SpinBarMoveFinished(); // animation event at the end of a slide
    virtual void EvUI_SpinbarOn() = 0;
    virtual void EvUI_SpinbarOff() = 0;
    // A developer's text hook: does nothing, and nothing calls it.
    void EvUI_CheatText() {}

    // --- Boosts ---
    void InitBoost();
    void DecreaseBoost();
    void EndBoost();
    void CheckBoost();
    virtual void EvUI_ChangeBoMulti() = 0;
    void ChangeMultiAnimEvent(); // animation event of the panel's multiplier change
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

    [[nodiscard]] static std::vector<float> BetTable(int level, std::optional<int> lines, int roomClass) {
        return spinbar::BetTable(level, lines, roomClass);
    }
    [[nodiscard]] static float TotalWinDuration(double amount, double bet, float bigRate, float megaRate) {
        return spinbar::TotalWinDuration(amount, bet, bigRate, megaRate);
    }
    [[nodiscard]] static std::string MultiText(float multi) { return spinbar::MultiText(multi); }
    // A money label's text: the whole amount with thousands separators and no sign; an engine whose bar
    // keeps its amounts in 32 bits (`Names::kLabels32`) shows their low 32 bits.
    [[nodiscard]] static std::string Label(std::int64_t v) {
        if constexpr (Names::kLabels32) return spinbar::Money(static_cast<std::int64_t>(spinbar::Low32(v)));
        else return spinbar::Money(v);
    }
    [[nodiscard]] static std::string Label(float v) { return Label(Lib::UtilNumber::TruncToLong(v)); }

protected:
    using SS = Lib::EnumStageSceneState;
    using SB = EnumSpinbarState;
    using HS = EnumStageHitState;
    using SA = EnumSpinbarAction;

    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

    // --- The engine's own steps ---
    // Whether the spin gate refuses a request outright (before the normal or free spin is told apart).
    [[nodiscard]] virtual bool Refused() const = 0;
    // Whether this free spin counts one of the run down (a respin does not).
    [[nodiscard]] virtual bool CountsFreeSpin() const = 0;
    // The free spin goes to the engine (at once unless the engine says otherwise).
    virtual void RaiseFreeSpin() { Lib::EventBag::Invoke(Lib::EnumEvent::Ev_Spin); }
    // A free spin that went to the engine and has not begun yet: a second ask meanwhile (the player's tap
    // as the stage starts the spin itself) is that same spin, and counts nothing down.
    [[nodiscard]] virtual bool FreeSpinAsked() const { return false; }
    // The free spin's own win text is cleared as it starts.
    virtual void ClearFreeSpinMoney() = 0;
    // The run's spins left of granted.
    virtual void FreeSpinCountText();
    // That and the run's total.
    void FreeSpinTexts();
    // The free-spin look's totals start again (EvPlay_ChangeFS).
    virtual void ResetFreeSpinTotals() { oldFSTotalMoney = 0; }
    // The bet hint is held back for this player (a tutorial or first play).
    [[nodiscard]] virtual bool HintBarred() const = 0;
    // After the boost panel's set-up in Init.
    virtual void AfterInitBoost() {}
    // Buttons the engine's bar binds besides the shared ones.
    virtual void BindOwnButtons() {}
    // Whether the boost panel is shown, and marking it so.
    [[nodiscard]] virtual bool BoostShown() const = 0;
    virtual void SetBoostShown(bool shown) = 0;
    // The hub's boost steps: the boost step of the bet, the reset at a boost run's end, the levels.
    virtual void HubSetBoostCnt() = 0;
    virtual void HubResetBoost() = 0;
    [[nodiscard]] virtual int HubMaxBoostLevel() const = 0;
    // The boost multiplier of the room class at the hub's bet level; the current one outside the table.
    [[nodiscard]] float BoostMultiOf(int roomClass) const;

    // How a cancel of auto play treats the buttons (see the stop, bet and auto buttons, the coin check).
    enum class AutoCancel { CoinShort, Menu, Stop };
    void CancelAuto(AutoCancel variant);
    void BoostStepOfChangeBet();
    // The bet per line of a new bet: in force at once between spins, kept for the next paid spin while a
    // spin, a respin or a free-spin run goes on, so each is paid at the stake it was taken at.
    void SetBetPerLine(float bet);
    // Puts a bet per line in force: the drawn result's line pays are counted again at it.
    void PutBetPerLine(float betPerLine);

    [[nodiscard]] Lib::GlobalData& gd() const { return *gData_; }
    [[nodiscard]] Hub& sd() const { return *sData_; }
    [[nodiscard]] bool StageHas(SS s) const;
    [[nodiscard]] bool NextHas(SS s) const;
    [[nodiscard]] bool BarHas(SB s) const;
    [[nodiscard]] bool HitHas(HS s) const;
    [[nodiscard]] bool AutoRuns() const { return StageHas(SS::Es_Auto); }
    [[nodiscard]] bool OwnsBoosts() const;
    [[nodiscard]] engine::Ref<engine::Text> BetItemText(std::size_t k) const;
    [[nodiscard]] engine::Animator* BarAnimator() const;
    // Binds a button's press to one of the bar's handlers (a button that is not set is skipped).
    void Bind(const engine::Ref<engine::Button>& b, void (SpinBarFrame::*handler)());

    engine::Ref<Lib::GlobalData> gData_;
    engine::Ref<Hub> sData_;
    std::optional<float> heldBetPerLine_;
};

// Registers the fields both engines' bars share, on the engine's builder, in two runs: the engine adds
// its own fields between them, so each engine's scene fields keep their order.
template <class S>
void RegisterSpinBarFrameFieldsHead(engine::ComponentBuilder<S>& b) {
    b.Field("spinButton", &S::spinButton)
        .Field("stopButton", &S::stopButton)
        .Field("freespinButton", &S::freespinButton)
        .Field("boostButton", &S::boostButton)
        .Field("autoButton", &S::autoButton)
        .Field("auto_auto", &S::auto_auto)
        .Field("auto_spin", &S::auto_spin)
        .Field("autoValue", &S::autoValue)
        .Field("autoMenu", &S::autoMenu)
        .Field("autoItem", &S::autoItem)
        .Field("autoText", &S::autoText)
        .Field("autoWait", &S::autoWait)
        .Field("betSelectButton", &S::betSelectButton)
        .Field("totalBet", &S::totalBet)
        .Field("totalWin", &S::totalWin)
        .Field("betMenu", &S::betMenu)
        .Field("betAni", &S::betAni)
        .Field("betItem", &S::betItem)
        .Field("betListText", &S::betListText)
        .Field("levelUpTextChangeTime", &S::levelUpTextChangeTime)
        .Field("blinkColor", &S::blinkColor)
        .Field("betSelectBlinkCnt", &S::betSelectBlinkCnt)
        .Field("betSelectBlinkTime", &S::betSelectBlinkTime)
        .Field("payTableButton", &S::payTableButton)
        .Field("levelUpAni", &S::levelUpAni)
        .Field("freeSpinCount", &S::freeSpinCount)
        .Field("freeSpinTotalMoney", &S::freeSpinTotalMoney)
        .Field("freeSpinMoney", &S::freeSpinMoney);
}
// The rest of the shared fields and the animation and menu methods.
template <class S>
void RegisterSpinBarFrameFieldsTail(engine::ComponentBuilder<S>& b) {
    b.Field("boostAni", &S::boostAni)
        .Field("boostCount", &S::boostCount)
        .Field("boMultiText", &S::boMultiText)
        .Field("spinbarAnim", &S::spinbarAnim)
        .Method("BetSelect", &S::BetSelect)
        .Method("AutoSelect", &S::AutoSelect)
        .Method("ChangeNSAction", &S::ChangeNSAction)
        .Method("ChangeFSAction", &S::ChangeFSAction)
        .Method("SpinBarMoveFinished", &S::SpinBarMoveFinished)
        .Method("ChangeMultiAnimEvent", &S::ChangeMultiAnimEvent);
}

} // namespace Tarvo::StageKernel
