#pragma once
// The plot of stage 1200: the ladder draw. Three pots stand under three columns and fill with coins from
// their pot symbols (plot rows 0 to 2, the plot component's saved coins). Above them a ladder of M rows
// is built one rung per ladder hit (row 3), on the left (columns 0-1) or the right (columns 1-2) as the
// blinking candidate shows; a spin without a ladder hit switches the candidate's side. Rogue hits (row 4)
// move the rogue along the top. Once every row has its rung, the ladder symbol turns into the start
// symbol; the next start hit sends the rogue down, crossing every rung it meets, into a pot: its coins
// join the total win and a safe is counted. Enough safes start the bonus with the total win as its money;
// otherwise a new ladder is built.
//
// Main thread only. Sources: rules, tuning and save (Plot1200.cpp), the scenes (Plot1200Scenes.cpp).

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
struct StageExt;
} // namespace Tarvo::Lib
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Reel;

class Plot1200 : public Plot_Base {
public:
    // The script's part of the saved plot state.
    struct Saved {
        int totalWinCoins = 0;
        int currentRoguePos = 0;
        int currentArrowPos = 0;
        int iscurrentleft = 0;
        std::vector<int> currentLeftSteps, currentRightSteps;
        int safeCnt = 0;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("totalWinCoins", s.totalWinCoins);
            v("currentRoguePos", s.currentRoguePos);
            v("currentArrowPos", s.currentArrowPos);
            v("iscurrentleft", s.iscurrentleft);
            v("currentLeftSteps", s.currentLeftSteps);
            v("currentRightSteps", s.currentRightSteps);
            v("safeCnt", s.safeCnt);
        }
    };
    static constexpr int maxRoguePos = 3;
    static constexpr float columnStep = 0.77f;
    static constexpr float rowStep = 0.285f;
    static constexpr float collectTime = 1.0f;
    static constexpr float blinkHalf = 0.6f;
    static constexpr int kLadderRow = 3;
    static constexpr int kRogueRow = 4;

    // One crossing of a walk down the ladder: at rung `row`, from column `from` to column `to`.
    struct Crossing {
        int row = 0, from = 0, to = 0;
        friend bool operator==(const Crossing&, const Crossing&) = default;
    };
    struct WalkResult {
        std::vector<Crossing> crossings;
        int pot = 0; // the column the walk ends in
    };
    // The walk from `column` at the top of a ladder of `rows` rows with the given rungs.
    [[nodiscard]] static WalkResult Walk(int column, const std::vector<int>& left, const std::vector<int>& right,
                                         int rows);
    // The local x of the rogue over a column.
    [[nodiscard]] static float ColumnX(int column) { return static_cast<float>(column) * columnStep - columnStep; }

    // --- State ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    int currentRoguePos = 0;
    int currentArrowPos = 0;
    int iscurrentleft = 0;
    std::vector<int> currentLeftSteps, currentRightSteps;
    bool completeLadder = false;
    bool laddermove = false;
    int maxArrowPos = 0;
    int totalWinCoins = 0;
    int safeCnt = 0;
    int maxSafeCnt = 5;
    std::vector<int> coins{30, 20, 10};
    std::vector<int> nNormalCoins{30, 20, 10};
    int nMaxSafeCnt = 5;
    std::vector<int> hNormalCoins{30, 20, 10};
    int hMaxSafeCnt = 5;
    std::vector<int> selectedBonus;
    float arrowCoordOrig = 0;
    engine::Vector3 rogueInitPos{};
    bool isquitting = false; // kept, read by nothing

    // --- Scene references ---
    engine::Ref<engine::GameObject> readyAni;
    engine::Ref<engine::Transform> rogueHead, arrow;
    engine::Ref<engine::Text> totalWin, safeText;
    std::vector<engine::Ref<engine::Animator>> collectItems;
    std::vector<engine::Ref<engine::Text>> collectCoins;
    std::vector<engine::Ref<engine::LineRenderer>> leftSteps, rightSteps, leftStepsRed, rightStepsRed;
    std::vector<engine::Ref<engine::LineRenderer>> leftRedStrips, centerRedStrips, rightRedStrips;
    engine::Sprite startSlotSpr, ladderSlotSpr;
    std::vector<engine::Ref<engine::SpriteRenderer>> collectObj;
    engine::Ref<engine::Animator> startObj;
    engine::Ref<Reel> reelFirst;
    engine::Ref<engine::SpriteRenderer> safeImg;
    engine::Sprite safeOpenSpr, safeCloseSpr;
    std::vector<engine::Ref<engine::SpriteRenderer>> selectObjects;
    std::vector<engine::Sprite> selectSpr;
    engine::Ref<engine::GameObject> startSlotAction, ladderSlotAction; // not used

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override;
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    // More rungs than a ladder ever takes: a saved list longer is forged.
    static constexpr int kMostRungs = 64;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override { co_return; }
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData&, int) override { co_return; }
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;
    engine::Routine CollectAction(PlotData& data) override;

    // --- Easing ---
    [[nodiscard]] static float EaseInOutCubic(float t, float b, float c, float d);
    [[nodiscard]] static float EaseInOutSine(float t, float b, float c, float d);

    // --- Rules (public for the scenes and the tests) ---
    void Build();
    void SwitchCandidate();
    void MoveRogue();
    void SetLadderSymbol(bool start);
    [[nodiscard]] engine::LineRenderer* Candidate() const { return candidate_.get(); }

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row(int i) const;
    // The bonus part of the stage record's room class in play, made when missing.
    [[nodiscard]] Lib::StageExt* RoomExt() const;
    void ApplyCoins();
    void ShowSafes();
    void ShowChoices();
    void MarkBonus();
    void ShowCandidate(engine::LineRenderer* line);
    void HideCandidate();
    void DrawRung(engine::LineRenderer* line);
    [[nodiscard]] engine::LineRenderer* RungLine(int side, int row) const;
    [[nodiscard]] const std::vector<engine::Ref<engine::LineRenderer>>* Strips(int column) const;
    void SetPause(bool on);

    engine::Routine Blink(engine::Ref<engine::LineRenderer> line);
    engine::Routine ArrowDown();
    engine::Routine Run(engine::Vector3 startPos);
    engine::Routine GrowStrips(int column, int from, int to);
    engine::Routine GrowRung(engine::Ref<engine::LineRenderer> line, bool right);
    engine::Routine WaitShow();
    engine::Routine CountUp(engine::Ref<engine::Text> text, int start, int change);
    engine::Routine CountDown(engine::Ref<engine::Text> text, int start);
    engine::Routine LadderReset();
    engine::Routine ResetThenStart();
    engine::Routine Fly(engine::Ref<engine::SpriteRenderer> obj, engine::Vector3 from,
                        engine::Ref<engine::Transform> to);

    engine::Ref<engine::LineRenderer> candidate_;
    engine::RoutineHandle blinkCor_;
    int stripsGrown_ = 0; // segments the last strip growth drew
};

// Registers Plot1200 for scene descriptions.
void RegisterPlot1200(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
