#pragma once
// The plot component of an engine-v1 stage: a table of plot rows set in the scene (a marker that walks
// when its symbols land, a gauge that fills or empties, a social record, or work left to the stage
// script), the bonus letters lit one by one, the start of a row's bonus game, the reset after it, and the
// save and restore of all of it in the plot string.
//
// Main thread only. One stage script (a Plot_Base) may sit on the same object. Sources by concern:
// set-up, start and social records (Plot_Common.cpp), the per-spin passes and the completion test
// (Plot_CommonSpin.cpp), completion, letters, bonus start and reset (Plot_CommonBonus.cpp), save and
// restore (Plot_CommonState.cpp).

#include <deque>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/PlotFrame.h"
#include "stage_kernel/plots/SocialData.h"
#include "stage_v1/plots/framework/PlotData.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Plot_Base;

class Plot_Common : public StageKernel::PlotFrame<PlotData> {
public:
    using Json = nlohmann::ordered_json;
    using PlotData = Play::PlotData;
    using SocialData = StageKernel::SocialData;

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Base> customPlot;
    bool st1 = false;
    engine::Ref<engine::Animator> st2;
    std::vector<PlotData> plotData;
    std::vector<int> collectSymbolId;
    std::string effectPoolName = "effectPool";
    float waitcollect = 0; // the flight time of a collect effect, taken at set-up
    float waithalf = 0.5f;
    float waitsecond = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> bonusLetters;
    int bonusLevel = 0;
    int maxBonusLevel = 0;
    bool isBonus = false;
    bool isRestart = false;
    engine::Ref<engine::Component> customBonusGame;
    std::list<SocialData> socialRecord;
    std::deque<SocialData> socialPool;
    int wSpinCount = 0;
    bool isquitting = false;
    // The stage loading gauge; the stage's start-up sets it.
    std::function<void(float)> progressAdd;

    // --- Used by the stage scripts ---
    // Tests the row's completion condition and starts its completion when it holds.
    bool CheckCondition(PlotData& data);
    // Lights the next letter and runs the row's letter routine.
    void BonusOn(PlotData& data);
    void SocialCheck();
    void SocialSendAction();
    void PlotAction_Social(PlotData& data);
    void PlotCheck_Social(PlotData&) { SocialCheck(); }
    // Dormant helpers: nothing of the game calls them.
    void PlotAction_Coinsave(PlotData& data);
    void BonusLevelUp() { ++bonusLevel; }
    engine::Routine CollectGaugeText(engine::Ref<engine::Text> text, int start, int end, int max);
    engine::Routine CollectGaugeMoveX(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate);
    engine::Routine CollectGaugeMoveY(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate);

    // --- Heard events ---
    void EvRgPl_Action();
    void EvNgPl_Check();
    void EvNgPl_Bonus();
    void Ev_ResetPlot();
    void Ev_ImportPlot();
    void Ev_ExportPlot();
    void EvPl_ExternalData() {}

    // The plot state as the saved text holds it.
    [[nodiscard]] Json ExportJson();

    engine::Routine GameStart();
    engine::Routine ImportCor();
    engine::Routine Plot_Complete(int row);
    engine::Routine BonusOnCor(int row);
    engine::Routine BonusCor();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row(int i);
    [[nodiscard]] int IndexOf(const PlotData& data) const;
    void MoveActionStart(int row);
    void GaugeAction(int row);
    [[nodiscard]] bool ConditionHolds(PlotData& row);
    void StartRowGame(PlotData& row);
    void ProgressAdd(float share);
    engine::Routine CollectEffect(engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> target,
                                  int symbol);
    engine::Routine MoveRight(int row);
    engine::Routine MoveLeft(int row);
    engine::Routine GaugeIncrease(int row);
    engine::Routine GaugeDecrease(int row);
    engine::Routine CoinCount(int row, int from, int to);
    engine::Routine SocialRoutine(int row);
    engine::Routine PendingBonus();
    bool listening_ = false;
};

// The amount a gauge changes by for `count` symbols: a whole gauge over `collectMax` symbols.
[[nodiscard]] float GaugeStep(float gaugeMax, int count, int collectMax);
// Where a marker heads for `count` symbols from local x `x`.
[[nodiscard]] float MoveTarget(float x, float startPos, float endPos, int count, int collectMax);

// Registers the plot component for this engine's scene descriptions.
void RegisterPlot_Common(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
