#pragma once
// The plot component of an engine-v2 stage: a table of plot rows set in the scene (a character that walks
// when its symbols land, a gauge that fills or empties, coins that pile up, a social record, or work left
// to the stage script), the bonus letters lit one by one, the start of a row's pick-bonus game through the
// spin engine, the reset after it, and the save and restore of all of it in the plot string.
//
// Main thread only. One stage script (a Plot_Base) may sit on the same object; the component calls its
// hooks. Sources by concern: set-up, intro and social records (Plot_Common.cpp), the per-spin passes and
// the completion test (Plot_CommonSpin.cpp), completion, letters, bonus start and reset
// (Plot_CommonBonus.cpp), save, restore and tuning (Plot_CommonState.cpp).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/social/SocialPacket.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/PlotRows.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotData.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class SlotAction;

class Plot_Common : public StageKernel::PlotRows<PlotData, StageSceneData, Plot_Base, Bonus::BonusGame> {
public:
    using Json = nlohmann::ordered_json;
    using PlotData = Play::PlotData;

    // --- Fields of this engine's plot, beside the kernel's ---
    int bonusIdx = 0;
    bool levelInitState = false;
    bool noBonusFs = false;
    // A bonus declined while a scatter played in the engine's cycle: its row stays due and is asked for
    // again once the next spin's reels stopped.
    bool heldForScatter = false;
    std::string plotPref; // not used here
    int completeHash = 0;
    static const int appearHash;
    static const int moveHash;
    std::deque<Lib::SocialPacket> socialPacketPool;
    int spinCount = 0;

    [[nodiscard]] int SpinCount() const { return spinCount; }

    // --- Used by the stage scripts ---
    // Lights the next letter and runs the row's letter effect after `waittime` seconds.
    void BonusOn(PlotData& data, float waittime);
    void SocialCheck();
    void SocialSendAction();
    void PlotAction_Social(engine::Ref<engine::Transform> socialTrans);
    // Dormant helpers: nothing of the game calls them.
    void PlotAction_GaugeCount(PlotData&) {}
    void BonusLevelUp();

    // --- Heard events ---
    void EvRgPl_Action() override;
    void EvNgPl_Check() override;
    void EvNgPl_Bonus() override;
    // Ends the engine's cycle without the bonus it waited on, the row kept due.
    void HoldForScatter();
    void Ev_ResetPlot() override;
    void Ev_ImportPlot() override;
    void Ev_ExportPlot() override;
    void EvPl_ExternalData() override;

    // The plot state as the saved text holds it.
    [[nodiscard]] Json ExportJson();
    // ExportJson's compact text, written without building the tree first.
    [[nodiscard]] std::string ExportText();
    // The same into `out`, which it replaces: the saved text keeps its buffer from save to save.
    void ExportText(std::string& out);
    // What the text says, into `parts`, which it replaces (the script's part written).
    void ExportParts(StageKernel::PlotStateText::PlotTextParts& parts);

    engine::Routine Plot_Complete(int row) override;
    engine::Routine BonusOnCor(int row, float waittime);
    engine::Routine BonusCor();
    engine::Routine GameStart() override;
    engine::Routine ImportCor();

protected:
    void Awake() override;

private:
    void RunAction(int row, bool fromSocial);
    void MoveActionStart(int row);
    void GaugeAction(int row);
    [[nodiscard]] bool ConditionHolds(PlotData& row) override;
    [[nodiscard]] Motion MotionRule() const override { return {true, true}; }
    [[nodiscard]] bool WalkHalted(bool right) const override;
    [[nodiscard]] bool NoBonusNow() const;
    void Decline();
    void ResetRows();
    void SaveLocal();
    void ProgressAdd(float share);
    engine::Routine CollectEffect(engine::Ref<SlotAction> cell, engine::Ref<engine::Transform> target, int symbol);
    engine::Routine CoinSave(int row);
    engine::Routine AfterBonus(int row);
    engine::Routine SocialRoutine(engine::Ref<engine::Transform> socialTrans);

    std::string nextText_;                                // the saved text's other buffer
    StageKernel::PlotStateText::PlotTextParts nextParts_; // and the saved parts'
};

// Registers the plot component and the stage scripts' base for scene descriptions.
void RegisterPlot_Common(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
