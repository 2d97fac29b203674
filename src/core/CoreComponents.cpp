#include "core/CoreComponents.h"

#include "core/EventBag.h"
#include "core/TextModule.h"

#include "engine/ComponentRegistry.h"

namespace Tarvo::Lib {

void RegisterCoreComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<EventBag>("EventBag");
    // The text assets are the JSON texts themselves; unset ones fall back to the shipped tables.
    r.Register<TextModule>("TextModule", [](engine::ComponentBuilder<TextModule>& b) {
        b.Field("jsonText", &TextModule::jsonText)
            .Field("stageCodes", &TextModule::stageCodes)
            .Field("stageNames", &TextModule::stageNames)
            .Field("missionText", &TextModule::missionText);
    });
}

} // namespace Tarvo::Lib
