#pragma once
// The stage mission board: it loads the stage's mission list, and on a step event advances the current
// mission's progress, counts the board and reward texts up over ten seconds, and moves on to the next
// mission once the goal is reached. The step inputs (msFlag, msPriceAdd, msCurrentAdd) are the hub's.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_v1/data/JsonMission.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Mission_Std : public engine::Component {
public:
    static constexpr float kCountTime = 10; // seconds of each count-up

    // --- Scene values ---
    std::string jsonMissionData;
    engine::Ref<engine::Text> txtBoardGoalMent, txtTableReward;
    float tableVeiwTime = 0;
    engine::Ref<engine::Image> msTable, imgTableStep, imgBoardIcon, imgBoardIconFirst, imgBoardIconSecond;
    std::vector<engine::Ref<engine::Image>> imgBoardIcons;

    // --- State ---
    JsonMission msJson;
    float currentPre = 0, currentSum = 0, tablePricePre = 0;
    bool bTableView = false;

    // Reads the mission list into the hub and here; the hub's kind and state follow the mission in play.
    void Init();
    void Step1();
    void Step2();
    engine::Routine CoBoardTxt();
    engine::Routine CoTablePrice();
    engine::Routine CoTableView();

    void Event_Off() {}
    void Event_On() {}
    void Click_Mission_Table() {}
    void Click_Mission_Board() {}
    void Spin() {}
    void Hit() {}
    void Bet() {}
    void Collect() {}
    void BonusGame() {}
    void BetLevelPos() {}

protected:
    void Awake() override;
    void Start() override { Init(); }

private:
    void OnStepEvent();
    [[nodiscard]] MissionList* Current();

    StageSceneData* sData = nullptr;
    engine::RoutineHandle boardCor_, priceCor_;
};

// Registers Mission_Std under the scope "v1" (part of RegisterStageV1Components).
void RegisterMission_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
