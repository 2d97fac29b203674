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

namespace Tarvo::Lib {

void RegisterCoreComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterEventBag(r);
    RegisterEventBag_pre(r);
    RegisterCompSetter(r);
    RegisterCompSetter_lobby(r);
    RegisterCompSetter_title(r);
    RegisterBonusTest(r);
    RegisterExternal_Serialize(r);
    RegisterTextModule(r);
    RegisterLineImport(r);
    RegisterLineExport(r);
}

} // namespace Tarvo::Lib
