#pragma once
// The pick level of a big bonus: a row of objects hides a ladder of coin prizes whose last entry is the
// big prize, and the player has the stage's try count of picks to find it. A big bonus is always steered:
// with Es_BigbonusWin the pick numbered winCount is moved onto the big prize, otherwise every pick that
// lands on it is moved away. A miss outside the N-step mode raises the try count (capped at one less
// than the objects); the big prize sets it back to the level's base count.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "stage_v2/bonus/GameLevel.h"

namespace Tarvo::StageScene_v2::Bonus {

class BigBonusLevel : public GameLevel {
public:
    bool uiAppear = true;
    float appearActionTime = 4.5f;
    float disappearTime = 0;
    std::vector<engine::Ref<engine::Animator>> bigBonusAppear;
    std::vector<engine::Ref<engine::Text>> moneyResult;
    std::vector<engine::Ref<engine::GameObject>> resultObjects;
    int maxBigBonusCount = 6;
    int baseBigBonusCount = 1;
    engine::Ref<engine::Text> bigBonusCountText;
    engine::Ref<engine::Text> bigWinCoinText;
    bool bigHit = false;
    bool setsuccessed = false;
    std::vector<int> bigMoneyList;

    void Init(int maxcnt) override;
    void ImportData() override;
    engine::Routine ImportCurrentCor() override;
    void SetRatio() override;
    void SetMaxMoney() override;

    void Appear();
    void AppearNext();
    void SelectEnable();
    void SelectDisable();
    using GameLevel::Disappear;
    float Disappear();

    // Writes the amount at `index` of `amounts` into the object's reward text in the ladder's display
    // grade, stores the amount as displayed back there and returns it.
    int SetBigBonus(int object, std::vector<float>& amounts, int index);

    // The try count a miss leaves: one more, never past the cap (objects - 1).
    void RaiseTryCount();
    void ResetTryCount();

protected:
    void Awake() override;

private:
    void Action_BigSelect(int selected);
    bool SetBigSelectSuccess(int selected);
    void SetBigSelectFail(int selected);
    engine::Routine BigSelect();
    engine::Routine BigPlayAction(int index);
    engine::Routine Opening();
    void ComputeLadder(bool atSetUp);
    void DrawObject(int i, bool restore, bool afterSuccess);
    [[nodiscard]] int DisplayGrade() const;
    // The big-prize column's value of each slot, and the slot under each object.
    [[nodiscard]] std::vector<float> BigColumn() const;
    [[nodiscard]] std::vector<int> Board() const;
    int SetBigBonus(int object, int amount);
};

} // namespace Tarvo::StageScene_v2::Bonus
