#include "stage_kernel/reels/cell/SlotAction.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void ShowObjectOf(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Enable(const engine::Ref<engine::Animator>& a, bool on) {
    if (engine::Animator* p = a.get()) p->SetEnabled(on);
}
} // namespace

SlotAction::SlotAction() : lockHash(engine::Animator::StringToHash("lockAction")) {}

void SlotAction::Reset() {
    if (engine::SpriteRenderer* img = normal.get()) {
        img->SetColor(engine::Color::white());
        img->gameObject()->SetActive(false);
    }
    Show(active, false);
    Enable(activeAni, false);
    Show(stopActive, false);
    Enable(stopActiveAni, false);
    if (engine::Animator* c = changeAni.get()) {
        c->gameObject()->SetActive(false);
        c->SetEnabled(false);
    }
    OnReset();
    isPlaying = false;
}

engine::SpriteRenderer* SlotAction::ActionPlay(EnumSymbolActionType type, bool on) {
    using T = EnumSymbolActionType;
    if (on) {
        if (isPlaying) return nullptr;
        gameObject()->SetActive(true);
    } else {
        isPlaying = false;
    }
    switch (type) {
    case T::Active: {
        isPlaying = true;
        if (moneySymbol && moneyAni) moneyAni->gameObject()->SetActive(true);
        OnActivePlay();
        if (!active) {
            engine::SpriteRenderer* img = normal.get();
            if (img) {
                img->SetColor(engine::Color::white());
                img->gameObject()->SetActive(true);
            }
            return img;
        }
        Show(active, on);
        Enable(activeAni, true);
        currentAni = activeAni;
        if (engine::Animator* a = activeAni.get(); a && isLocked && a->HasParameter(lockHash)) a->SetTrigger(lockHash);
        currentActive = active;
        break;
    }
    case T::ActiveFront:
        if (frontActive) {
            Show(frontActive, on);
            Enable(frontActiveAni, true);
            currentAni = frontActiveAni;
            currentActive = frontActive;
        }
        return nullptr;
    case T::ActiveFreeSpin:
        if (activeFS) {
            Show(activeFS, on);
            Enable(activeFSAni, true);
            currentAni = activeFSAni;
            currentActive = activeFS;
        } else if (active) {
            Show(active, on);
            Enable(activeAni, true);
            currentAni = activeAni;
            currentActive = active;
        } else {
            return nullptr;
        }
        break;
    case T::Change: {
        engine::Animator* c = changeAni.get();
        if (!c) return nullptr;
        if (on) {
            c->gameObject()->SetActive(true);
            c->SetEnabled(true);
            currentAni = changeAni;
        } else {
            c->gameObject()->SetActive(false);
            c->SetEnabled(false);
            currentAni.Reset();
            ShowObjectOf(normal.get(), false);
        }
        break;
    }
    case T::StopActive:
        if (!stopActive) return nullptr;
        if (on) {
            Show(stopActive, true);
            Enable(stopActiveAni, true);
            currentAni = stopActiveAni;
            if (RemembersStopForm()) currentActive = stopActive;
        } else {
            Show(stopActive, false);
            Enable(stopActiveAni, false);
            currentAni.Reset();
            return nullptr;
        }
        break;
    default: return nullptr;
    }
    if (engine::SpriteRenderer* img = normal.get()) img->SetColor(engine::Color::clear());
    return nullptr;
}

void SlotAction::ChangeOrder(const std::vector<engine::Ref<engine::Renderer>>& source, int rootorder) {
    for (const auto& r : source)
        if (engine::Renderer* p = r.get()) p->sortingOrder += rootorder;
}

namespace {

// The skinned sprite mesh at index i of a parallel list, or null.
engine::SpriteSkin* MeshAt(const std::optional<SlotAction::SpriteMeshList>& meshes, std::size_t i) {
    return meshes && i < meshes->size() ? (*meshes)[i].get() : nullptr;
}

bool IsSkinned(const engine::Renderer* r) { return dynamic_cast<const engine::SpriteSkin*>(r) != nullptr; }

} // namespace

void SlotAction::ChangeOrder(const std::vector<engine::Ref<engine::Renderer>>& source,
                             const std::optional<SpriteMeshList>& animasource, int rootorder) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        engine::Renderer* r = source[i].get();
        if (!r) continue;
        if (!IsSkinned(r)) r->sortingOrder += rootorder;
        else if (engine::SpriteSkin* mesh = MeshAt(animasource, i)) mesh->sortingOrder += rootorder;
    }
}

void SlotAction::SetFormMaterials(const std::vector<engine::Ref<engine::Renderer>>& source,
                                  const std::optional<SpriteMeshList>& meshes,
                                  const std::vector<engine::Material>& material) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        engine::Renderer* r = source[i].get();
        if (!r) continue;
        if (!IsSkinned(r)) r->SetSharedMaterials(material);
        else if (engine::SpriteSkin* mesh = MeshAt(meshes, i)) mesh->SetSharedMaterials(material);
    }
}

