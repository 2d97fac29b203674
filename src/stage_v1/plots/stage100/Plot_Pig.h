#pragma once
// The plot of the stage-100 race for engine version 1: a wolf chases a pig along a track towards the
// pig's house. Collected symbols push both runners to the right. The wolf catching the pig hands over to
// the stage's pick game (a won game brings the next pig); the pig reaching its house escapes, both walk
// back, and the wolf of that level grows faster with each escape. The last level is the big bonus, after
// which the race starts again at level 0. The first play shows a tutorial before the race starts.
//
// Its own state lives in the preferences "100_{room class}_plot", "_wolf" and "_pig"; the plot string
// carries the spins since the last catch or escape. Main thread only, except SocialSendAction, which the
// socket act client may run on its own thread: the social records are guarded by their lock.
//
// Sources: state, tuning, save and restore, tutorial and walks (Plot_Pig.cpp), the spin's race, catch,
// escape, hand-over and reset (Plot_PigRace.cpp).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/SocialData.h"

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

class Plot_Pig : public engine::Component {
public:
    using SocialData = StageKernel::SocialData;

    // --- Scene references ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<engine::Animator> wolf, pig, house;
    engine::Ref<engine::SpriteRenderer> pigSpr, houseSpr;
    std::vector<engine::Sprite> pigs, houses; // one per level
    engine::Ref<engine::Animator> catchAnim;
    engine::Ref<engine::SpriteRenderer> catchAnimWolfTo, catchAnimPigTo, catchAnimWolfFrom, catchAnimPigFrom;
    engine::Ref<engine::Animator> rope;
    engine::Ref<engine::GameObject> tutorial, tutorialButton;
    engine::Ref<engine::Text> tutorialBetText;
    engine::Ref<engine::Button> spinButton;
    std::vector<engine::Ref<engine::Image>> bigBonusHouse, bigBonusHouseGlow;
    std::vector<engine::Sprite> houseImage, glowImage;

    // --- Tuning, by level unless said otherwise ---
    std::vector<float> wolfMove{2.5f, 2.4f, 2.3f, 2.2f};
    std::vector<float> wolfSpd{1, 1, 1, 1};
    std::vector<int> wolfSpeedChangePoint{50, 55, 60, 10};
    std::vector<float> wolfDiff{1.0f, 1.1f, 1.3f, 1.5f};
    std::vector<float> wolfSocial{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}; // by the room's player count
    std::vector<float> pigMove{2.0f, 2.1f, 2.2f, 2.3f};
    std::vector<float> pigSpd{1, 1, 1, 1};
    std::vector<float> pigStart{20, 30, 35, 10}; // percent of the track
    std::vector<float> stepWolfMove, stepWolfSpd, stepPigMove, stepPigSpd;
    int wolfCollectSymbolNS = 2;
    int wolfCollectSymbolFS = 13;
    std::vector<int> pigCollectSymbol{3, 4, 5};
    float movePerSecond = 0.1f;
    float pigwinDisappearTime = 1.5f;
    float catchMoveTime = 1;

    // --- Race state ---
    int currentPig = 0;
    float wolfCurrent = 0, pigCurrent = 0; // percent of the track
    int wolfMoveCount = 0, pigMoveCount = 0;
    float currentWolfMove = 1, currentPigMove = 1, currentWolfSpd = 1, currentPigSpd = 1;
    int failcount = 0;
    int spinCount = 0;
    int wSpinCount = 0;
    bool isFinish = false, isBonus = false, isRewind = false;
    bool isquitting = false;
    float startPosition = 0, endPosition = 0, maxLength = 0, wolfWidth = 0, pigWidth = 0;
    engine::Vector3 catchAnimWolfPosition{}, catchAnimPigPosition{};
    int changebettype = 0;
    std::vector<int> bigbonusimage{0, 0, 1, 1, 2, 2};
    std::string wolfPref, pigPref, plotPref;

    static constexpr float maxSize = 100;
    static constexpr float maxInv = 0.01f;
    static constexpr const char* effectPoolName = "collectEffect";

    // --- State, save and restore ---
    void Init();
    void SetPig();
    void ExportPlot();
    // 1 stores the pig's x, 0 the wolf's; any other value nothing.
    void WritePosition(int which);
    void SetWolf() { wolfCurrent = 0; }
    void Restart();
    void SetExternalData();
    void Ev_ExportPlot();
    void Ev_ImportPlot();
    void EventRegister();
    void EventUnRegister();

    // --- The spin's race ---
    void EvNgPl_Action();
    void SocialCheck();
    // Any thread: the social records go back to the pool.
    void SocialSendAction();
    void SocialAction(engine::Ref<engine::GameObject> socialTrans);
    [[nodiscard]] std::vector<SocialData> SocialRecords() const;

    // --- Catch, escape, hand-over and reset ---
    void WolfWin();
    void PigWin();
    void EvNgPl_Check();
    void EvNgPl_Bonus();
    void Ev_ResetPlot();

    // --- Tutorial and walks ---
    void CloseTutorial();
    void ChangeBet();
    void SetBigbonusHouse();

    // The track: a progress in percent as the wolf's or the pig's x, and back.
    [[nodiscard]] float WolfX(float progress) const {
        return startPosition + maxLength * progress * maxInv - wolfWidth;
    }
    [[nodiscard]] float PigX(float progress) const { return startPosition + maxLength * progress * maxInv + pigWidth; }
    [[nodiscard]] float WolfProgress(float x) const;
    [[nodiscard]] float PigProgress(float x) const;
    [[nodiscard]] int Levels() const { return static_cast<int>(pigs.size()); }
    [[nodiscard]] bool Caught() const;

    engine::Routine TutorialScenario();
    engine::Routine TutorialBetCor(int start, int end);
    engine::Routine StartCor();
    engine::Routine BigBonusStartCor();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    void InitSettings();
    [[nodiscard]] std::string What() const;
    void SetFactors(int level);
    void AdvanceStep();
    void StartWalk();
    void PlaceX(const engine::Ref<engine::Animator>& runner, float x, bool zeroZ = false);

    engine::Routine ImportCor();
    engine::Routine ActionCor();
    engine::Routine CollectCor(engine::Ref<engine::GameObject> origin, engine::Ref<engine::GameObject> target,
                               int symbolid);
    engine::Routine CollectGaugeCor();
    engine::Routine MoveCollect(engine::Ref<engine::Animator> runner, float endpos, float rate, bool isPig);
    engine::Routine SocialCor(engine::Ref<engine::GameObject> parent);
    engine::Routine BonusCor();
    engine::Routine PigBlink();
    engine::Routine PigWinCor();

    std::shared_ptr<StageKernel::SocialBook> social_ = std::make_shared<StageKernel::SocialBook>();
    bool listening_ = false;
    engine::RoutineHandle wolfMoveCor_, pigMoveCor_, pigBlinkCor_;
};

void RegisterPlot_Pig(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
