/*
 * Pairs an animation's start and end events through the isplay flag. A start raises it and
 * launches a timed routine; an end or a disable lowers it. The routine reads the flag after its
 * wait, and if it is still up, reports to the log and to GlobalData.
 */
#include "shared_ui/widgets/AnimCheck.h"

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void AnimCheck::StartAni(std::string name) {
    // Logged before the move below, which leaves name in an unspecified state.
    engine::Log::Warning(gameObject()->name() + " " + name + " start");
    statename = std::move(name);
    isplay = true;
    StartCoroutine(Check());
}

void AnimCheck::EndAni(std::string name) {
    engine::Log::Warning(gameObject()->name() + " " + name + " end");
    statename.clear();
    isplay = false;
}

void AnimCheck::OnDisable() {
    // Switched off mid-animation: nothing to report.
    if (!isplay) return;
    statename.clear();
    isplay = false;
}

engine::Routine AnimCheck::Check() {
    co_await engine::NextFrame{};
    const engine::Animator* a = anim.get();
    // A state of 1.2 s gives a wait of 1.7 s; with no animator the wait is 0.5 s.
    const float wait = (a ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f) + 0.5f;
    engine::Log::Info("wait time " + TextFormat::Format("{0}", wait));
    co_await engine::WaitForSeconds(wait);
    if (!isplay) co_return;
    // Built before statename is cleared, since the report carries that name.
    const std::string text = gameObject()->name() + " anim " + statename + " not finish";
    engine::Log::Warning(text);
    GlobalData::SendError(text);
    statename.clear();
    isplay = false;
}

void RegisterAnimCheck(engine::ComponentRegistry& registry) {
    registry.Register<AnimCheck>("AnimCheck", [](engine::ComponentBuilder<AnimCheck>& b) {
        b.Field("statename", &AnimCheck::statename);
        b.Method("StartAni", &AnimCheck::StartAni).Method("EndAni", &AnimCheck::EndAni);
    });
}

} // namespace Tarvo::Lib
