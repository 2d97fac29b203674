#pragma once
// One level of this engine's pick-bonus game, on the kernel's level (the board and its reads, shares and
// budget, showing, turning and resetting, versus hands, the slot swaps of a decided outcome). The game
// (BonusGame) sets a level up, shows it and hands it every tap; the level lays its board out from the
// stage's shares and the room's bonus money, plays the picks in order, adds what they pay into the game,
// moves the gauge, reveals the board and raises Ev_EndBonusLevel. A level whose picking closes (a win,
// an empty extra pick, a miss) ends once the picks it took have played.
//
// Main thread only; picks play as frame-stepped routines on this component. The sources: set-up, board
// and screen (GameLevel.cpp), picks of every level type (GameLevelPick.cpp), restore (GameLevelImport.cpp).

#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/bonus/GameLevelOn.h"
#include "stage_v1/bonus/SelectObject.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Bonus {
class BonusGame;
}
// Built once, in GameLevel.cpp, where the hubs are complete.
extern template class Tarvo::StageKernel::PickBonus::GameLevelOn<
    Tarvo::StageScene::StageSceneData, Tarvo::StageScene::Bonus::BonusGame, Tarvo::StageScene::Bonus::SelectObject>;

namespace Tarvo::StageScene::Bonus {

class GameLevel : public StageKernel::PickBonus::GameLevelOn<StageSceneData, BonusGame, SelectObject> {
public:
    // --- Fields of this stage's level, beside the kernel's ---
    bool winBonusSelect = false; // the level takes no further pick

    // --- Called by the game (the virtual slots) ---
    virtual void Init();
    virtual void ImportData();
    virtual engine::Routine ImportCurrentCor();
    virtual void SetMaxMoney();
    void SetMaxMoney_old();
    float Disappear(bool uidisappear) override;
    engine::Routine ImportCor();
    // An older pick handler that applies every reward at once; nothing binds it.
    void Action_Select_old(int selected);

    // The duel: draws the enemy's hand (the shared generator stays seeded over the reset wait).
    engine::Routine SetEnemy(bool isReset) override;

protected:
    [[nodiscard]] bool InFreeSpins() const override;
    [[nodiscard]] float BonusMoney() const;
    [[nodiscard]] int PlayerLevel() const;
    // The saved jackpot money of a grade, 0 for a grade the jackpot list does not hold.
    [[nodiscard]] float SaveMoney(int grade) const;

    void Action_Select(int selected) override;
    void Action_Fail(int selected) override;
    void Action_VS(int selected) override;
    engine::Routine Select();
    engine::Routine SelectFail();
    engine::Routine PlayAction(int position, bool import);
    engine::Routine PlayFailAction(int position);
    engine::Routine ActionVSCor();
    engine::Routine RevealAndEnd(bool failLook);

    engine::Routine AppearCor(bool uiappear) override;
    engine::Routine RepeatCor() override;
    void RefreshObject(int object, Refresh member) override;

    // The board's shown values of one object at set-up (or a restore's redraw).
    void LayoutObject(int position, int displayGrade, bool import);
    // Whether the value under a pick ends the replayed game.
    [[nodiscard]] bool ReplayWins(int position, bool withBigBonus = true) const;
    // The level in play takes its entrance's import state only; an earlier level's take the trigger.
    [[nodiscard]] bool TriggersImportInPlay() const override { return false; }

    int lastPick_ = -1;
    // Picks whose animation waits for the final reveal (a level paced by the stage's reveal time).
    std::vector<int> deferred_;
};

void RegisterGameLevel(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Bonus
