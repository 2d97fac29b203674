#pragma once
// One level of a pick-bonus game: a screen of pickable objects behind which a board of hidden rewards is
// laid out. The board has one row per reward kind and one slot per object; object i shows slot
// indexPosition[i]. The game shows its levels one after another and hands every tap to the current level,
// which plays the picks in order, pays them into the game, reveals the board at the end and raises
// Ev_EndBonusLevel.
//
// What every stage engine's level keeps alike: the level's settings and play state, the board reads, the
// choice of pick handler by level type, the showing, turning and resetting of the level, the versus hands,
// and the forced outcomes that swap two hidden slots so the decided kind of result shows under the tapped
// object. Each engine's level sets the board up, plays the picks, redraws a swapped object and restores a
// saved level against its own stage data hub.
//
// Main thread only; picks play as frame-stepped routines on this component.

#include <deque>
#include <functional>
#include <vector>

#include "core/containers/FloatArray2D.h"
#include "core/events/ParamEvents.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/bonus/BonusEnums.h"
#include "stage_kernel/bonus/SelectObject.h"

namespace Tarvo::StageKernel::PickBonus {

class BonusGame;

class GameLevel : public engine::Component {
public:
    using Act = std::function<void(int)>;
    using EnumBonusLevelType = PickBonus::EnumBonusLevelType;
    using EnumBonusSelectReward = PickBonus::EnumBonusSelectReward;
    using EnumRollType = PickBonus::EnumRollType;

    // --- Fields, in declaration order (scene settings first where the scene sets them) ---
    Act SelectAction;
    bool fixedReward = false; // coin slots hold amounts, not shares of the bonus money
    EnumBonusLevelType selectType = EnumBonusLevelType::Select;
    std::vector<EnumBonusSelectReward> rewardType{EnumBonusSelectReward::Coin};
    std::vector<engine::Ref<engine::GameObject>> objectOnEnable, objectOnDisable;
    std::vector<engine::Ref<engine::Animator>> appearAction, disappearAction, importActions, repeatAction, enemyAction;
    float enemyResetTime = 2;
    float enemyWaitTime = 0;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> maxMoneyText;
    std::vector<engine::Sprite> rewardImages;
    std::vector<engine::Ref<engine::Animator>> selectAfterActions;
    Lib::intParamEvent selectAfterEvent;
    float selectAfterEventWaitTime = 1.3f;
    std::function<void()> resetSelectAfterEvent;
    // The animation-event widget that relays the picked grade to the scene; without one the grade goes to
    // the widgets' shared parameter.
    engine::Ref<Lib::AnimationEvent> animEvent;
    float selectWaitTime = 0;
    std::vector<engine::Ref<ActionObject>> actionObjects;
    float actionWaitTime = 0;
    float lastShowTime = 0;
    float nextWaitTime = 0;
    EnumRollType rollType = EnumRollType::None;
    engine::Ref<RollObject> rollObject;
    int maxCount = 1;
    int currentMaxCount = 0;
    int winCount = 0;
    int currentCount = 0;
    int selectCount = 0;
    std::vector<Lib::FloatArray2D> rewardValue;
    std::vector<engine::Ref<engine::GameObject>> findObjects;
    std::vector<engine::Sprite> findImages;
    int failWavIndex = -1;
    int oxIndex = -1;
    std::vector<int> indexPosition;
    std::deque<int> selectQueue;
    bool isPlaying = false;
    bool isImport = false;
    engine::RoutineHandle selectCor;
    std::vector<int> searchList;
    std::vector<float> currentSelPer;
    std::vector<int> selectedIndex;
    int enemyValue = 0;
    int playerValue = 0;

    // --- Called by the game ---
    // The level's shares of the bonus money and its pick budget for a play, before its set-up.
    virtual void SetRatio();
    void Appear(bool uiappear);
    void Next();
    void Repeat();
    // The level leaves (the spin bar up again with `uidisappear`), each engine's way; the time it takes.
    virtual float Disappear(bool uidisappear) = 0;
    // The repeat animators leave (the big bonus's end over a replayed level); the longest of their lengths.
    float DisappearBigBonus();
    void ResetLevel();
    void ResetSelectObjects();
    // The finished look of a restored level: its entrance and import animators at their import states.
    engine::Routine ImportFinishCor();

    // --- Forced outcomes (before a tap is queued) ---
    bool SetSelectSuccess(int selected);
    void SetSelectFail(int selected);
    void SetSelectFail_old(int selected);

    // --- Versus hands ---
    void SetPlayer();
    void SetWinPlayer();
    void SetLosePlayer();
    void SetDrawPlayer();

