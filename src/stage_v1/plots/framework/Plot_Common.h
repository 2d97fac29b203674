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
#include "stage_kernel/plots/PlotRows.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotData.h"
#include "stage_v1/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::StageScene::Play {

class Plot_Common : public StageKernel::PlotRows<PlotData, StageSceneData, Plot_Base, engine::Component> {
public:
    using Json = nlohmann::ordered_json;
    using PlotData = Play::PlotData;

    std::list<SocialData> socialRecord;

    // --- Used by the stage scripts ---
    // Lights the next letter and runs the row's letter routine.
    void BonusOn(PlotData& data);
    void SocialCheck();
    void SocialSendAction();
    void PlotAction_Social(PlotData& data);
    void PlotCheck_Social(PlotData&) { SocialCheck(); }
    // Dormant helpers: nothing of the game calls them.
    void PlotAction_Coinsave(PlotData& data);
    void BonusLevelUp() { ++bonusLevel; }

    // --- Heard events ---
    void EvRgPl_Action() override;
    void EvNgPl_Check() override;
    void EvNgPl_Bonus() override;
    void Ev_ResetPlot() override;
    void Ev_ImportPlot() override;
    void Ev_ExportPlot() override;
    void EvPl_ExternalData() override {}

    // The plot state as the saved text holds it.
    [[nodiscard]] Json ExportJson();

    engine::Routine GameStart() override;
    engine::Routine ImportCor();
    engine::Routine Plot_Complete(int row) override;
    engine::Routine BonusOnCor(int row);
    engine::Routine BonusCor();

protected:
    void Awake() override;

private:
    void MoveActionStart(int row);
    void GaugeAction(int row);
    void ProgressAdd(float share);
    engine::Routine CollectEffect(engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> target,
                                  int symbol);
    engine::Routine CoinCount(int row, int from, int to);
    engine::Routine SocialRoutine(int row);
};

// The amount a gauge changes by for `count` symbols: a whole gauge over `collectMax` symbols.
[[nodiscard]] float GaugeStep(float gaugeMax, int count, int collectMax);
// Where a marker heads for `count` symbols from local x `x`.
[[nodiscard]] float MoveTarget(float x, float startPos, float endPos, int count, int collectMax);

// Registers the plot component for this engine's scene descriptions, under the engine's scope.
void RegisterPlot_Common(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
