#pragma once
// What a renderer draws with, as far as the game changes it: a name, a shader by name, a tint colour
// ("_Color") and a bag of named shader properties (floats, colours, vectors, textures) such as
// "_Alpha" or "_AlphaTex". A value: a renderer's own instance is a copy that no other renderer shares.
// Copies share one bag until one of them changes it (the renderers of a reel's symbols all take the same
// list on every symbol change); writing a property that already exists, or writing the value a property
// already holds, allocates nothing once the bag is the material's own.

#include "engine/base/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using MaterialValue = std::variant<float, Color, Vector4, Texture2D>;
using MaterialProperties = std::map<std::string, MaterialValue, std::less<>>;

inline constexpr const char* kMainTexture = "_MainTex";
inline constexpr const char* kMainColor = "_Color";

class Material {
public:
    Material() = default;
    Material(std::string name_, std::string shader_, Color color_ = Color::white())
        : name(std::move(name_)), shader(std::move(shader_)), color(color_) {}
    // A material of the shader, without a name.
    explicit Material(const Shader& s) : shader(s.name()) {}

    std::string name;
    std::string shader; // the shader's name
    Color color = Color::white();

    void SetShader(const Shader& s) { shader = s.name(); }

    // Floats: the material's own value, else the shader's default, else 0. Ints are kept as floats.
    void SetFloat(std::string_view property, float value) { Set(property, value); }
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    [[nodiscard]] int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    // "_Color" is the tint colour; other names are bag entries (white when absent).
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value) { Set(property, value); }
    [[nodiscard]] Vector4 GetVector(std::string_view property) const;
    // The handle as set; it reads empty once its texture is gone.
    void SetTexture(std::string_view property, Texture2D texture) { Set(property, texture); }
    [[nodiscard]] Texture2D GetTexture(std::string_view property) const;
    [[nodiscard]] Texture2D mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(Texture2D texture) { SetTexture(kMainTexture, texture); }

    // Set on the material, or declared by its shader (in the current engine's list).
    [[nodiscard]] bool HasProperty(std::string_view property) const;
    // The bag as set, by name.
    [[nodiscard]] const MaterialProperties& properties() const { return properties_ ? *properties_ : Empty(); }
    void SetProperties(MaterialProperties properties) {
        properties_ = properties.empty() ? nullptr : std::make_shared<MaterialProperties>(std::move(properties));
    }
    // False (and nothing changes) when the material has no such entry.
    bool ClearProperty(std::string_view property);

    friend bool operator==(const Material& a, const Material& b) {
        return a.name == b.name && a.shader == b.shader && a.color == b.color &&
               (a.properties_ == b.properties_ || a.properties() == b.properties());
    }

private:
    static const MaterialProperties& Empty();
    // The bag to change: a copy first while another material shares it.
    MaterialProperties& Own() {
        if (!properties_) properties_ = std::make_shared<MaterialProperties>();
        else if (properties_.use_count() > 1) properties_ = std::make_shared<MaterialProperties>(*properties_);
        return *properties_;
    }
    template <class T>
    void Set(std::string_view property, T value) {
        if (const MaterialValue* held = Find(property)) {
            if (const T* same = std::get_if<T>(held); same && *same == value) return;
            Own().find(property)->second = value;
        } else {
            Own().emplace(std::string(property), value);
        }
    }
    [[nodiscard]] const MaterialValue* Find(std::string_view property) const {
        if (!properties_) return nullptr;
        const auto it = properties_->find(property);
        return it == properties_->end() ? nullptr : &it->second;
    }

    // Null while empty; shared between copies until one of them writes.
    std::shared_ptr<MaterialProperties> properties_;
};

namespace dump {
// A material in a renderer's part of the scene dump: its name and each property (textures by name,
// colours and vectors as lists); and that part on the text line, " material=Name{_Alpha=0.5,...}".
[[nodiscard]] nlohmann::ordered_json MaterialPart(const Material& material);
[[nodiscard]] std::string MaterialText(const nlohmann::ordered_json& part);
} // namespace dump

} // namespace engine
