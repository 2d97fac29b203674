#pragma once
// An asset bundle: one zip file whose first entry "manifest.json" names the bundle, its version and
// the CRC-32 of its content, and lists its assets (scenes, templates, sprite and clip metadata,
// animator controllers, text) by their path inside the bundle ("scenes/Lobby.json").
//
//   {"name": "Lobby", "version": 3, "crc": 2865384163,
//    "assets": [{"path": "scenes/Lobby.json", "type": "scene"}, {"path": "texts/notice.txt", "type": "text"}]}
//
// The content CRC is the CRC-32 (zlib's) of, for every asset in manifest order: its path's bytes, one
// 0 byte, its length as 4 bytes little-endian, and its bytes. A bundle loads whole or not at all: every
// entry is inflated and checked, the CRC recomputed, and the JSON assets checked, so a damaged,
// truncated or mismatching file is an error naming it and leaves nothing half loaded. What a bundle
// inflates to is capped (setting "bundle_max_inflated_bytes"); the sizes its directory announces and
// an expected CRC refuse it before its assets are inflated.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetType { Scene, Template, Sprite, Clip, Controller, Text };

// "scene", "template", "sprite", "clip", "controller", "text".
[[nodiscard]] std::string_view AssetTypeName(AssetType type);
[[nodiscard]] std::optional<AssetType> AssetTypeFromName(std::string_view name);

struct AssetBundleEntry {
    std::string path;
    AssetType type = AssetType::Text;
    std::string data;
};

struct AssetBundleBuild {
    std::string bytes; // the bundle file; empty on error
    std::string error;
};

class AssetBundle;

struct AssetBundleLoad {
    std::shared_ptr<AssetBundle> bundle; // null on error
    std::string error;                   // names the file
};

class AssetBundle {
public:
    // Bundle names become folder names in the bundle store: letters, digits, '_', '-' and '.', not
    // starting with '.'.
    [[nodiscard]] static bool IsValidName(std::string_view name);
    [[nodiscard]] static std::uint32_t ContentCrc(const std::vector<AssetBundleEntry>& assets);

    // Builds a bundle file in memory (for tools and tests). JSON assets must parse; clips need a
    // "length" in seconds.
    [[nodiscard]] static AssetBundleBuild Build(const std::string& name, int version,
                                                const std::vector<AssetBundleEntry>& assets);

    // Loads a bundle file. With expectedCrc, a bundle whose content CRC differs is refused (the
    // downloader's check against the CRC the server announced).
    [[nodiscard]] static AssetBundleLoad LoadFromFile(const std::string& path,
                                                      std::optional<std::uint32_t> expectedCrc = std::nullopt);
    [[nodiscard]] static AssetBundleLoad LoadFromMemory(std::string bytes, const std::string& source,
                                                        std::optional<std::uint32_t> expectedCrc = std::nullopt);
    // The same over bytes the caller keeps; only the inflated assets are copied.
    [[nodiscard]] static AssetBundleLoad LoadFromBytes(std::string_view bytes, const std::string& source,
                                                       std::optional<std::uint32_t> expectedCrc = std::nullopt);

    // The most a bundle may inflate to, all entries together (the manifest included).
    static constexpr std::size_t kDefaultMaxInflatedBytes = 256u << 20;
    [[nodiscard]] static std::size_t MaxInflatedBytes();

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] int Version() const { return version_; }
    [[nodiscard]] std::uint32_t Crc() const { return crc_; }
    [[nodiscard]] const std::string& Source() const { return source_; }

    // Asset paths in manifest order; empty once unloaded.
    [[nodiscard]] std::vector<std::string> AssetPaths() const;
    // Assets are found by their full path, the path without its ".json" or ".txt" ending, or by the
    // bare name of the one asset so called ("stage1" for "templates/stage1.json"); a bare name that
    // two assets share finds neither.
    [[nodiscard]] bool Contains(std::string_view name) const;
    [[nodiscard]] std::optional<AssetType> TypeOf(std::string_view name) const;
    // The asset's text; nullopt (and a warning naming the bundle and asset) when absent or unloaded.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view name) const;

    // Drops the contents; name, version and CRC stay readable.
    void Unload();
    [[nodiscard]] bool IsLoaded() const { return loaded_; }

private:
    AssetBundle() = default;
    [[nodiscard]] const AssetBundleEntry* Find(std::string_view name) const;

    std::string name_;
    int version_ = 0;
    std::uint32_t crc_ = 0;
    std::string source_;
    std::vector<AssetBundleEntry> assets_;
    bool loaded_ = false;
};

} // namespace engine
