#pragma once
// The mini-jackpot level of this engine's pick game: its objects hide jackpot amounts cut from the room's
// bonus money, the last slot the top jackpot. The player has the stage's try count of picks; the top
// jackpot wins the mini jackpot and sets the try count back to its base, a play without it raises the try
// count by one (never past one less than the objects). The outcome is always decided beforehand: with
// `bigbonusWin` the pick numbered winCount is moved onto the top jackpot, otherwise a pick on it is moved
// away.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_v1/bonus/GameLevel.h"

namespace Tarvo::StageScene::Bonus {

class MiniJackpotLevel : public GameLevel {
public:
    bool uiAppear = true;
    float appearActionTime = 4.5f;
    float disappearTime = 0; // 0: the longest disappear animation
    std::vector<engine::Ref<engine::Animator>> bigBonusAppear;
    std::vector<engine::Ref<engine::Text>> moneyResult;
    std::vector<engine::Ref<engine::GameObject>> resultObjects;
    int maxJackpotCount = 6;
    int baseJackpotCount = 1;
    engine::Ref<engine::Text> jackpotCountText;
    engine::Ref<engine::Text> bigWinCoinText;
    bool jackpotHit = false;
    bool setsuccessed = false;
    std::vector<int> jpMoneyList;

    void Init() override;
    void ImportData() override;
    engine::Routine ImportCurrentCor() override;
    void SetRatio() override;
    void SetMaxMoney() override;
    // An earlier set-up; nothing calls it.
    void Init_old();

    void Appear();
    void AppearNext();
    using GameLevel::Disappear;
    float Disappear();
    void SelectEnable();
    void SelectDisable();
    // Writes the amount, in the display grade, into the object's reward text; the amount as shown.
    int SetJackpot(int object, int money, int grade);

    [[nodiscard]] int Budget() const;

protected:
    void Awake() override;
    void Action_Select(int selected) override;
    void Action_Fail(int selected) override;
    void RefreshObject(int object, Refresh member) override;

private:
    bool SetBigSuccess(int selected);
    void SetBigFail(int selected);
    engine::Routine BigSelect();
    engine::Routine BigSelectFail();
    engine::Routine BigPlayAction(int position, bool import);
    engine::Routine BigPlayFailAction(int position);
    engine::Routine StartCor();
    engine::Routine EndPlay();
    void LayoutBig(int position, int grade, bool import, std::size_t& nextResult);
    void BindSelectAction(bool import);
    void SettleTryCount();
    [[nodiscard]] std::vector<float> BigColumn() const;
    [[nodiscard]] int DisplayGrade() const;
};

void RegisterMiniJackpotLevel(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Bonus
