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
#include "stage_kernel/plots/PlotFrame.h"
#include "stage_kernel/plots/SocialData.h"
#include "stage_v2/plots/framework/PlotData.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}
namespace Tarvo::StageScene_v2::Bonus {
class BonusGame;
}

namespace Tarvo::StageScene_v2::Play {

class Plot_Base;
class SlotAction;

class Plot_Common : public StageKernel::PlotFrame<PlotData> {
public:
    using Json = nlohmann::ordered_json;
    using PlotData = Play::PlotData;

    using SocialData = StageKernel::SocialData;

    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Base> customPlot;
    bool st1 = false;
    engine::Ref<engine::Animator> st2;
    std::vector<PlotData> plotData;
    std::vector<int> collectSymbolId;
    std::string effectPoolName = "effectPool";
    float waitcollect = 0; // the flight time of a collect effect
    float waithalf = 0.5f;
    float waitsecond = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> bonusLetters;
    int bonusLevel = 0;
    int bonusIdx = 0;
    int maxBonusLevel = 0;
    bool isBonus = false;
    bool isRestart = false;
    engine::Ref<Bonus::BonusGame> customBonusGame;
    bool levelInitState = false;
    bool noBonusFs = false;
    // A bonus declined while a scatter played in the engine's cycle: its row stays due and is asked for
    // again once the next spin's reels stopped.
    bool heldForScatter = false;
    std::string plotPref; // not used here
    int completeHash = 0;
    static const int appearHash;
    static const int moveHash;
    std::deque<SocialData> socialPool;
    std::deque<Lib::SocialPacket> socialPacketPool;
    int wSpinCount = 0;
    bool isquitting = false;
    int spinCount = 0;

    [[nodiscard]] int SpinCount() const { return spinCount; }

    // --- Used by the stage scripts ---
    // Tests the row's completion condition and starts its completion when it holds.
    bool CheckCondition(PlotData& data);
    // Lights the next letter and runs the row's letter effect after `waittime` seconds.
    void BonusOn(PlotData& data, float waittime);
    void SocialCheck();
    void SocialSendAction();
    void PlotAction_Social(engine::Ref<engine::Transform> socialTrans);
    // Dormant helpers: nothing of the game calls them.
    void PlotAction_GaugeCount(PlotData&) {}
    void BonusLevelUp();
    engine::Routine CollectGaugeText(engine::Ref<engine::Text> text, int start, int end, int max);
    engine::Routine CollectGaugeMoveX(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate);
    engine::Routine CollectGaugeMoveY(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate);

    // --- Heard events ---
    void EvRgPl_Action();
    void EvNgPl_Check();
    void EvNgPl_Bonus();
    // Ends the engine's cycle without the bonus it waited on, the row kept due.
    void HoldForScatter();
    void Ev_ResetPlot();
    void Ev_ImportPlot();
    void Ev_ExportPlot();
    void EvPl_ExternalData();

    // The plot state as the saved text holds it.
    [[nodiscard]] Json ExportJson();
    // ExportJson's compact text, written without building the tree first.
    [[nodiscard]] std::string ExportText();

    engine::Routine Plot_Complete(int row);
    engine::Routine BonusOnCor(int row, float waittime);
    engine::Routine BonusCor();
    engine::Routine GameStart();
    engine::Routine ImportCor();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row(int i);
    [[nodiscard]] int IndexOf(const PlotData& data) const;
    void RegisterCollectIds();
    void RunAction(int row, bool fromSocial);
    void MoveActionStart(int row);
    void GaugeAction(int row);
    [[nodiscard]] bool ConditionHolds(PlotData& row);
    [[nodiscard]] bool NoBonusNow() const;
    void Decline();
    void ResetRows();
    void SaveLocal();
    void ProgressAdd(float share);
    engine::Routine CollectEffect(engine::Ref<SlotAction> cell, engine::Ref<engine::Transform> target, int symbol);
    engine::Routine MoveRight(int row);
    engine::Routine MoveLeft(int row);
    engine::Routine GaugeIncrease(int row);
    engine::Routine GaugeDecrease(int row);
    engine::Routine CoinSave(int row);
    engine::Routine AfterBonus(int row);
    engine::Routine SocialRoutine(engine::Ref<engine::Transform> socialTrans);
    [[nodiscard]] bool ImportRows(const std::string& text);
    [[nodiscard]] bool InitialRows();
    bool listening_ = false;
};

// Registers the plot component and the stage scripts' base for scene descriptions.
void RegisterPlot_Common(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
