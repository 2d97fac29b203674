/*
 * Ties the shared callback queue and the saving of preferences to the engine's frame and quit
 * hooks.
 */
#include "platform/services/MainThreadPump.h"

#include "platform/storage/Preferences.h"

namespace platform {

MainThreadPump::MainThreadPump(engine::Engine& engine) : engine_(engine), queue_(&MainThreadQueue::Shared()) {
    hook_ = engine_.AddFrameHook(engine::FramePhase::Input, [this](float, float) { queue_->Pump(); });
    engine_.AddQuitHook([] { (void)Preferences::Current().Save(); });
}

MainThreadPump::~MainThreadPump() {
    // The frame hook captures this, so it has to go before the pump does; an engine that is no
    // longer current is not touched.
    if (engine::Engine::Current() == &engine_) engine_.RemoveFrameHook(hook_);
}

} // namespace platform
