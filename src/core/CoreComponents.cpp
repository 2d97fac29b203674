#include "core/CoreComponents.h"

#include "core/events/EventBag.h"
#include "core/events/EventBag_pre.h"
#include "core/scene/BonusTest.h"
#include "core/scene/CompSetterBase.h"
#include "core/scene/External_Serialize.h"
#include "core/text/TextModule.h"
#include "core/tools/LineExport.h"
#include "core/tools/LineImport.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

namespace Tarvo::Lib {

void RegisterCoreComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<EventBag>("EventBag");
    r.Register<EventBag_pre>("EventBag_pre");
    RegisterCompSetters();
    r.Register<BonusTest>("BonusTest",
                          [](engine::ComponentBuilder<BonusTest>& b) { b.Method("PlayBonus", &BonusTest::PlayBonus); });
    r.Register<External_Serialize>("External_Serialize", [](engine::ComponentBuilder<External_Serialize>& b) {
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
    // The payline tools act when a control of the scene calls their methods.
    r.Register<LineImport>("LineImport", [](engine::ComponentBuilder<LineImport>& b) {
        b.Field("type", &LineImport::type)
            .Field("lineDataJson", &LineImport::lineDataJson)
            .Field("lineCount", &LineImport::lineCount)
            .Field("control", &LineImport::control)
            .Field("lineMaterial", &LineImport::lineMaterial)
            .Field("sortingLayer", &LineImport::sortingLayer)
            .Field("sortingOrder", &LineImport::sortingOrder)
            .Field("root", &LineImport::root);
        b.Method("SetLine", &LineImport::SetLineFromControl);
        b.Method("SetLine", static_cast<void (LineImport::*)(int)>(&LineImport::SetLine));
    });
    r.Register<LineExport>("LineExport", [](engine::ComponentBuilder<LineExport>& b) {
        b.Method("Export", &LineExport::ExportFromControl).Method("Init", &LineExport::InitFromControl);
    });
}

} // namespace Tarvo::Lib
