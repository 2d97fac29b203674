/*
 * Fills the global component registry with the core components, each under the name by which scene
 * descriptions refer to it, and binds the fields and methods they may use.
 */
#include "core/scene/CoreComponents.h"

#include "core/scene/BonusTest.h"
#include "core/scene/CompSetterBase.h"
#include "core/events/EventBag.h"
#include "core/events/EventBag_pre.h"
#include "core/scene/External_Serialize.h"
#include "core/text/TextModule.h"

#include "engine/object/ComponentRegistry.h"

namespace Tarvo::Lib {

void RegisterCoreComponents() {
    // The reference matters: plain auto would ask for a copy, and entries added to that would not
    // reach the shared registry.
    auto& r = engine::ComponentRegistry::Global();
    // Registered by name alone, with no field or method bound here.
    r.Register<EventBag>("EventBag");
    r.Register<EventBag_pre>("EventBag_pre");
    RegisterCompSetters();
    r.Register<BonusTest>("BonusTest", [](engine::ComponentBuilder<BonusTest>& b) { b.Method("PlayBonus", &BonusTest::PlayBonus); });
    r.Register<External_Serialize>("External_Serialize", [](engine::ComponentBuilder<External_Serialize>& b) {
        // The quoted names are the keys, so changing one cuts off descriptions that still use the
        // old key.
        b.Field("target", &External_Serialize::target)
            .Field("resource", &External_Serialize::resource)
            .Field("type", &External_Serialize::type);
    });
    // The text assets are the JSON texts themselves; unset ones fall back to the shipped tables.
    r.Register<TextModule>("TextModule", [](engine::ComponentBuilder<TextModule>& b) {
        b.Field("jsonText", &TextModule::jsonText)
            .Field("stageCodes", &TextModule::stageCodes)
            .Field("stageNames", &TextModule::stageNames)
            .Field("missionText", &TextModule::missionText);
    });
}

} // namespace Tarvo::Lib
