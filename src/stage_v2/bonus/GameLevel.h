#pragma once
// One level of a pick-bonus game: a screen of pickable objects behind which a board of hidden rewards is
// laid out. The board has one row per reward kind and one slot per object; object i shows slot
// indexPosition[i]. The game (BonusGame) shows its levels one after another and hands every tap to the
// current level, which plays the picks in order, pays them into the game, moves the gauge, reveals the
// board at the end and raises Ev_EndBonusLevel. When the outcome is decided in advance (Es_Manipulate)
// a tap may swap two hidden slots first, so the decided kind of result shows under the tapped object.
//
// Main thread only; picks play as frame-stepped routines on this component. The sources: layout and
// screen (GameLevel.cpp), pick handling (GameLevelPick.cpp), forced outcomes (GameLevelForce.cpp), restore
// (GameLevelImport.cpp).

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
#include "stage_v2/bonus/BonusEnums.h"
#include "stage_v2/bonus/SelectObject.h"

namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Bonus {

class BonusGame;

class GameLevel : public engine::Component {
public:
    using Act = std::function<void(int)>;
    using EnumBonusLevelType = Lib::EnumBonusLevelType;
    using EnumBonusSelectReward = Lib::EnumBonusSelectReward;
    using EnumRollType = Lib::EnumRollType;

    // --- Fields, in declaration order (scene settings first where the scene sets them) ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    Act SelectAction;
    bool fixedReward = false; // coin slots hold amounts, not shares of the bonus money
    engine::Ref<BonusGame> bonusRoot;
    EnumBonusLevelType selectType = EnumBonusLevelType::Select;
    std::vector<EnumBonusSelectReward> rewardType{EnumBonusSelectReward::Coin};
    std::vector<engine::Ref<engine::GameObject>> objectOnEnable, objectOnDisable;
    std::vector<engine::Ref<engine::Animator>> firstAppearAction, appearAction, disappearAction, importActions,
        repeatAction, enemyAction;
    float enemyResetTime = 2;
    float enemyWaitTime = 0;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> maxMoneyText;
    std::vector<engine::Sprite> rewardImages;
    std::vector<engine::Ref<SelectObject>> selectObjects;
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
    float moneyUpdateWaitTime = 0;
    EnumRollType rollType = EnumRollType::None;
    engine::Ref<RollObject> rollObject;
    int maxCount = 1;
    int currentMaxCount = 0;
    int winCount = 0;
    int currentCount = 0;
    int selectCount = 0;
    int selectStopCount = 0;
    std::vector<Lib::FloatArray2D> rewardValue;
    std::vector<engine::Ref<engine::GameObject>> findObjects;
    std::vector<engine::Sprite> findImages;
    int failWavIndex = -1;
    int winWavIndex = -1;
    int oxIndex = -1;
    std::vector<int> indexPosition;
    std::deque<int> selectQueue;
    bool isPlaying = false;
    bool isImport = false;
    engine::RoutineHandle selectCor;
    std::vector<int> searchList;
    std::vector<float> currentSelPer;
    std::vector<std::vector<int>> selCntNum, selCntNumRef;
    std::vector<int> selectedIndex;
    std::vector<int> openedIndex;
    int enemyValue = 0;
    int playerValue = 0;

    // --- Called by the game ---
    virtual void Init(int maxcnt);
    virtual void ImportData();
    virtual engine::Routine ImportCurrentCor();
    virtual void SetRatio();
    virtual void SetMaxMoney();
    void Appear(bool uiappear);
    float Disappear(bool uidisappear);
    void Next();
    void Repeat();
    void ResetLevel();
    void ResetSelectObjects();
    float DisappearBigBonus();
    engine::Routine ImportCor();
    engine::Routine ImportFinishCor();

    // --- Forced outcomes (before a tap is queued) ---
    void SetMultiResult(int selected);
    bool SetSelectSuccess(int selected);
    void SetSelectFail(int selected);
    bool SetSelectNoFail(int selected);
    void SetSelectFail2(int selected);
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
    [[nodiscard]] int ObjectCount() const { return static_cast<int>(selectObjects.size()); }
    [[nodiscard]] SelectObject* Object(int i) const;
    [[nodiscard]] int SlotOf(int object) const;

protected:
    void Awake() override;

    void TakeHubs();
    [[nodiscard]] BonusGame* Game() const { return bonusRoot.get(); }
    [[nodiscard]] float BonusMoney() const;
    [[nodiscard]] int PlayerLevel() const;
    void InstallSelectAction();
    void StopSelectCor();
    void ResetObjects();
    void CapPicks(int& picks) const;

    // Pick handlers and their routines.
    void Action_Select(int selected);
    void Action_Fail(int selected);
    void Action_Pair(int selected);
    void Action_VS(int selected);
    engine::Routine Select();
    engine::Routine SelectFail();
    engine::Routine PlayActionCor(int index, bool import);
    void HandGradeToAnimation(int grade);
    engine::Routine PlayFailActionCor(int index);
    engine::Routine ActionVSCor();
    engine::Routine SetEnemy(bool isReset);

    engine::Routine AppearCor(bool uiappear);
    engine::Routine DisappearCor(float wait);
    engine::Routine RepeatCor();

    // Forcing helpers.
    [[nodiscard]] int DecidingRow(bool withBigBonus) const;
    [[nodiscard]] int CoinRow() const;
    void SwapSlots(int a, int b);
    enum class Refresh { Multi, Success, Fail, NoFail, Fail2, FailOld };
    void PairRefresh(int a, int b, Refresh member);
    void RefreshObject(int object, Refresh member);

    // Restore helpers.
    engine::Routine ImportAppear(bool oneByOne, float& appearTime);
    [[nodiscard]] int ObjectForSaved(int saved, int fallback) const;

    // Layout of one object's rows.
    void LayoutObject(int object, int bestGrade);

    // The current pick's object and slot while a pick routine runs.
    int currentPick_ = -1;
    bool allPicked_ = false;
    bool restoring_ = false; // the layout draws a saved board: no floors, restore texts
};

} // namespace Tarvo::StageScene_v2::Bonus
