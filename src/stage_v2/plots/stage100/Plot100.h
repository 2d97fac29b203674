#pragma once
// The plot of stage 100: a wolf chases a pig along a track towards the pig's house. Row 0 of the plot
// component is the wolf, row 1 the pig; collected symbols push each to the right. The wolf catching the
// pig starts the level's pick-bonus game (a won game brings the next pig); the pig reaching its house
// escapes, and the wolf of that level grows faster with each escape. The last level is the big bonus,
// after which the chase starts again at level 0. The first play of the game shows the tutorial overlay
// (Plot100Tutorial.cpp).
//
// Main thread only. Sources: set-up, tuning and save (Plot100.cpp), the scenes (Plot100Scenes.cpp), the
// tutorial (Plot100Tutorial.cpp).

#include <string>
#include <vector>

#include "core/containers/RectArray2D.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
struct CustomLayout;
} // namespace Tarvo::Lib
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class SlotAction;

class Plot100 : public Plot_Base {
public:
    using SlotList = std::vector<engine::Ref<SlotAction>>;

    // The script's part of the saved plot state.
    struct Saved {
        int failcount = 0;
        int bonusFailcount = 0;
        bool isRewind = false;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("failcount", s.failcount);
            v("bonusFailcount", s.bonusFailcount);
            v("isRewind", s.isRewind);
        }
    };

    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    engine::Ref<engine::GameObject> tutorial, tutorialButton;
    engine::Ref<engine::Text> tutorialBetText;
    engine::Ref<engine::SpriteRenderer> pigSpr;
    engine::Ref<engine::Animator> house;
    engine::Ref<engine::SpriteRenderer> houseSpr;
    engine::Ref<engine::SpriteRenderer> progress; // not read
    engine::Ref<engine::Animator> catchAnim;
    engine::Ref<engine::SpriteRenderer> catchAnimWolfTo, catchAnimPigTo, catchAnimWolfFrom, catchAnimPigFrom;
    engine::Vector3 catchAnimWolfPosition{}, catchAnimPigPosition{};
    std::vector<engine::Sprite> pigs, houses;
    engine::Ref<engine::Animator> rope;
    engine::Ref<engine::Button> spinButton;
    std::vector<float> wolfMove{2.5f, 2.4f, 2.3f, 2.2f};
    std::vector<float> wolfSpd{1, 1, 1, 1};
    std::vector<float> wolfDiff{1.0f, 1.1f, 1.3f, 1.5f};
    std::vector<float> wolfSocial{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}; // read from the tuning, used by nothing
    std::vector<float> pigMove{2.0f, 2.1f, 2.2f, 2.3f};
    std::vector<float> pigSpd{1, 1, 1, 1};
    std::vector<float> pigStart{20, 30, 35, 10}; // percent of the track
    std::vector<int> pigCollectSymbol{3, 4, 5};
    // Spare lists swapped into the pig's row at the big-bonus level, where it collects every pig symbol.
    std::vector<SlotList*> slots = std::vector<SlotList*>(3, nullptr);
    float pigwinDisappearTime = 1.5f;
    float catchMoveTime = 1.0f;
    static constexpr float blinkMax = 126.0f / 255.0f;
    std::vector<engine::Ref<engine::Image>> bigBonusHouse, bigBonusHouseGlow;
    std::vector<engine::Sprite> houseImage, glowImage;
    std::vector<engine::Ref<engine::RectTransform>> topLayoutObj;
    std::vector<Lib::RectArray2D> topLayoutPosObj, topLayoutRateObj;
    std::vector<Lib::RectArray2D> spinbarLayoutPosObj, spinbarLayoutRateObj;
    std::vector<engine::Ref<engine::RectTransform>> spinbarLayoutObj;
    engine::Ref<engine::RectTransform> totalMenu; // not read
    engine::Ref<engine::Animator> wolf, pig;
    float startPosition = 0, endPosition = 0, maxLength = 0;
    float wolfWidth = 0, pigWidth = 0;
    engine::Ref<engine::Transform> wolfTrans, pigTrans, houseTrans;
    std::vector<float> stepWolfMove, stepWolfSpd, stepPigMove, stepPigSpd;
    float currentWolfMove = 1, currentPigMove = 1, currentWolfSpd = 1, currentPigSpd = 1;
    std::vector<int> bigbonusimage{0, 0, 1, 1, 2, 2};
    int failcount = 0;
    bool isRewind = false;
    engine::RoutineHandle pigBlinkCor;
    std::string wolfPositionPref, pigPositionPref, plotPref;
    float waitsecond = 1.0f, waithalf = 0.5f;
    static const int moveHash, catchHash, pigwinHash, appearHash;
    int changebettype = 0;
    bool isquitting = false;

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData&) override {}
    [[nodiscard]] bool PlotCondition_Custom() override;
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    bool PutExport(std::string& out) override;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override;
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData&, int) override { co_return; }
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- The tutorial: bound to the overlay's controls in the scene ---
    engine::Routine TutorialScenario();
    void CloseTutorial();
    void ChangeBet();
    engine::Routine TutorialBetCor(int start, int end);
    void SetTutoLayout();

    // --- Scenes ---
    engine::Routine PigBlink();
    void SetPig();
    void SetBigbonusHouse();
    engine::Routine AfterBonusStart();
    engine::Routine StartCor();
    engine::Routine BigBonusStartCor();

    // --- Nothing of the game calls these ---
    void ExportPlot();
    void WritePosition(int iswolf);
    void RefreshPosition() {}
    void SetWolf() {}

    // The pig's start on the track for the level: its width, then its share of the track.
    [[nodiscard]] float PigStartX(int level) const;
    [[nodiscard]] int Levels() const { return static_cast<int>(pigs.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row(int i) const;
    // The level's steps and speeds onto the rows; with `stepTables`, the N-step tables where present.
    void ApplyLevel(int level, bool stepTables);
    // The N-step mode runs (its tables apply to the level values).
    [[nodiscard]] bool StepMode() const;
    // Row 1 collects every pig symbol at the last level, one pig symbol elsewhere.
    void SwapPigSymbols(bool toAll);
    void SetPigSymbol(int level);
    void SetPlotStop(bool on);
    void MirrorLevel(int level);
    static void SetX(engine::Transform* t, float x);
    [[nodiscard]] static float X(const engine::Transform* t);
    static void Show(const engine::Ref<engine::Animator>& a, bool on);
    static float StateLength(const engine::Animator* a);
    void LayoutHalf(const Lib::CustomLayout& layout, const std::vector<engine::Ref<engine::RectTransform>>& objs,
                    const std::vector<Lib::RectArray2D>& posObjs, const std::vector<Lib::RectArray2D>& rateObjs);
    bool swapped_ = false; // row 1 holds the three-symbol list
    bool listening_ = false;
};

// Registers Plot100 for scene descriptions.
void RegisterPlot100(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
