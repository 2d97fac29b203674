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

void ShowObjectOf(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
} // namespace

StageSceneData* SlotAction::Data() {
    if (!sData_) sData_ = StageSceneData::Instance();
    return sData_;
}

void SlotAction::Awake() {
    Data();
    if (gathered_) return;
    gathered_ = true;
    GatherForms();
}

void SlotAction::ActionStop() {
    StageSceneData* sd = Data();
    // An expanded symbol stays on show between spins while the stage keeps its expansion.
    if (isExpand && sd && !HasFlag(sd->stageSceneState, SS::Es_Spin) && sd->expandSpin) return;
    if (!StopCurrentForm() && currentAni) engine::Log::Warning("jumbo lock symbol " + std::to_string(symbolId));
    if (engine::Animator* m = moneyAni.get()) m->gameObject()->SetActive(false);
    isPlaying = false;
}

void SlotAction::ActiveSymbol(int order) {
    Awake();
    ChangeOrder(activeSprites, activeSpriteMesh, order);
    ChangeOrder(activeFSSprites, activeFSSpriteMesh, order);
    ChangeOrder(stopActiveSprites, stopActiveSpriteMesh, order);
    ChangeOrder(changeSprites, changeSpriteMesh, order);
    if (moneySymbol && moneyAni) moneyAni->gameObject()->SetActive(false);
}

void SlotAction::SetMaterial(const std::vector<engine::Material>& material) {
    Awake();
    if (engine::SpriteRenderer* img = normal.get()) img->SetSharedMaterials(material);
    if (engine::SpriteRenderer* img = normalFS.get()) img->SetSharedMaterials(material);
    SetFormMaterials(activeSprites, activeSpriteMesh, material);
    SetFormMaterials(activeFSSprites, activeFSSpriteMesh, material);
    SetFormMaterials(stopActiveSprites, stopActiveSpriteMesh, material);
    SetFormMaterials(changeSprites, changeSpriteMesh, material);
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

void RegisterSlotAction(engine::ComponentRegistry& r) {
    r.Register<SlotAction>("v1:SlotAction", [](engine::ComponentBuilder<SlotAction>& b) {
        using A = SlotAction;
        b.Field("symbolId", &A::symbolId).Field("moneySymbol", &A::moneySymbol).Field("normal", &A::normal);
        StageKernel::SlotActionFormFields(b);
        b.Field("collect", &A::collect).Field("actionInLock", &A::actionInLock);
    });
}

} // namespace Tarvo::StageScene::Play
