#pragma once
// The pickable objects of a pick level and the decorations that answer its picks. The level owns them,
// decides every reward and every order of play; these only present: a tap becomes EvUI_ObjectSelect, and
// on the level's command an object plays its picked, missed or result animation with its sound.
//
// Main thread only. Animator parameters are set only where the animator has them. Whether a tap is taken
// and where the tapped position goes is the stage's data hub's, which each engine's object asks.

#include <functional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/bonus/BonusEnums.h"

namespace Tarvo::StageKernel::PickBonus {

class SelectObject : public engine::Component {
public:
    using Act = std::function<void(int)>;
    using FailAct = std::function<void(int, bool)>;
    using VoidAct = std::function<void()>;

    Act PlayAction;           // picked: the normal or the graded variant
    FailAct PlayFailAction;   // missed
    VoidAct SelectStopAction; // pick accepted
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> fixedText; // the label of a fixed-reward level, used instead when present
    engine::Ref<engine::GameObject> rewardObj;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Animator> actionImage;
    int wavSuccessId = -1, wavFailId = -1;
    short index = 0;
    short grade = -1;
    int nth = -1; // -1 not picked, order + 1 once played, 255 once its result shows
    bool selected = false;
    bool isImporting = false; // a restore: the picked animations jump to their end states

    void Init(const std::vector<EnumBonusSelectReward>& rewardType);
    void PlayStart();
    void ShowResult();
    void ShowFailResult();
    void ResetObject();
    void ResetSelect() { selected = false; }
    void SetSelected(int nthselect) { nth = nthselect + 1; }

    void PlayActionNormal(int n);
    void PlayActionGrade(int n);
    void PlayFailActionNormal(int n, bool sound);
    void PlayFailActionGrade(int n, bool sound);
    void SelectStopActionNormal();
    void SelectStopActionGrade();
    void PlaySuccessSound();
    void PlayFailSound();

    // The tap the click entry runs: refused unless taps are on and the object is idle.
    void Tap();

    // The label a reward is written to: the fixed label when there is one.
    [[nodiscard]] engine::Text* RewardLabel() const;

protected:
    // The hub's side of a tap: whether picks are taken now, and the hand-over of the tapped position.
    [[nodiscard]] virtual bool PicksOpen() const = 0;
    virtual void TakePick(int position) = 0;
};

class ActionObject : public engine::Component {
public:
    using Act = std::function<void()>;

    Act Action;
    engine::Ref<engine::Animator> anim;
    int bonusWavId = -1;
    int actionLevel = 0;
    int currentActionLevel = 0;
    bool lastAction = false; // answers only the final step
    int grade = -1;
    bool isImporting = false;

    void Init() {}
    // Back to the first look ("reset" when the animator has it); each engine may add to it.
    virtual void ResetObject();
    // Seconds the reaction takes: the length of the state the animator is going to on layer 0 (the
    // current one outside a transition), 0 without an animator.
    [[nodiscard]] virtual float WaitTime() const;
    void PlayAction();
    void PlayLastAction();
    void PlaySound();
    void OnActionEnd();

protected:
    void Awake() override;
    void OnEnable() override;
};

// The fields and animation-event methods of every engine's reacting object in a scene.
template <class C>
void ActionObjectFields(engine::ComponentBuilder<C>& b) {
    b.Field("bonusWavId", &C::bonusWavId)
        .Field("actionLevel", &C::actionLevel)
        .Field("lastAction", &C::lastAction)
        .Method("PlaySound", &C::PlaySound)
        .Method("OnActionEnd", &C::OnActionEnd);
}

// The dice or wheel of a level; what it shows is animation of the stage scene.
class RollObject : public engine::Component {
public:
    using Act = std::function<void()>;
    Act Action;
    void Init() {}
};

} // namespace Tarvo::StageKernel::PickBonus
