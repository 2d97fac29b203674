/*
 * Turns a call on the scene component into an Ev_StartBonus event and binds that method by name in
 * the component registry.
 */
#include "core/scene/BonusTest.h"

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"

namespace Tarvo::Lib {

void BonusTest::PlayBonus() { EventBag::Trigger(EnumEvent::Ev_StartBonus); }

void RegisterBonusTest(engine::ComponentRegistry& r) {
    r.Register<BonusTest>("BonusTest",
                          [](engine::ComponentBuilder<BonusTest>& b) { b.Method("PlayBonus", &BonusTest::PlayBonus); });
}

} // namespace Tarvo::Lib
