#pragma once
// A plot row, as a stage scene sets it up: what a spin checks for (symbols collected, a line hit, a social
// arrival, or the stage script's own test), what the row does with it (a character walks, a gauge fills or
// empties, coins pile up), when it is complete and what completion does (a bonus, a letter and a restart).
// Both engines' plots are tables of these rows; each engine gives its own reel cell and pick-bonus game.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel {

enum class EnumPlotCheck {
    None = 0,
    Collect = 1,
    Appear = 2,
    Combination = 3,
    Hit = 4,
    Request = 5,
    Social = 6,
    Etc = 7
};
enum class EnumPlotAction {
    None = 0,
    Move = 1,
    User = 2,
    GaugeCount = 3,
    Gauge = 4,
    GaugeEx = 5,
    CoinSave = 6,
    Etc = 7,
    GaugeCountEx = 8
};
enum class EnumPlotCondition { None = 0, GaugeMax = 1, Count = 2, Etc = 3 };
enum class EnumPlotComplete { None = 0, Bonus = 1, CollectRestart = 2, CollectBonus = 3, Restart = 4, Etc = 5 };

// One plot row. Fields marked "run time" are not in the scene. `Cell` is the engine's reel cell, `Game` its
// pick-bonus game.
template <class Cell, class Game>
struct PlotData {
    enum class EnumDirection { Left = 0, Right = 1, Up = 2, Down = 3 };
    enum class EnumGaugeChange { Increase = 0, Decrease = 1 };

    EnumPlotCheck plotCheck = EnumPlotCheck::None;
    // Run time: per row symbol, this spin's cells that show it (the stage's own lists, shared).
    std::vector<std::vector<engine::Ref<Cell>>*> slots;
    std::vector<int> collectHits; // run time: row symbols the line check found, distinct
    std::vector<int> hitSlots;    // run time: rows within the reel where it found them, distinct
    std::vector<int> collectSymbolId;
    EnumPlotAction plotAction = EnumPlotAction::None;
    bool ma1 = false;
    engine::Ref<engine::Animator> ma2;
    engine::Ref<engine::SpriteRenderer> moveObject;
    engine::Ref<engine::Transform> moveTrans; // run time
    engine::RoutineHandle moveCor;            // run time
    EnumDirection moveDirection = EnumDirection::Left;
    float startPos = 0;
    float endPos = 0;
    float movePerSymbol = 1.0f;
    float moveRate = 0.1f;
    float currentPos = 0; // run time: where the mover is heading
    int collectMax = 0;
    EnumDirection gaugeDirection = EnumDirection::Left;
    EnumGaugeChange gaugeChangeType = EnumGaugeChange::Increase;
    engine::Ref<engine::Text> gaugeText; // not read
    int gaugeCurrent = 0;
    engine::Ref<engine::SpriteRenderer> gauge;
    float gaugeMax = 0; // run time
    engine::Ref<engine::Text> saveCoinText;
    int currentCoin = 0;
    int addCoin = 0;
    EnumPlotCondition plotCondition = EnumPlotCondition::None;
    std::vector<int> midAction;
    int midActionIdx = 0;
    EnumPlotComplete plotComplete = EnumPlotComplete::None;
    engine::Ref<Game> targetBonusGame;
    std::vector<float> selPer;
    bool mc1 = false;
    engine::Ref<engine::Animator> mc2;
    bool bmc2 = false; // run time
    bool mb1 = false;
    engine::Ref<engine::Animator> mb2;
    bool isBonus = false;
    bool bonusPlay = false;
    engine::RoutineHandle gaugeCor; // run time
    int socialCnt = 0;              // run time
    bool waiting = false;

    [[nodiscard]] bool Horizontal(EnumDirection d) const {
        return d == EnumDirection::Left || d == EnumDirection::Right;
    }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("plotCheck", s.plotCheck), v("collectSymbolId", s.collectSymbolId), v("plotAction", s.plotAction),
            v("ma1", s.ma1), v("ma2", s.ma2), v("moveObject", s.moveObject), v("moveDirection", s.moveDirection),
            v("startPos", s.startPos), v("endPos", s.endPos), v("movePerSymbol", s.movePerSymbol),
            v("moveRate", s.moveRate), v("collectMax", s.collectMax), v("gaugeDirection", s.gaugeDirection),
            v("gaugeChangeType", s.gaugeChangeType), v("gaugeText", s.gaugeText), v("gaugeCurrent", s.gaugeCurrent),
            v("gauge", s.gauge), v("saveCoinText", s.saveCoinText), v("currentCoin", s.currentCoin),
            v("addCoin", s.addCoin), v("plotCondition", s.plotCondition), v("midAction", s.midAction),
            v("midActionIdx", s.midActionIdx), v("plotComplete", s.plotComplete),
            v("targetBonusGame", s.targetBonusGame), v("selPer", s.selPer), v("mc1", s.mc1), v("mc2", s.mc2),
            v("mb1", s.mb1), v("mb2", s.mb2), v("isBonus", s.isBonus), v("bonusPlay", s.bonusPlay),
            v("waiting", s.waiting);
    }
};

} // namespace Tarvo::StageKernel
