#pragma once
// How render values read from and write to scene descriptions: sprites by name (looked up in the
// current engine's atlas) or inline, rectangles, materials and the names of the render enums.

#include "engine/object/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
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

template <>
struct RecordFields<Material> {
    static void Fields(FieldTable<Material>& f) {
        f.Field("name", &Material::name).Field("shader", &Material::shader).Field("color", &Material::color);
    }
};

template <>
struct EnumNames<SpriteDrawMode> {
    static const EnumNameList<SpriteDrawMode>& names() {
        static const EnumNameList<SpriteDrawMode> n = {
            {"Simple", SpriteDrawMode::Simple},
            {"Sliced", SpriteDrawMode::Sliced},
            {"Tiled", SpriteDrawMode::Tiled}};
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
        static const EnumNameList<CameraClearFlags> n = {
            {"Skybox", CameraClearFlags::Skybox},
            {"SolidColor", CameraClearFlags::SolidColor},
            {"Depth", CameraClearFlags::Depth},
            {"Nothing", CameraClearFlags::Nothing}};
        return n;
    }
};

template <>
struct EnumNames<ParticleShape> {
    static const EnumNameList<ParticleShape>& names() {
        static const EnumNameList<ParticleShape> n = {
            {"Cone", ParticleShape::Cone},
            {"Sphere", ParticleShape::Sphere},
            {"Circle", ParticleShape::Circle},
            {"Box", ParticleShape::Box},
            {"Edge", ParticleShape::Edge}};
        return n;
    }
};

} // namespace engine
