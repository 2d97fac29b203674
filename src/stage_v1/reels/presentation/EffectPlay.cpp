#include "stage_v1/reels/presentation/EffectPlay.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"

template class Tarvo::StageKernel::EffectPlay<Tarvo::StageScene::Play::EffectPlayEngine>;

namespace Tarvo::StageScene::Play {

engine::Routine EffectPlay::BlinkImage(engine::Ref<engine::Image> image) {
    constexpr float kPhase = 0.75f, kHold = 1.5f;
    if (engine::Image* i = image.get()) i->SetColor(engine::Color::white());
    auto apply = [&image](float a) {
        engine::Image* i = image.get();
        if (i) i->SetAlpha(a);
        return i != nullptr;
    };
    for (;;) {
        float t = 0;
        while (t < kPhase) {
            t += engine::Time::fixedDeltaTime();
            if (!apply(1 - t / kPhase)) co_return;
            co_await engine::NextFrame{};
        }
        t = 0;
        while (t < kPhase) {
            t += engine::Time::fixedDeltaTime();
            if (!apply(t / kPhase)) co_return;
            co_await engine::NextFrame{};
        }
        t = 0;
        while (t < kHold) {
            t += engine::Time::fixedDeltaTime();
            if (!apply(1)) co_return;
            co_await engine::NextFrame{};
        }
    }
}

void RegisterEffectPlay(engine::ComponentRegistry& r) {
    r.Register<EffectPlay>("v1:EffectPlay", [](engine::ComponentBuilder<EffectPlay>& b) {
        using E = EffectPlay;
        b.Field("symbolhighlighttype", &E::symbolhighlighttype)
            .Field("hitActionType", &E::hitActionType)
            .Field("hitActionTime", &E::hitActionTime)
            .Field("hitAnimation", &E::hitAnimation)
            .Field("hitFastAnimation", &E::hitFastAnimation)
            .Field("fastSpeed", &E::fastSpeed)
            .Field("lineControl", &E::lineControl);
    });
}

} // namespace Tarvo::StageScene::Play
