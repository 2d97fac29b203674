#include "stage_kernel/cycle/jackpot/JackpotNext.h"

#include "engine/object/Engine.h"

namespace Tarvo::StageKernel {

namespace {
// Kept on the engine, so a new engine (a test, a relaunch) starts with no forced jackpot pending.
struct JackpotNextSlot : engine::EngineSystem {
    JackpotNext next;
};
} // namespace

JackpotNext& JackpotNext::Shared() {
    if (engine::Engine* e = engine::Engine::Current()) return e->System<JackpotNextSlot>().next;
    static JackpotNext noEngine;
    return noEngine;
}

} // namespace Tarvo::StageKernel
