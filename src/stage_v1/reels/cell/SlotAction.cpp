#include "stage_v1/reels/cell/SlotAction.h"

#include <string>

#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/TextMesh.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

namespace {
using SS = EnumStageSceneState;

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

StageSceneData* SlotAction::Data() {
    if (!sData_) sData_ = StageSceneData::Instance();
    return sData_;
}

void SlotAction::Gather(engine::GameObject* root, std::vector<engine::Ref<engine::Renderer>>& out) {
    out.clear();
    if (!root) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) out.emplace_back(r);
}

void SlotAction::Awake() {
    Data();
    if (gathered_) return;
    gathered_ = true;
    Gather(active.get(), activeSprites);
    Gather(activeFS.get(), activeFSSprites);
    Gather(stopActive.get(), stopActiveSprites);
    Gather(changeAni ? changeAni->gameObject() : nullptr, changeSprites);
}

void SlotAction::Reset() {
    if (engine::SpriteRenderer* img = normal.get()) {
        img->SetColor(engine::Color::white());
        img->gameObject()->SetActive(false);
    }
    if (active) {
        Show(active, false);
        Enable(activeAni, false);
    }
    if (stopActive) {
        Show(stopActive, false);
        Enable(stopActiveAni, false);
    }
    if (engine::Animator* c = changeAni.get()) {
        c->gameObject()->SetActive(false);
        c->SetEnabled(false);
    }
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
    auto remember = [this](const engine::Ref<engine::GameObject>& form, const engine::Ref<engine::Animator>& ani) {
        currentActive = form;
        if (ani) {
            ani->SetEnabled(true);
            currentAni = ani;
        }
    };
    switch (type) {
    case T::Active:
        isPlaying = true;
        if (moneySymbol && moneyAni) moneyAni->gameObject()->SetActive(true);
        if (!active) {
            engine::SpriteRenderer* img = normal.get();
            if (img) {
                img->SetColor(engine::Color::white());
                img->gameObject()->SetActive(true);
            }
            return img;
        }
        Show(active, on);
        remember(active, activeAni);
        if (engine::Animator* a = activeAni.get(); a && isLocked && a->HasParameter(lockHash)) a->SetTrigger(lockHash);
        break;
    case T::ActiveFront:
        if (frontActive) {
            Show(frontActive, on);
            remember(frontActive, frontActiveAni);
        }
        return nullptr;
    case T::ActiveFreeSpin:
        if (activeFS) {
            Show(activeFS, on);
            remember(activeFS, activeFSAni);
        } else if (active) {
            Show(active, on);
            remember(active, activeAni);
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
        if (!on) {
            Show(stopActive, false);
            Enable(stopActiveAni, false);
            currentAni.Reset();
            return nullptr;
        }
        Show(stopActive, true);
        remember(stopActive, stopActiveAni);
        break;
    default: return nullptr;
    }
    if (engine::SpriteRenderer* img = normal.get()) img->SetColor(engine::Color::clear());
    return nullptr;
}

void SlotAction::ActionStop() {
    StageSceneData* sd = Data();
    // An expanded symbol stays on show between spins while the stage keeps its expansion.
    if (isExpand && sd && !HasFlag(sd->stageSceneState, SS::Es_Spin) && sd->expandSpin) return;
    if (isLocked && actionInLock) {
        if (currentAni) engine::Log::Warning("jumbo lock symbol " + std::to_string(symbolId));
    } else {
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
    }
    if (engine::Animator* m = moneyAni.get()) m->gameObject()->SetActive(false);
    isPlaying = false;
}

void SlotAction::ChangeOrder(const std::vector<engine::Ref<engine::Renderer>>& source, int rootorder) {
    for (const auto& r : source)
        if (engine::Renderer* p = r.get()) p->sortingOrder += rootorder;
}

void SlotAction::ActiveSymbol(int order) {
    Awake();
    for (const auto* group : {&activeSprites, &activeFSSprites, &stopActiveSprites, &changeSprites})
        ChangeOrder(*group, order);
    if (moneySymbol && moneyAni) moneyAni->gameObject()->SetActive(false);
}

void SlotAction::SetMaterial(const std::vector<engine::Material>& material) {
    Awake();
    if (engine::SpriteRenderer* img = normal.get()) img->SetSharedMaterials(material);
    if (engine::SpriteRenderer* img = normalFS.get()) img->SetSharedMaterials(material);
    for (const auto* group : {&activeSprites, &activeFSSprites, &stopActiveSprites, &changeSprites})
        for (const auto& r : *group)
            if (engine::Renderer* p = r.get()) p->SetSharedMaterials(material);
}

void SlotAction::SetMoney(std::int64_t amount) {
    if (engine::TextMesh* t = activeMoneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(amount, false));
}

engine::Routine SlotAction::Nudge(float distance) {
    engine::Ref<SlotAction> self = this;
    gameObject()->SetActive(true);
    ShowObjectOf(normal.get(), true);
    StageSceneData* sd = Data();
    const float speed = sd ? sd->nudgingTime : 1.0f;
    engine::Ref<engine::Transform> holder = transform()->parent();
    if (!holder) co_return;
    const engine::Vector3 start = holder->position();
    const float target = start.y - distance;
    float y = start.y;
    if (start.y > target) {
        while (y > target) {
            y -= speed * engine::Time::smoothDeltaTime();
            holder->SetPosition({start.x, y, start.z});
            co_await engine::NextFrame{};
            if (!self || !holder) co_return;
        }
    } else if (start.y < target) {
        while (y < target) {
            y += speed * engine::Time::smoothDeltaTime();
            holder->SetPosition({start.x, y, start.z});
            co_await engine::NextFrame{};
            if (!self || !holder) co_return;
        }
    }
    holder->SetPosition({start.x, target, start.z});
    self->isNudged = true;
    self->movedistance = distance;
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
        Gather(obj, activeSprites);
        take(activeAni);
        break;
    case T::ActiveFront:
        frontActive = obj;
        take(frontActiveAni);
        break;
    case T::ActiveFreeSpin:
        activeFS = obj;
        Gather(obj, activeFSSprites);
        take(activeFSAni);
        break;
    case T::StopActive:
        stopActive = obj;
        Gather(obj, stopActiveSprites);
        take(stopActiveAni);
        break;
    case T::Collect: collect = obj; break;
    default: break;
    }
}

void RegisterSlotAction(engine::ComponentRegistry& r) {
    r.Register<SlotAction>("v1:SlotAction", [](engine::ComponentBuilder<SlotAction>& b) {
        using A = SlotAction;
        b.Field("symbolId", &A::symbolId)
            .Field("moneySymbol", &A::moneySymbol)
            .Field("normal", &A::normal)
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
            .Field("collect", &A::collect)
            .Field("actionInLock", &A::actionInLock);
    });
}

} // namespace Tarvo::StageScene::Play
