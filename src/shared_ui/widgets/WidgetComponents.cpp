#include "shared_ui/widgets/WidgetComponents.h"

#include "engine/render/Shader.h"
#include "shared_ui/widgets/Alpha_Mask.h"
#include "shared_ui/widgets/Shiny_Reflect.h"
#include "shared_ui/widgets/SlotMask.h"

namespace Tarvo::Lib {

void AddSharedUiShaders(engine::ShaderTable& shaders) {
    SlotMask::AddShaders(shaders);
    shaders.Add(Alpha_Mask::kShader);
    shaders.Add(Shiny_Reflect::kShader);
}

} // namespace Tarvo::Lib
