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

// One plot row. Fields marked "run time" are not in the scene.
struct PlotData {
    enum class EnumDirection { Left = 0, Right = 1, Up = 2, Down = 3 };
    enum class EnumGaugeChange { Increase = 0, Decrease = 1 };

    EnumPlotCheck plotCheck = EnumPlotCheck::None;
    // Run time: per row symbol, this spin's cells that show it (the stage's own lists, shared).
    std::vector<std::vector<engine::Ref<SlotAction>>*> slots;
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
    engine::Ref<Bonus::BonusGame> targetBonusGame;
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

class Plot_Common : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    using PlotData = Play::PlotData;

    struct SocialData {
        std::int64_t wTime = 0; // unix seconds, UTC
        int wSpin = 0;
    };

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
    // The gauge's size along its axis.
    [[nodiscard]] static float GaugeSize(const PlotData& row);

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
    static void SetGaugeSize(PlotData& row, float size);
    static void SetGaugeStart(PlotData& row);
    void LineCheck(PlotData& row);
    void RunAction(int row, bool fromSocial);
    void MoveActionStart(int row);
    void GaugeAction(int row);
    [[nodiscard]] bool ConditionHolds(PlotData& row);
    [[nodiscard]] bool NoBonusNow() const;
    void Decline();
    void ResetRows();
    void SaveLocal();
    void ProgressAdd(float share);
    [[nodiscard]] static int CellCount(const PlotData& row);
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
