#pragma once
// Shaders by name: the engine draws nothing, so a shader is the name a material carries and the
// property defaults a material falls back to. The engine's shader list starts with the built-in
// sprite, unlit and UI shaders; the game adds the rest at start-up. Find answers an empty shader for
// a name that is not in the list.

#include "engine/base/Math.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

inline constexpr const char* kDefaultSpriteShader = "Sprites/Default";
inline constexpr const char* kUnlitTransparentShader = "Unlit/Transparent";
inline constexpr const char* kDefaultUiShader = "UI/Default";

class Shader {
public:
    Shader() = default;
    // The named shader of the current engine's list; empty when it has none of that name.
    [[nodiscard]] static Shader Find(std::string_view name);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool valid() const { return !name_.empty(); }
    explicit operator bool() const { return valid(); }
    friend bool operator==(const Shader&, const Shader&) = default;

private:
    friend class ShaderTable;
    explicit Shader(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// One engine's shader list, with the float defaults of each shader's properties.
class ShaderTable {
public:
    ShaderTable();
    // Adds a shader or sets its defaults anew. An empty name is refused (an empty shader).
    Shader Add(const std::string& name, std::map<std::string, float, std::less<>> floatDefaults = {});
    [[nodiscard]] Shader Find(std::string_view name) const;
    // The default of a float property of a shader; null when the shader does not declare it.
    [[nodiscard]] const float* FloatDefault(std::string_view shader, std::string_view property) const;
    [[nodiscard]] bool Declares(std::string_view shader, std::string_view property) const {
        return FloatDefault(shader, property) != nullptr;
    }

private:
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> shaders_;
};

} // namespace engine
