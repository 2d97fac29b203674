/*
 * Reads a material's properties by type, with a fallback for each, and writes the material for the
 * scene dump. A getter uses the bag's entry only if it holds the type asked for; an entry of
 * another type reads as if absent. The tint lives in its own field, so the colour accessors and
 * HasProperty test for its name before looking in the bag.
 */
#include "engine/render/Material.h"

#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Null without a current engine or a render system; callers then do without shader defaults.
const ShaderTable* Shaders() {
    Engine* e = Engine::Current();
    RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    return rs ? &rs->shaders() : nullptr;
}

} // namespace

float Material::GetFloat(std::string_view property) const {
    if (const MaterialValue* v = Find(property))
        if (const float* f = std::get_if<float>(v)) return *f;
    if (const ShaderTable* s = Shaders())
        if (const float* d = s->FloatDefault(shader, property)) return *d;
    return 0;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kMainColor) color = value;
    else Set(property, value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color;
    if (const MaterialValue* v = Find(property))
        if (const Color* c = std::get_if<Color>(v)) return *c;
    return Color::white();
}

Vector4 Material::GetVector(std::string_view property) const {
    if (const MaterialValue* v = Find(property))
        if (const Vector4* c = std::get_if<Vector4>(v)) return *c;
    return {};
}

// An entry whose texture is gone reads as empty but stays in the bag, so HasProperty still answers
// true for it.
Texture2D Material::GetTexture(std::string_view property) const {
    if (const MaterialValue* v = Find(property))
        if (const Texture2D* t = std::get_if<Texture2D>(v)) return t->valid() ? *t : Texture2D();
    return {};
}

bool Material::HasProperty(std::string_view property) const {
    if (property == kMainColor || Find(property)) return true;
    const ShaderTable* s = Shaders();
    return s && s->Declares(shader, property);
}

// One shared empty bag, so properties() can return a reference while a material has none.
const MaterialProperties& Material::Empty() {
    static const MaterialProperties kEmpty;
    return kEmpty;
}

// Looks before calling Own, so a miss does not copy a shared bag. The entry is found again
// afterwards because Own may have switched to a fresh copy.
bool Material::ClearProperty(std::string_view property) {
    if (!Find(property)) return false;
    MaterialProperties& own = Own();
    own.erase(own.find(property));
    return true;
}

namespace dump {

// Lists the name and the bag only; the tint field is not included.
nlohmann::ordered_json MaterialPart(const Material& m) {
    nlohmann::ordered_json o = {{"name", m.name}};
    for (const auto& [k, v] : m.properties()) {
        if (const float* f = std::get_if<float>(&v)) o[k] = *f;
        else if (const Color* c = std::get_if<Color>(&v)) o[k] = ColorPart(*c);
        else if (const Vector4* x = std::get_if<Vector4>(&v)) o[k] = {x->x, x->y, x->z, x->w};
        else o[k] = std::get<Texture2D>(v).name();
    }
    return o;
}

std::string MaterialText(const nlohmann::ordered_json& part) {
    std::string text = " material=" + part.value("name", std::string());
    std::string inner;
    for (auto it = part.begin(); it != part.end(); ++it) {
        if (it.key() == "name") continue;
        nlohmann::ordered_json one = {{it.key(), it.value()}};
        // Each property is formatted alone and loses its first character, the leading space, so
        // commas can join them. A name A with _Alpha 0.5 gives " material=A{_Alpha=0.5}".
        inner += (inner.empty() ? "" : ",") + PlainText(one).substr(1);
    }
    return text + "{" + inner + "}";
}

} // namespace dump

} // namespace engine
