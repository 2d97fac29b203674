#pragma once
// The animated form of one symbol as both engines' reels hold it: a pooled copy placed over a landed row
// with the symbol's forms (active, front, free-spin, landing, change, money) and their animators, the
// locks, the panel highlight that lifts it onto its row's back panel, and the end of a nudge and the
// expansion. Each engine's SlotAction derives from it and adds how its forms play, stop and take
// materials, orders and money values.

#include <optional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"
#include "engine/ui/TextMesh.h"
#include "stage_kernel/reels/cell/EnumSymbolActionType.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

class SlotAction : public engine::Component {
public:
    SlotAction();

    int symbolId = 0;
    bool moneySymbol = false;
    engine::Ref<engine::SpriteRenderer> normal;
    engine::Ref<engine::TextMesh> activeMoneyText;
    engine::Ref<engine::GameObject> active, activeFS, stopActive, frontActive;
    engine::Ref<engine::SpriteRenderer> normalFS;
    engine::Ref<engine::Animator> activeAni, activeFSAni, changeAni, stopActiveAni, frontActiveAni, moneyAni;
    engine::Ref<engine::GameObject> collect;
    engine::Ref<engine::GameObject> currentActive;
    engine::Ref<engine::Animator> currentAni;
    // Every renderer under each state, gathered when the copy is made (skinned meshes are renderers too).
    std::vector<engine::Ref<engine::Renderer>> activeSprites, activeFSSprites, stopActiveSprites, changeSprites;
    // Beside each renderer list, at the same index, the skinned sprite mesh of a renderer that is one (null
    // at the other indices); a form without a skinned renderer has no such list.
    using SpriteMeshList = std::vector<engine::Ref<engine::SpriteSkin>>;
    std::optional<SpriteMeshList> activeSpriteMesh, activeFSSpriteMesh, stopActiveSpriteMesh, changeSpriteMesh;
    engine::Ref<engine::Transform> parent, panelParent;
    engine::Vector3 origPosition{};
    bool actionInLock = true;
    bool isLocked = false, isExpand = false, isNudged = false, isPlaying = false;
    float movedistance = 0;
    int lockHash = 0;

    // The idle, hidden state.
    void Reset();
    // Shows or ends a form; returns the still image when the symbol has no win animation, for the caller
    // to animate. A second start while one plays changes nothing.
    engine::SpriteRenderer* ActionPlay(EnumSymbolActionType type, bool on);
    // Adds rootorder to the sorting order of every renderer listed.
    static void ChangeOrder(const std::vector<engine::Ref<engine::Renderer>>& source, int rootorder);
    // Adds rootorder to a form's sorting orders: a plain renderer's own, and a skinned one's through its
    // mesh at the same index of `animasource` (when there is one).
    static void ChangeOrder(const std::vector<engine::Ref<engine::Renderer>>& source,
                            const std::optional<SpriteMeshList>& animasource, int rootorder);
    // Gives a form its materials: a plain renderer takes them as its shared materials, a skinned one's
    // mesh (at the same index of `meshes`) as its own materials.
    static void SetFormMaterials(const std::vector<engine::Ref<engine::Renderer>>& source,
                                 const std::optional<SpriteMeshList>& meshes,
                                 const std::vector<engine::Material>& material);
    // The parallel list of a form's renderers: the mesh on each skinned renderer's object, or nothing when
    // the form has no skinned renderer.
    [[nodiscard]] static std::optional<SpriteMeshList>
    SpriteMeshesOf(const std::vector<engine::Ref<engine::Renderer>>& renderers);
    // Makes the four parallel lists again from the renderer lists.
    void GatherSpriteMeshes();
    // Takes obj as the copy's form `type`: its renderers, and its animator held off until the form plays.
    void SetAction(engine::GameObject* obj, EnumSymbolActionType type);
    // Returns the form to idle, as the engine's forms stop.
    virtual void ActionStop() = 0;
    void HideLockSymbol();
    void RestoreLockSymbol();
    void PanelHighlight(bool on);
    void NudgingStop();
    engine::Routine Expansion(float distance);
    void Unlock() { isLocked = false; }

protected:
    // Every renderer under root, shown or not, in place of what out held.
    static void GatherRenderers(engine::GameObject* root, std::vector<engine::Ref<engine::Renderer>>& out);
    // Lists the renderers of a form when the copy takes it; an engine may keep more of each.
    virtual void GatherForm(EnumSymbolActionType form, engine::GameObject* root,
                            std::vector<engine::Ref<engine::Renderer>>& out) {
        (void)form;
        GatherRenderers(root, out);
    }
    // The renderer lists of the four forms the scene gave the copy, with their skinned meshes.
    void GatherForms();
    // Ends the current form and shows the still image again; a copy that nothing holds (no lock, nudge or
    // coin value) is hidden whole. False when a lock keeps its form playing instead.
    bool StopCurrentForm();

    // Where the engines differ: after the win form starts, after the idle state is restored, and
    // whether the landing form becomes the current form.
    virtual void OnActivePlay() {}
    virtual void OnReset() {}
    [[nodiscard]] virtual bool RemembersStopForm() const { return true; }

private:
    bool hasPanelParent_ = false;
};

// The scene fields of a copy's forms and their animators, as both engines' registrations list them.
template <class A>
void SlotActionFormFields(engine::ComponentBuilder<A>& b) {
    b.Field("activeMoneyText", &A::activeMoneyText)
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
        .Field("moneyAni", &A::moneyAni);
}

} // namespace Tarvo::StageKernel
