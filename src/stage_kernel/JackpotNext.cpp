/*
 * Hands out the JackpotNext held in the current engine's system slot, or one static instance while
 * no engine is current.
 */
#include "stage_kernel/JackpotNext.h"

#include "engine/object/Engine.h"

namespace Tarvo::StageKernel {

namespace {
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
