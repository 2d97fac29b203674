// Bundles as downloaded: the zip reader and the bundle checks over raw bytes. A bundle that loads
// holds what its manifest lists, within the inflated cap.

#include "FuzzSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Zip.h"
#include "engine/base/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    static const bool capped = [] {
        engine::Settings::Set("bundle_max_inflated_bytes", std::to_string(8u << 20));
        return true;
    }();
    (void)capped;
    const std::string_view bytes = fuzzsupport::Text(data, size);
    const auto opened = engine::ZipArchive::OpenView(bytes, "fuzz.zip");
    if (opened.archive)
        for (const auto& entry : opened.archive->Entries()) (void)opened.archive->Read(entry, 1u << 20);

    const auto loaded = engine::AssetBundle::LoadFromBytes(bytes, "fuzz.bundle");
    if (!loaded.bundle) return 0;
    std::size_t total = 0;
    for (const auto& path : loaded.bundle->AssetPaths()) {
        const auto text = loaded.bundle->LoadText(path);
        if (!text || !loaded.bundle->TypeOf(path)) fuzzsupport::Broken("a listed asset cannot be read: " + path);
        total += text->size();
    }
    if (total > engine::AssetBundle::MaxInflatedBytes()) fuzzsupport::Broken("a bundle loaded past its cap");
    (void)loaded.bundle->Contains("stage1");
    return 0;
}
