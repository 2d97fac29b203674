#include "stage_v1/reels/presentation/Display.h"

#include <cmath>

#include "core/errors/ErrorReport.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFields.h"
#include "engine/tween/Tweens.h"
#include "stage_v1/reels/presentation/EffectPlay.h"
#include "stage_v1/reels/presentation/LineControl.h"

namespace Tarvo::StageScene::Play {

// ----- Collect gauge -----

void Gauge::SetCapacity(int capacity) {
    max = capacity;
    // A gauge without capacity shows an empty bar instead of dividing by zero.
    maxinv = max > 0 ? 1.0f / static_cast<float>(max) : 0.0f;
}

void Gauge::Init(const GaugeView& instanceData) {
    id = instanceData.id;
    const StageSceneData* sd = StageSceneData::Instance();
    const auto* list = sd ? &sd->jsonRule_Gauge.gaugeNS.gaugeList : nullptr;
    if (!list || id < 0 || static_cast<std::size_t>(id) >= list->size()) {
        Lib::ReportError("collect gauge: no gauge " + std::to_string(id) + " in the stage's gauge rule");
        return;
    }
    item = (*list)[static_cast<std::size_t>(id)];
    SetCapacity(item.max);
}

void Gauge::Init(int index, int symbolid) {
    item = GaugeItem{};
    item.id = index;
    item.symbol = symbolid;
    item.max = 10 * index + 10;
    id = index;
    SetCapacity(item.max);
    // The flights tween from here on: the library set up with its defaults, writing only its errors.
    engine::Tweens::Manager().Init(engine::TweenLogBehaviour::ErrorsOnly);
}

void Gauge::Collect(engine::Transform* origin) { StartCoroutine(CollectCor(origin)); }

engine::Routine Gauge::CollectCor(engine::Ref<engine::Transform> origin) {
    engine::SpawnPool* pool = engine::PoolManager::Get(Lib::TextFormat::Format(kPoolFormat, item.symbol));
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* made = pool ? pool->Spawn(std::to_string(item.symbol), cam ? cam->gameObject() : nullptr)
                                    : nullptr;
    if (!made) {
        Lib::ReportError("collect gauge: no flying symbol " + std::to_string(item.symbol));
        co_return;
    }
    engine::Ref<engine::GameObject> fly = made;
    made->SetActive(true);
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const float d = gd ? gd->reel.gatherSymbolTi : 0.0f;
    engine::Transform* t = made->transform();
    const engine::Vector3 scale = t->localScale();
    if (engine::Transform* o = origin.get()) t->SetPosition(o->position());
    const engine::Vector3 from = t->position();
    const engine::Vector3 to = transform()->position();
    // A flight that climbs more than it crosses hops; otherwise it goes straight.
    if (std::fabs(to.y - from.y) > std::fabs(to.x - from.x)) engine::Tweens::Jump(t, to, 0.5f, 1, d);
    else engine::Tweens::Move(t, to, d);
    engine::TweenHandle shrink = engine::Tweens::Scale(t, 0.1f, d).Handle();
    co_await shrink;
    engine::GameObject* go = fly.get();
    if (!go) co_return;
    go->transform()->SetLocalScale(scale);
    if (engine::SpawnPool* p = engine::PoolManager::Get(Lib::TextFormat::Format(kPoolFormat, item.symbol)))
        p->Despawn(go);
}

void Gauge::ShowAmount() {
    if (engine::Text* t = amountText.get()) t->SetText(Lib::TextFormat::Format("{0} / {1}", current, max));
    if (engine::Image* bar = gaugeBar.get()) bar->SetFillAmount(maxinv * static_cast<float>(current));
}

engine::Routine Gauge::Increase(int amount) {
    if (amount <= 0) co_return; // nothing to count, and no step of infinite length
    engine::Ref<Gauge> self = this;
    const int target = current + amount;
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const float step = gd ? gd->reel.gatherTextTi * 0.001f / static_cast<float>(amount) : 0.0f;
    co_await engine::WaitForSeconds(gd ? gd->reel.gatherSymbolTi : 0.0f);
    while (self) {
        if (self->current >= target) co_return;
        ++self->current;
        self->ShowAmount();
        if (self->current >= self->max) {
            self->reset = true;
            co_return;
        }
        co_await engine::WaitForSeconds(step);
    }
}

void Gauge::ResetGauge() {
    reset = false;
    current = 0;
    ShowAmount();
}

// ----- Registration -----

void RegisterDisplay(engine::ComponentRegistry& r) {
    r.Register<Display>("v1:Display", [](engine::ComponentBuilder<Display>& b) {
        b.Field("nsObject", &Display::nsObject).Field("display", &Display::display);
    });
}

void RegisterTrain(engine::ComponentRegistry& r) {
    r.Register<Train>("v1:Train", [](engine::ComponentBuilder<Train>& b) {
        b.Field("trainID", &Train::trainID)
            .Field("mainBody", &Train::mainBody)
            .Field("trainMoneyText", &Train::trainMoneyText);
    });
}

void RegisterGauge(engine::ComponentRegistry& r) {
    r.Register<Gauge>("v1:Gauge", [](engine::ComponentBuilder<Gauge>& b) {
        b.Field("id", &Gauge::id).Field("gaugeBar", &Gauge::gaugeBar).Field("amountText", &Gauge::amountText);
    });
}

} // namespace Tarvo::StageScene::Play
