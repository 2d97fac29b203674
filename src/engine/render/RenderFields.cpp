#include "engine/render/RenderFields.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

void FieldCodec<Sprite>::Read(Sprite& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name.empty()) {
            out = {};
            return;
        }
        const Sprite* s = SpriteAtlas::Current().Find(name);
        if (!s) {
            ctx.Fail("unknown sprite '" + name + "'");
            return;
        }
        out = *s;
        return;
    }
    auto parsed = ParseSprite(j);
    if (!parsed) {
        ctx.Fail(parsed.error());
        return;
    }
    out = std::move(parsed.value());
}

Json FieldCodec<Sprite>::Write(const Sprite& v, WriteContext&) {
    if (!v.valid()) return nullptr;
    if (const Sprite* s = SpriteAtlas::Current().Find(v.name); s && *s == v) return v.name;
    // A sprite made at run time (a downloaded picture) goes inline.
    Json o = {{"name", v.name},
              {"rect", {v.rect.x, v.rect.y, v.rect.width, v.rect.height}},
              {"pivot", {v.pivot.x, v.pivot.y}},
              {"pixelsPerUnit", v.pixelsPerUnit},
              {"border", {v.border.left, v.border.bottom, v.border.right, v.border.top}}};
    if (!v.texture.empty()) o["texture"] = v.texture;
    return o;
}

void FieldCodec<Rect>::Read(Rect& out, const Json& j, LoadContext& ctx) {
    float f[4] = {out.x, out.y, out.width, out.height};
    if (detail::ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

Json FieldCodec<Rect>::Write(const Rect& v, WriteContext&) { return detail::WriteVec({v.x, v.y, v.width, v.height}); }

void FieldCodec<Vector4>::Read(Vector4& out, const Json& j, LoadContext& ctx) {
    float f[4] = {out.x, out.y, out.z, out.w};
    if (detail::ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

Json FieldCodec<Vector4>::Write(const Vector4& v, WriteContext&) { return detail::WriteVec({v.x, v.y, v.z, v.w}); }

void FieldCodec<Texture2D>::Read(Texture2D& out, const Json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        out = {};
        return;
    }
    if (!j.is_string()) {
        ctx.Fail("expected a texture's name, found " + detail::JsonKind(j));
        return;
    }
    const Texture2D t = TextureTable::Current().Find(j.get_ref<const std::string&>());
    if (!t) {
        ctx.Fail("unknown texture '" + j.get<std::string>() + "'");
        return;
    }
    out = t;
}

Json FieldCodec<Texture2D>::Write(const Texture2D& v, WriteContext&) {
    if (!v.valid()) return nullptr;
    return v.name();
}

namespace {

bool ReadProperty(MaterialValue& out, const Json& j, LoadContext& ctx) {
    if (j.is_number()) {
        float f = 0;
        FieldCodec<float>::Read(f, j, ctx);
        out = f;
    } else if (j.is_string() || j.is_null()) {
        Texture2D t;
        FieldCodec<Texture2D>::Read(t, j, ctx);
        out = t;
    } else if (j.is_array()) {
        Color c;
        FieldCodec<Color>::Read(c, j, ctx);
        out = c;
    } else if (j.is_object() && j.size() == 1 && j.contains("vector")) {
        Vector4 v;
        FieldCodec<Vector4>::Read(v, j["vector"], ctx);
        out = v;
    } else {
        ctx.Fail("a material property is a number, a texture name, [r, g, b, a] or {\"vector\": [x, y, z, w]}");
    }
    return !ctx.failed();
}

Json WriteProperty(const MaterialValue& v, WriteContext& w) {
    if (const float* f = std::get_if<float>(&v)) return FieldCodec<float>::Write(*f, w);
    if (const Color* c = std::get_if<Color>(&v)) return FieldCodec<Color>::Write(*c, w);
    if (const Vector4* x = std::get_if<Vector4>(&v)) return Json{{"vector", FieldCodec<Vector4>::Write(*x, w)}};
    return FieldCodec<Texture2D>::Write(std::get<Texture2D>(v), w);
}

} // namespace

void FieldCodec<Material>::Read(Material& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_string()) { // a name alone: the field's own shader and colour stay
        out.name = j.get<std::string>();
        return;
    }
    if (!j.is_object()) {
        ctx.Fail("a material is a name or an object, found " + detail::JsonKind(j));
        return;
    }
    Material m = out;
    const std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it) {
        const std::string& k = it.key();
        ctx.where = base + "." + k;
        if (k == "name") FieldCodec<std::string>::Read(m.name, *it, ctx);
        else if (k == "shader") FieldCodec<std::string>::Read(m.shader, *it, ctx);
        else if (k == "color") FieldCodec<Color>::Read(m.color, *it, ctx);
        else if (k == "properties") {
            if (!it->is_object()) {
                ctx.Fail("expected an object of properties, found " + detail::JsonKind(*it));
                break;
            }
            MaterialProperties props;
            for (auto p = it->begin(); p != it->end(); ++p) {
                ctx.where = base + ".properties." + p.key();
                MaterialValue v;
                if (!ReadProperty(v, *p, ctx)) break;
                props.emplace(p.key(), v);
            }
            m.SetProperties(std::move(props));
        } else {
            ctx.Fail("unknown member '" + k + "' of a material");
        }
    }
    if (ctx.failed()) return;
    ctx.where = base;
    out = std::move(m);
}

Json FieldCodec<Material>::Write(const Material& v, WriteContext& w) {
    Json o = {{"name", v.name}, {"shader", v.shader}, {"color", FieldCodec<Color>::Write(v.color, w)}};
    if (!v.properties().empty()) {
        Json props = Json::object();
        for (const auto& [k, p] : v.properties()) props[k] = WriteProperty(p, w);
        o["properties"] = std::move(props);
    }
    return o;
}

} // namespace engine
