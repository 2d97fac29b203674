#include "stage_v2/reels/ReelComponents.h"

#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_v2/reels/anticipation/EffectReel_2Hit.h"
#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"
#include "stage_v2/reels/anticipation/EffectReel_Std.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/group/ReelGroup_lastReel.h"
#include "stage_v2/reels/highlight/Effect.h"
#include "stage_v2/reels/records/StripData.h"
#include "stage_v2/reels/records/Train.h"
#include "stage_v2/reels/reel/Reel.h"
#include "stage_v2/reels/reel/Reel_OneSlot.h"

template <>
struct engine::RecordFields<Tarvo::StageScene_v2::Play::CircularArray> {
    static void Fields(FieldTable<Tarvo::StageScene_v2::Play::CircularArray>& f) {
        f.Field("slots", &Tarvo::StageScene_v2::Play::CircularArray::slots);
    }
};

namespace Tarvo::StageScene_v2::Play {

void RegisterReelComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Slot>("Slot", [](engine::ComponentBuilder<Slot>& b) {
        b.Field("id", &Slot::id).Field("symbolId", &Slot::symbolId).Field("normal", &Slot::normal);
    });
    r.Register<SlotAction>("SlotAction", [](engine::ComponentBuilder<SlotAction>& b) {
        using A = SlotAction;
        b.Field("symbolId", &A::symbolId)
            .Field("moneySymbol", &A::moneySymbol)
            .Field("normal", &A::normal)
            .Field("normalMoneyText", &A::normalMoneyText)
            .Field("activeMoneyText", &A::activeMoneyText)
            .Field("active", &A::active)
            .Field("activeFS", &A::activeFS)
            .Field("stopActive", &A::stopActive)
            .Field("frontActive", &A::frontActive)
            .Field("normalFS", &A::normalFS)
            .Field("activeAni", &A::activeAni)
            .Field("activeFSAni", &A::activeFSAni)
            .Field("changeAni", &A::changeAni)
            .Field("stopActiveAni", &A::stopActiveAni)
            .Field("frontActiveAni", &A::frontActiveAni)
            .Field("moneyAni", &A::moneyAni)
            .Field("noMask", &A::noMask)
            .Field("actionInLock", &A::actionInLock)
            .Field("lockAni", &A::lockAni);
    });
    r.Register<Effect>("Effect", [](engine::ComponentBuilder<Effect>& b) {
        b.Field("type", &Effect::type)
            .Field("particle1", &Effect::particle1)
            .Field("particle2", &Effect::particle2)
            .Field("backPanel", &Effect::backPanel)
            .Field("thisAnimation", &Effect::thisAnimation);
    });
    r.Register<EffectReel>("EffectReel", [](engine::ComponentBuilder<EffectReel>& b) {
        b.Field("type", &EffectReel::type)
            .Field("bonusReelType", &EffectReel::bonusReelType)
            .Field("bonusAppearReal", &EffectReel::bonusAppearReal)
            .Field("bonusHighlights", &EffectReel::bonusHighlights)
            .Field("scatterReelType", &EffectReel::scatterReelType)
            .Field("scatterAppearReal", &EffectReel::scatterAppearReal)
            .Field("scatterHighlights", &EffectReel::scatterHighlights);
    });
    r.Register<EffectReel_Std>("EffectReel_Std", {}, "EffectReel");
    r.Register<EffectReel_2Hit>("EffectReel_2Hit", {}, "EffectReel");
    r.Register<EffectReel_LockReel>("EffectReel_LockReel", {}, "EffectReel");
    r.Register<Reel>("Reel", [](engine::ComponentBuilder<Reel>& b) {
        b.Field("circularArray", &Reel::circularArray)
            .Field("effectReel", &Reel::effectReel)
            .Field("parent", &Reel::parent)
            .Field("highlights", &Reel::highlights)
            .Field("activeSlotParent", &Reel::activeSlotParent)
            .Field("mask", &Reel::mask)
            .Field("noMaskSlotActions", &Reel::noMaskSlotActions)
            .Field("initView", &Reel::initView)
            .Field("reelId", &Reel::reelId)
            .Field("slotWidth", &Reel::slotWidth)
            .Field("slotHeight", &Reel::slotHeight)
            .Field("highlightType", &Reel::highlightType)
            .Field("initSpeed", &Reel::initSpeed)
            .Field("fastAutoSpeed", &Reel::fastAutoSpeed)
            .Field("rebound", &Reel::rebound)
            .Field("reboundSpeed", &Reel::reboundSpeed);
    });
    r.Register<Reel_OneSlot>(
        "Reel_OneSlot", [](engine::ComponentBuilder<Reel_OneSlot>& b) { b.Field("isExtra", &Reel_OneSlot::isExtra); },
        "Reel");
    r.Register<Train>("Train", [](engine::ComponentBuilder<Train>& b) {
        b.Field("trainID", &Train::trainID)
            .Field("mainBody", &Train::mainBody)
            .Field("trainMoneyText", &Train::trainMoneyText);
    });
    r.Register<ReelGroup_Std>("ReelGroup_Std", [](engine::ComponentBuilder<ReelGroup_Std>& b) {
        using G = ReelGroup_Std;
        b.Field("type", &G::type)
            .Field("reelArray", &G::reelArray)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
    r.Register<ReelGroup_lastReel>("ReelGroup_lastReel", [](engine::ComponentBuilder<ReelGroup_lastReel>& b) {
        using G = ReelGroup_lastReel;
        b.Field("reelArray", &G::reelArray)
            .Field("NSLastReel", &G::NSLastReel)
            .Field("FSLastReel", &G::FSLastReel)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
}

} // namespace Tarvo::StageScene_v2::Play