    // --- Board reads ---
    [[nodiscard]] int RowOf(EnumBonusSelectReward kind) const;
    [[nodiscard]] bool Has(EnumBonusSelectReward kind) const { return RowOf(kind) >= 0; }
    [[nodiscard]] float Value(int row, int slot) const;
    void SetValue(int row, int slot, float v);
    // The pick objects, in position order: each engine's level holds its own kind (`selectObjects`).
    [[nodiscard]] virtual int ObjectCount() const = 0;
    [[nodiscard]] virtual SelectObject* Object(int i) const = 0;
    [[nodiscard]] int SlotOf(int object) const;
    // The row of a kind replaced by the values (a tuning's multiplier row); nothing without that kind.
    void ReplaceRow(EnumBonusSelectReward kind, const std::vector<float>& values);

protected:
    // What the level reads of its hubs: they are taken when unset; the stage's reward shares (none without
    // a stage) and the extra picks of its fail bonus; whether the owning game replays this one level.
    virtual void TakeHubs() = 0;
    [[nodiscard]] virtual const std::vector<float>* StageShares() const = 0;
    [[nodiscard]] virtual int FailBonus() const = 0;
    [[nodiscard]] virtual bool RepeatsLevel() const = 0;
    // The stage is in its free spins (the entrance animators show their free-spin import form).
    [[nodiscard]] virtual bool InFreeSpins() const = 0;
    // A budget of every object is one less, unless the level is replayed.
    void CapPicks(int& picks) const;
    // The board holds a slot for each of the `objects`: the slots it grows by start on their own objects.
    void FitIndexPositions(int objects);
    // A pick's extra picks `v` join the budget; more picks play the entrance animators' again trigger (a
    // special level without entrance animators, `orLeaving`, its leaving ones'). Whether `v` was above 0.
    bool AddPicks(float v, bool orLeaving);

    void InstallSelectAction();
    void StopSelectCor();
    void ResetObjects();

    // Pick handlers of the level types, bound by InstallSelectAction; a pair level's pick only saves.
    virtual void Action_Select(int selected) = 0;
    virtual void Action_Fail(int selected) = 0;
    void Action_Pair(int selected);
    virtual void Action_VS(int selected) = 0;
    void HandGradeToAnimation(int grade);
    // The level's action objects play a pick, in the game's picked grade where it has one; a restore's
    // are marked importing.
    void StartActionObjects(const BonusGame* game, bool importing);
    // A multiplier's line on an object's reward text (none without a text): its only line, or one more
    // under the lines it shows.
    static void AddMultiplierLine(engine::Text* text, float multiplier);
    // A pick at `position` plays: the action objects react (in a restore's redraw, `import`, only a graded
    // level's, without the waits, and a restored graded pick gives the game its grade), the object plays
    // its reveal (a restored one marked importing, which only hands its grade on), the after-pick
    // animators take its grade and position, and the level takes taps again once the reveal has played.
    // The game is read before the first wait only.
    engine::Routine PlayPick(engine::Ref<SelectObject> pick, int position, BonusGame* game, bool import);

    // The level's entrance and its replay from the start, each engine's own.
    virtual engine::Routine AppearCor(bool uiappear) = 0;
    engine::Routine DisappearCor(float wait);
    // The leaving's shared part: the picks forgotten, the spin bar up again (`uidisappear`), the leaving
    // animators started; the longest of their lengths. Each engine's level hides its objects after it.
    float PlayDisappear(bool uidisappear);
    // A special level's objects are hidden once its leaving animators, read a frame later, have played.
    engine::Routine HideAfterDisappearCor();
    virtual engine::Routine RepeatCor() = 0;

    // Forcing helpers.
    [[nodiscard]] int DecidingRow(bool withBigBonus) const;
    [[nodiscard]] int CoinRow() const;
    void SwapSlots(int a, int b);
    // Which forced outcome an object is drawn again after.
    enum class Refresh { Multi, Success, Fail, NoFail, Fail2, FailOld };
    void PairRefresh(int a, int b, Refresh member);
    virtual void RefreshObject(int object, Refresh member) = 0;

    // Restore: a level's entrance, shown with its objects reset (`reset`) and its animators at their
    // import states (one by one for a level played before the one in play), then a versus level's hands
    // drawn again or the animators' time waited.
    engine::Routine ImportEntranceCor(bool oneByOne, bool reset);
    // The entrance and import animators at their import states: all at once, or one a frame; `longest`
    // takes the longest of their lengths. A free-spin stage's entrance shows its free-spin form.
    engine::Routine ImportAppear(bool oneByOne, float& longest);
    // An engine's level in play sets its entrance animators' import trigger too, not only the state.
    [[nodiscard]] virtual bool TriggersImportInPlay() const = 0;
    // The duel: the enemy's hand drawn (again, after a replay's reset wait).
    virtual engine::Routine SetEnemy(bool isReset) = 0;
    // A restore's redraw is over: the action objects (and the pick objects, unless the level has ended
    // and keeps its reveal) play as live ones again.
    void ClearImporting(bool objects);

    // Restore: the object a saved pick stands for (a grade in a graded level, else a position).
    [[nodiscard]] int ObjectForSaved(int saved, int fallback) const;
};

} // namespace Tarvo::StageKernel::PickBonus
