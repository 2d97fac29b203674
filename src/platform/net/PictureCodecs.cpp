/*
 * Loads libpng and TurboJPEG at run time and fills a table of function pointers for each. Opening
 * a library, looking up its symbols and accepting or rejecting the table are separate steps that
 * pass along the name of the first missing symbol. Get and LoadError share one cached attempt per
 * library, so a failed load shows up as a null table plus a text.
 */
#include "platform/net/PictureCodecs.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The sonames the build's headers belong to.
constexpr const char* kPngFile = "libpng16.so.16";
constexpr const char* kJpegFile = "libturbojpeg.so.0";

// The library's handle, or why it did not open.
engine::Result<void*> OpenFile(const char* file) {
    // RTLD_NOW makes unresolved dependencies fail here, where they can be reported, and not at a
    // later call into the library.
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (handle) return handle;
    const char* why = ::dlerror();
    return engine::Error{std::string("cannot load ") + file + ": " + (why ? why : "not found")};
}

// Once a name is missing, later lookups do nothing, so the error names the first gap, for example
// "libturbojpeg.so.0 has no tjDecompress2".
template <class Fn>
void Resolve(void* handle, const char* name, Fn& out, std::string& missing) {
    if (!missing.empty()) return;
    if (void* symbol = ::dlsym(handle, name)) out = reinterpret_cast<Fn>(symbol);
    else missing = name;
}

template <class Lib>
engine::Result<Lib> Finish(void* handle, const char* file, Lib lib, const std::string& missing) {
    if (missing.empty()) return lib; // the handle stays open: the entry points are used until the end
    ::dlclose(handle);
    return engine::Error{std::string(file) + " has no " + missing};
}

template <class Lib>
struct LoadState {
    engine::Result<Lib> lib;
    std::string error;
};

// The static exists once per Lib, not per file name: the first call's file decides, so Get and
// LoadError must pass the same constant. Initialisation runs once even with several threads, and a
// failure is kept without another try.
template <class Lib>
const LoadState<Lib>& Shared(const char* file) {
    static const LoadState<Lib> state = [file] {
        LoadState<Lib> s{Lib::Open(file), {}};
        if (!s.lib) s.error = s.lib.error();
        return s;
    }();
    return state;
}

} // namespace

engine::Result<PngLibrary> PngLibrary::Open(const char* file) {
    auto handle = OpenFile(file);
    if (!handle) return engine::Error{handle.error()};
    PngLibrary lib;
    std::string missing;
    Resolve(*handle, "png_image_begin_read_from_memory", lib.image_begin_read_from_memory, missing);
    Resolve(*handle, "png_image_finish_read", lib.image_finish_read, missing);
    Resolve(*handle, "png_image_free", lib.image_free, missing);
    return Finish(*handle, file, lib, missing);
}

// The pointer leads into the static state, so callers may keep it but must not free it.
const PngLibrary* PngLibrary::Get() {
    const auto& s = Shared<PngLibrary>(kPngFile);
    return s.lib ? &*s.lib : nullptr;
}

const std::string& PngLibrary::LoadError() { return Shared<PngLibrary>(kPngFile).error; }

engine::Result<JpegLibrary> JpegLibrary::Open(const char* file) {
    auto handle = OpenFile(file);
    if (!handle) return engine::Error{handle.error()};
    JpegLibrary lib;
    std::string missing;
    Resolve(*handle, "tjInitDecompress", lib.InitDecompress, missing);
    Resolve(*handle, "tjDecompressHeader3", lib.DecompressHeader3, missing);
    Resolve(*handle, "tjDecompress2", lib.Decompress2, missing);
    Resolve(*handle, "tjGetErrorStr2", lib.GetErrorStr2, missing);
    Resolve(*handle, "tjDestroy", lib.Destroy, missing);
    return Finish(*handle, file, lib, missing);
}

const JpegLibrary* JpegLibrary::Get() {
    const auto& s = Shared<JpegLibrary>(kJpegFile);
    return s.lib ? &*s.lib : nullptr;
}

// Triggers the load itself if nothing has yet; empty after a successful one.
const std::string& JpegLibrary::LoadError() { return Shared<JpegLibrary>(kJpegFile).error; }

} // namespace platform