std::optional<SlotAction::SpriteMeshList>
SlotAction::SpriteMeshesOf(const std::vector<engine::Ref<engine::Renderer>>& renderers) {
    std::optional<SpriteMeshList> meshes;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const engine::Renderer* r = renderers[i].get();
        if (!r || !IsSkinned(r)) continue;
        if (!meshes) meshes.emplace(renderers.size());
        (*meshes)[i] = r->gameObject()->GetComponent<engine::SpriteSkin>();
    }
    return meshes;
}

void SlotAction::GatherSpriteMeshes() {
    activeSpriteMesh = SpriteMeshesOf(activeSprites);
    activeFSSpriteMesh = SpriteMeshesOf(activeFSSprites);
    stopActiveSpriteMesh = SpriteMeshesOf(stopActiveSprites);
    changeSpriteMesh = SpriteMeshesOf(changeSprites);
}

void SlotAction::GatherRenderers(engine::GameObject* root, std::vector<engine::Ref<engine::Renderer>>& out) {
    out.clear();
    if (!root) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) out.emplace_back(r);
}

void SlotAction::GatherForms() {
    using T = EnumSymbolActionType;
    GatherForm(T::Active, active.get(), activeSprites);
    GatherForm(T::ActiveFreeSpin, activeFS.get(), activeFSSprites);
    GatherForm(T::StopActive, stopActive.get(), stopActiveSprites);
    GatherForm(T::Change, changeAni ? changeAni->gameObject() : nullptr, changeSprites);
    GatherSpriteMeshes();
}

void SlotAction::SetAction(engine::GameObject* obj, EnumSymbolActionType type) {
    using T = EnumSymbolActionType;
    engine::Animator* ani = obj ? obj->GetComponent<engine::Animator>() : nullptr;
    auto take = [ani](engine::Ref<engine::Animator>& field) {
        field = ani;
        if (ani) ani->SetEnabled(false);
    };
    switch (type) {
    case T::Active:
        active = obj;
        GatherForm(type, obj, activeSprites);
        take(activeAni);
        break;
    case T::ActiveFront:
        frontActive = obj;
        take(frontActiveAni);
        break;
    case T::ActiveFreeSpin:
        activeFS = obj;
        GatherForm(type, obj, activeFSSprites);
        take(activeFSAni);
        break;
    case T::StopActive:
        stopActive = obj;
        GatherForm(type, obj, stopActiveSprites);
        take(stopActiveAni);
        break;
    case T::Collect: collect = obj; break;
    default: break;
    }
    GatherSpriteMeshes();
}

bool SlotAction::StopCurrentForm() {
    if (isLocked && actionInLock) return false;
    const bool plain = !isLocked && !isNudged && !moneySymbol;
    if (plain) gameObject()->SetActive(false);
    Show(currentActive, false);
    currentActive.Reset();
    Enable(currentAni, false);
    currentAni.Reset();
    if (engine::SpriteRenderer* img = normal.get()) {
        img->SetColor(engine::Color::white());
        img->gameObject()->SetActive(!plain);
    }
    return true;
}

void SlotAction::HideLockSymbol() {
    if (isLocked) gameObject()->SetActive(false);
}

void SlotAction::RestoreLockSymbol() {
    if (isLocked) gameObject()->SetActive(true);
}

void SlotAction::PanelHighlight(bool on) {
    engine::Transform* t = transform();
    if (on) {
        parent = t->parent();
        hasPanelParent_ = true;
        origPosition = t->localPosition();
        if (engine::Transform* p = panelParent.get()) t->SetParent(p, true);
        t->SetLocalScale({1, 1, 1});
    } else if (hasPanelParent_) {
        t->SetParent(parent.get(), true);
        parent.Reset();
        hasPanelParent_ = false;
        t->SetLocalPosition(origPosition);
    }
    if (active) {
        if (engine::SpriteRenderer* img = normal.get()) img->SetEnabled(!on);
        Show(active, on);
    }
    if (frontActive) Show(frontActive, on);
}

void SlotAction::NudgingStop() {
    if (!isNudged) return;
    isNudged = false;
    ActionStop();
    engine::Transform* holder = transform()->parent();
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->SetLocalPosition({0, 0, 0});
    engine::Vector3 p = holder->localPosition();
    p.y += movedistance;
    holder->SetLocalPosition(p);
    movedistance = 0;
}

engine::Routine SlotAction::Expansion(float distance) {
    (void)distance;
    gameObject()->SetActive(true);
    ShowObjectOf(normal.get(), false);
    Show(active, true);
    Enable(activeAni, true);
    co_await engine::NextFrame{};
}

} // namespace Tarvo::StageKernel
