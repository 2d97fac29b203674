/*
 * Looks shaders up by name in the table held by the current RenderSystem and answers float
 * defaults from it; an unknown name yields an empty Shader or a null pointer.
 */
#include "engine/render/Shader.h"

#include "engine/render/RenderSystem.h"

namespace engine {

Shader Shader::Find(std::string_view name) { return RenderSystem::Current().shaders().Find(name); }

ShaderTable::ShaderTable() {
    for (const char* name : {kDefaultSpriteShader, kUnlitTransparentShader, kDefaultUiShader}) Add(name);
}

Shader ShaderTable::Add(const std::string& name, std::map<std::string, float, std::less<>> floatDefaults) {
    if (name.empty()) return {};
    // Replaces the whole default map, so adding a known name again without defaults drops its
    // earlier ones.
    shaders_[name] = std::move(floatDefaults);
    return Shader(name);
}

Shader ShaderTable::Find(std::string_view name) const {
    const auto it = shaders_.find(name);
    return it == shaders_.end() ? Shader() : Shader(it->first);
}

const float* ShaderTable::FloatDefault(std::string_view shader, std::string_view property) const {
    const auto s = shaders_.find(shader);
    if (s == shaders_.end()) return nullptr;
    const auto p = s->second.find(property);
    return p == s->second.end() ? nullptr : &p->second;
}

} // namespace engine
