#pragma once
// How presentation values read from and write to scene descriptions: sprites and clips by name
// (looked up in the current engine's atlas and clip table) or inline, rectangles, materials, particle
// modules and the names of the presentation enums. Button and toggle events read through
// PersistentEvent's own codec.

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/object/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

// "name" (from the atlas; an unknown name fails the load), an inline sprite object, or null.
template <>
struct FieldCodec<Sprite> {
    static void Read(Sprite& out, const Json& j, LoadContext& ctx);
    static Json Write(const Sprite& v, WriteContext& w);
};

// "name" (from the clip table; unknown fails the load), {"name", "length"} inline, or null.
template <>
struct FieldCodec<AudioClip> {
    static void Read(AudioClip& out, const Json& j, LoadContext& ctx);
    static Json Write(const AudioClip& v, WriteContext& w);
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
struct RecordFields<ParticleSystem::MainModule> {
    using M = ParticleSystem::MainModule;
    static void Fields(FieldTable<M>& f) {
        f.Field("duration", &M::duration)
            .Field("loop", &M::loop)
            .Field("startDelay", &M::startDelay)
            .Field("startLifetime", &M::startLifetime)
            .Field("startSpeed", &M::startSpeed)
            .Field("startSize", &M::startSize)
            .Field("maxParticles", &M::maxParticles)
            .Field("playOnAwake", &M::playOnAwake)
            .Field("useUnscaledTime", &M::useUnscaledTime)
            .Field("simulationSpeed", &M::simulationSpeed);
    }
};

template <>
struct RecordFields<ParticleSystem::EmissionModule> {
    using M = ParticleSystem::EmissionModule;
    static void Fields(FieldTable<M>& f) { f.Field("enabled", &M::enabled).Field("rateOverTime", &M::rateOverTime); }
};

template <>
struct RecordFields<ParticleSystem::ShapeModule> {
    using M = ParticleSystem::ShapeModule;
    static void Fields(FieldTable<M>& f) {
        f.Field("enabled", &M::enabled).Field("shapeType", &M::shapeType).Field("angle", &M::angle).Field("radius", &M::radius);
    }
};

template <class E>
using EnumNameList = std::vector<std::pair<std::string, E>>;

template <>
struct EnumNames<RenderMode> {
    static const EnumNameList<RenderMode>& names() {
        static const EnumNameList<RenderMode> n = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                   {"WorldSpace", RenderMode::WorldSpace}};
        return n;
    }
};

template <>
struct EnumNames<ScaleMode> {
    static const EnumNameList<ScaleMode>& names() {
        static const EnumNameList<ScaleMode> n = {
            {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
        return n;
    }
};

template <>
struct EnumNames<ImageType> {
    static const EnumNameList<ImageType>& names() {
        static const EnumNameList<ImageType> n = {
            {"Simple", ImageType::Simple},
            {"Sliced", ImageType::Sliced},
            {"Tiled", ImageType::Tiled},
            {"Filled", ImageType::Filled}};
        return n;
    }
};

template <>
struct EnumNames<FillMethod> {
    static const EnumNameList<FillMethod>& names() {
        static const EnumNameList<FillMethod> n = {
            {"Horizontal", FillMethod::Horizontal},
            {"Vertical", FillMethod::Vertical},
            {"Radial90", FillMethod::Radial90},
            {"Radial180", FillMethod::Radial180},
            {"Radial360", FillMethod::Radial360}};
        return n;
    }
};

template <>
struct EnumNames<TextAnchor> {
    static const EnumNameList<TextAnchor>& names() {
        static const EnumNameList<TextAnchor> n = {
            {"UpperLeft", TextAnchor::UpperLeft},
            {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},
            {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter},
            {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},
            {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
        return n;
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
