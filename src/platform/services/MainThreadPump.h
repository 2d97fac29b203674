#pragma once
// Pumps the services' main-thread queue once a frame, at the engine's input phase, so sign-in, store and
// analytics callbacks reach the game on the main thread before the frame's updates; and saves the
// preferences when the app quits, after every component has written its part. One per engine.

#include "platform/services/MainThreadQueue.h"

#include "engine/object/Engine.h"

namespace platform {

class MainThreadPump : public engine::EngineSystem {
public:
    explicit MainThreadPump(engine::Engine& engine);
    ~MainThreadPump() override;

    // Makes the current engine pump the shared queue and save the preferences at quit (again: nothing
    // more happens).
    static void Install() { (void)engine::Engine::Get().System<MainThreadPump>(); }
    // Pumps this queue instead of the shared one (tests with a private queue).
    void SetQueue(MainThreadQueue* queue) { queue_ = queue ? queue : &MainThreadQueue::Shared(); }

private:
    engine::Engine& engine_;
    MainThreadQueue* queue_;
    int hook_ = 0;
};

} // namespace platform
