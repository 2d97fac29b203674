#pragma once
// How render values read from and write to scene descriptions: sprites by name (looked up in the
// current engine's atlas) or inline, rectangles, materials with their properties, textures by name
// and the names of the render enums.

#include "engine/object/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// "name" (from the atlas; an unknown name fails the load), an inline sprite object, or null.
template <>
struct FieldCodec<Sprite> {
    static void Read(Sprite& out, const Json& j, LoadContext& ctx);
    static Json Write(const Sprite& v, WriteContext& w);
};

// [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Read(Rect& out, const Json& j, LoadContext& ctx);
    static Json Write(const Rect& v, WriteContext& w);
};

// {"name": s, "shader": s, "color": [r, g, b, a], "properties": {name: value}}, or a name alone (the
// field keeps its shader). A property value is a number (float), a texture's name, [r, g, b, a]
// (colour) or {"vector": [x, y, z, w]}.
template <>
struct FieldCodec<Material> {
    static void Read(Material& out, const Json& j, LoadContext& ctx);
    static Json Write(const Material& v, WriteContext& w);
};

// [x, y, z, w].
template <>
struct FieldCodec<Vector4> {
    static void Read(Vector4& out, const Json& j, LoadContext& ctx);
    static Json Write(const Vector4& v, WriteContext& w);
};

// A texture of the current engine's table by name (an unknown name fails the load), or null.
template <>
struct FieldCodec<Texture2D> {
    static void Read(Texture2D& out, const Json& j, LoadContext& ctx);
    static Json Write(const Texture2D& v, WriteContext& w);
};

template <>
struct EnumNames<MaskMappingAxis> {
    static const EnumNameList<MaskMappingAxis>& names() {
        static const EnumNameList<MaskMappingAxis> n = {
            {"XY", MaskMappingAxis::XY}, {"XZ", MaskMappingAxis::XZ}, {"YZ", MaskMappingAxis::YZ}};
        return n;
    }
};

template <>
struct EnumNames<TextureWrapMode> {
    static const EnumNameList<TextureWrapMode>& names() {
        static const EnumNameList<TextureWrapMode> n = {{"Repeat", TextureWrapMode::Repeat},
                                                        {"Clamp", TextureWrapMode::Clamp},
                                                        {"Mirror", TextureWrapMode::Mirror},
                                                        {"MirrorOnce", TextureWrapMode::MirrorOnce}};
        return n;
    }
};

template <>
struct EnumNames<SpriteDrawMode> {
    static const EnumNameList<SpriteDrawMode>& names() {
        static const EnumNameList<SpriteDrawMode> n = {
            {"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}, {"Tiled", SpriteDrawMode::Tiled}};
        return n;
    }
};

template <>
struct EnumNames<SpriteMaskInteraction> {
    static const EnumNameList<SpriteMaskInteraction>& names() {
        static const EnumNameList<SpriteMaskInteraction> n = {
            {"None", SpriteMaskInteraction::None},
            {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
            {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask}};
        return n;
    }
};

template <>
struct EnumNames<CameraClearFlags> {
    static const EnumNameList<CameraClearFlags>& names() {
        static const EnumNameList<CameraClearFlags> n = {{"Skybox", CameraClearFlags::Skybox},
                                                         {"SolidColor", CameraClearFlags::SolidColor},
                                                         {"Depth", CameraClearFlags::Depth},
                                                         {"Nothing", CameraClearFlags::Nothing}};
        return n;
    }
};

template <>
struct EnumNames<ParticleShape> {
    static const EnumNameList<ParticleShape>& names() {
        static const EnumNameList<ParticleShape> n = {{"Cone", ParticleShape::Cone},
                                                      {"Sphere", ParticleShape::Sphere},
                                                      {"Circle", ParticleShape::Circle},
                                                      {"Box", ParticleShape::Box},
                                                      {"Edge", ParticleShape::Edge}};
        return n;
    }
};

} // namespace engine
