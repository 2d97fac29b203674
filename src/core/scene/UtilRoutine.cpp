#include "core/scene/UtilRoutine.h"

#include "core/base/UtilEnum.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"

#include "engine/object/GameObject.h"

#include <cmath>
#include <string>

namespace Tarvo::Lib {

namespace {

// The flag belongs to the running engine, so a new engine (a test, a relaunch) starts with it clear.
struct PopupWaitState : engine::EngineSystem {
    bool playonce = false;
};

bool& PlayOnce() { return engine::Engine::Get().System<PopupWaitState>().playonce; }

// The hold of one half second. It is let go when the wait ends and also when the routine dies mid-wait
// (stopped, or its object destroyed), which destroys its frame: a hold left set would keep every later
// waiter from extending the watchdog. Routines go before the engine's systems, so the state outlives it.
class Hold {
public:
    Hold() : state_(&engine::Engine::Get().System<PopupWaitState>()) { state_->playonce = true; }
    ~Hold() { state_->playonce = false; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    PopupWaitState* state_;
};

bool PopupOpen() {
    GlobalData* gd = GlobalData::Instance();
    return gd && UtilEnum::HasState(gd->topState, EnumTopState::Es_Popup);
}

} // namespace

bool UtilRoutine::playonce() {
    engine::Engine* e = engine::Engine::Current();
    return e && e->System<PopupWaitState>().playonce;
}

engine::Routine UtilRoutine::WaitPopup() {
    while (PopupOpen()) {
        if (PlayOnce()) {
            co_await waithalf; // another wait holds this half second
            continue;
        }
        const Hold hold;
        if (GlobalData* gd = GlobalData::Instance()) gd->ActionExtendAll(0.5f);
        co_await waithalf;
    }
}

engine::Routine UtilRoutine::PlayAni(engine::Ref<engine::Animator> ani, float time) {
    if (!ani) co_return;
    ani->gameObject()->SetActive(true);
    if (time == 0) {
        co_await engine::NextFrame{};
        if (!ani) co_return;
        time = ani->GetCurrentAnimatorStateInfo(0).length;
    }
    co_await engine::WaitForSeconds(time);
    if (ani) ani->gameObject()->SetActive(false);
}

engine::Routine UtilRoutine::ChangeText(engine::Ref<engine::Text> text, int start, int end, int rate) {
    float t = 0;
    for (;;) {
        if (!text) co_return;
        if (t >= 1) {
            text->SetText(std::to_string(end));
            co_return;
        }
        t += engine::Time::smoothDeltaTime() * static_cast<float>(rate);
        const float shown = static_cast<float>(start) + static_cast<float>(end - start) * std::fmin(t, 1.0f);
        text->SetText(std::to_string(static_cast<long long>(std::trunc(shown))));
        co_await engine::NextFrame{};
    }
}

} // namespace Tarvo::Lib
