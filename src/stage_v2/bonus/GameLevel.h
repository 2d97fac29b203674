#pragma once
// One level of this engine's pick-bonus game, on the kernel's level (the board and its reads, showing,
// turning and resetting the level, versus hands, slot swaps of a decided outcome). The game (BonusGame)
// shows its levels one after another and hands every tap to the current level; this level lays its board
// out from the stage data hub's shares and bonus money, plays the picks in order, pays them into the game,
// moves the gauge, reveals the board at the end and raises Ev_EndBonusLevel. When the outcome is decided
// in advance (Es_Manipulate) a tap may swap two hidden slots first, so the decided kind of result shows
// under the tapped object.
//
// Main thread only; picks play as frame-stepped routines on this component. The sources: layout and
// screen (GameLevel.cpp), pick handling (GameLevelPick.cpp), forced outcomes (GameLevelForce.cpp), restore
// (GameLevelImport.cpp).

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/bonus/GameLevelOn.h"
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
}
// Built once, in GameLevel.cpp, where the hubs are complete.
extern template class Tarvo::StageKernel::PickBonus::GameLevelOn<Tarvo::StageScene_v2::StageSceneData,
                                                                 Tarvo::StageScene_v2::Bonus::BonusGame,
                                                                 Tarvo::StageScene_v2::Bonus::SelectObject>;

namespace Tarvo::StageScene_v2::Bonus {

class GameLevel : public StageKernel::PickBonus::GameLevelOn<StageSceneData, BonusGame, SelectObject> {
public:
    // --- Fields of this stage's level, beside the kernel's ---
    std::vector<engine::Ref<engine::Animator>> firstAppearAction; // the entrance of a first play
    float moneyUpdateWaitTime = 0;
    int selectStopCount = 0;
    int winWavIndex = -1;
    std::vector<std::vector<int>> selCntNum, selCntNumRef;
    std::vector<int> openedIndex;

    // --- Called by the game ---
    virtual void Init(int maxcnt);
    virtual void ImportData();
    virtual engine::Routine ImportCurrentCor();
    virtual void SetMaxMoney();
    float Disappear(bool uidisappear) override;
    float DisappearBigBonus();
    engine::Routine ImportCor();

    // --- Forced outcomes (before a tap is queued) ---
    void SetMultiResult(int selected);
    bool SetSelectNoFail(int selected);
    void SetSelectFail2(int selected);

protected:
    [[nodiscard]] bool InFreeSpins() const override;
    [[nodiscard]] float BonusMoney() const;
    [[nodiscard]] int PlayerLevel() const;

    // Pick handlers and their routines.
    void Action_Select(int selected) override;
    void Action_Fail(int selected) override;
    void Action_VS(int selected) override;
    engine::Routine Select();
    engine::Routine SelectFail();
    engine::Routine PlayActionCor(int index, bool import);
    engine::Routine PlayFailActionCor(int index);
    engine::Routine ActionVSCor();
    engine::Routine SetEnemy(bool isReset) override;

    engine::Routine AppearCor(bool uiappear) override;
    engine::Routine RepeatCor() override;

    void RefreshObject(int object, Refresh member) override;

    // Restore: every level's entrance animators take the import trigger.
    [[nodiscard]] bool TriggersImportInPlay() const override { return true; }

    // Layout of one object's rows.
    void LayoutObject(int object, int bestGrade);

    // The current pick's object and slot while a pick routine runs.
    int currentPick_ = -1;
    bool allPicked_ = false;
    bool restoring_ = false; // the layout draws a saved board: no floors, restore texts
};

} // namespace Tarvo::StageScene_v2::Bonus
