/*
 * Registers the component in the registry it is handed, with target, resource and type bound as
 * fields under their own names.
 */
#include "core/scene/External_Serialize.h"

#include "engine/object/ComponentRegistry.h"

namespace Tarvo::Lib {

void RegisterExternal_Serialize(engine::ComponentRegistry& r) {
    r.Register<External_Serialize>("External_Serialize", [](engine::ComponentBuilder<External_Serialize>& b) {
        b.Field("target", &External_Serialize::target)
            .Field("resource", &External_Serialize::resource)
            .Field("type", &External_Serialize::type);
    });
}

} // namespace Tarvo::Lib
