#include "engine/render/RenderFields.h"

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

} // namespace engine
