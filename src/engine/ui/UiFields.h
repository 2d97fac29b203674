#pragma once
// The names of the UI enums in scene descriptions. Button and toggle events read through
// PersistentEvent's own codec, sprites through the render fields.

#include "engine/object/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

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
        static const EnumNameList<ScaleMode> n = {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                  {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
        return n;
    }
};

template <>
struct EnumNames<ImageType> {
    static const EnumNameList<ImageType>& names() {
        static const EnumNameList<ImageType> n = {{"Simple", ImageType::Simple},
                                                  {"Sliced", ImageType::Sliced},
                                                  {"Tiled", ImageType::Tiled},
                                                  {"Filled", ImageType::Filled}};
        return n;
    }
};

template <>
struct EnumNames<FillMethod> {
    static const EnumNameList<FillMethod>& names() {
        static const EnumNameList<FillMethod> n = {{"Horizontal", FillMethod::Horizontal},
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
            {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
        return n;
    }
};

} // namespace engine
