#pragma once
// The PNG and JPEG decoders' entry points, loaded when the first picture of that kind is decoded rather
// than at start-up: pictures come from the network (profile and gift pictures), long after the first
// spin. png.h and turbojpeg.h give the types only; nothing links against the libraries.

#include "engine/base/Result.h"

#include <png.h>
#include <turbojpeg.h>

#include <string>

namespace platform {

struct PngLibrary {
    decltype(&::png_image_begin_read_from_memory) image_begin_read_from_memory = nullptr;
    decltype(&::png_image_finish_read) image_finish_read = nullptr;
    decltype(&::png_image_free) image_free = nullptr;

    // Loaded once for the whole run (from any thread); null when it cannot be, with why in LoadError().
    [[nodiscard]] static const PngLibrary* Get();
    [[nodiscard]] static const std::string& LoadError();
    // The library of that file name with every entry point; an error names the file or what it lacks.
    [[nodiscard]] static engine::Result<PngLibrary> Open(const char* file);
};

struct JpegLibrary {
    decltype(&::tjInitDecompress) InitDecompress = nullptr;
    decltype(&::tjDecompressHeader3) DecompressHeader3 = nullptr;
    decltype(&::tjDecompress2) Decompress2 = nullptr;
    decltype(&::tjGetErrorStr2) GetErrorStr2 = nullptr;
    decltype(&::tjDestroy) Destroy = nullptr;

    [[nodiscard]] static const JpegLibrary* Get();
    [[nodiscard]] static const std::string& LoadError();
    [[nodiscard]] static engine::Result<JpegLibrary> Open(const char* file);
};

} // namespace platform
