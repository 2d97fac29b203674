/*
 * Packs assets and a JSON manifest into a zip file, and turns such a file back into a bundle that
 * can be searched by name. Building and loading share the same asset check and the same content
 * CRC, so a change to either affects which existing files still load. The loading functions all
 * end in LoadFromBytes, which goes from cheap checks on sizes and manifest to inflating and
 * comparing the CRC. Lookups go through Find, which answers only between the end of a successful
 * load and Unload.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/JsonObjectText.h"
#include "engine/assets/Zip.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Reserved name: Build refuses an asset called this, and loading refuses a manifest that lists it.
constexpr std::string_view kManifest = "manifest.json";
// AssetTypeFromName searches this list. A new type has to be added here as well as in
// AssetTypeName, or its name in a manifest is reported as unknown.
constexpr AssetType kTypes[] = {AssetType::Scene, AssetType::Template,   AssetType::Sprite,
                                AssetType::Clip,  AssetType::Controller, AssetType::Text};

// JSON assets must be objects; a clip says how long it plays. Empty text when the asset is sound.
// Only clips are read whole here: the others are checked without building their document, which the
// loaders build when they are used.
std::string CheckAsset(const AssetBundleEntry& a) {
    // Text may hold anything, so it passes unchecked.
    if (a.type == AssetType::Text) return {};
    const auto notObject = [&a] {
        return "asset '" + a.path + "' (" + std::string(AssetTypeName(a.type)) + ") is not a JSON object";
    };
    if (a.type != AssetType::Clip) {
        if (!IsJsonObjectText(a.data)) return notObject();
        return {};
    }
    // With exceptions off, malformed text gives a discarded value, which the next line treats like
    // a document of the wrong kind.
    const Json doc = Json::parse(a.data, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return notObject();
    if (a.type == AssetType::Clip) {
        const auto it = doc.find("length");
        // Lengths 0, 2 and 1.5 pass; -1 and the string "2" do not.
        if (it == doc.end() || !it->is_number() || it->get<double>() < 0)
            return "clip '" + a.path + "' has no \"length\" of 0 or more seconds";
    }
    return {};
}

// zlib takes the length as a uInt, so long data goes in pieces of at most 1 GiB: 2.5 GiB is fed as
// 1, 1 and 0.5. The running value carries over, which gives the same result as a single pass.
// Empty input leaves it untouched, without handing zlib a possibly null pointer, which would reset
// it.
void PutCrc(uLong& crc, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
}

} // namespace

std::string_view AssetTypeName(AssetType type) {
    switch (type) {
    case AssetType::Scene: return "scene";
    case AssetType::Template: return "template";
    case AssetType::Sprite: return "sprite";
    case AssetType::Clip: return "clip";
    case AssetType::Controller: return "controller";
    case AssetType::Text: return "text";
    }
    return "text";
}

// The match is exact and case-sensitive: "scene" is found, "Scene" is not.
std::optional<AssetType> AssetTypeFromName(std::string_view name) {
    for (AssetType t : kTypes)
        if (AssetTypeName(t) == name) return t;
    return std::nullopt;
}

bool AssetBundle::IsValidName(std::string_view name) {
    // Refusing a leading dot also rules out "." and "..", which have a special meaning as folder
    // names.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is defined only for unsigned char values and EOF, so a negative char has to be
        // converted first.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// The order of the assets matters, so callers pass them in manifest order. An empty list gives 0.
std::uint32_t AssetBundle::ContentCrc(const std::vector<AssetBundleEntry>& assets) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const AssetBundleEntry& a : assets) {
        PutCrc(crc, a.path);
        const auto n = static_cast<std::uint32_t>(a.data.size());
        // Marks where the path ends and how long the data is, so path "ab" with data "c" feeds
        // different bytes than "a" with "bc". The length is spelled out byte by byte to be
        // independent of the machine's byte order: 300 becomes 0, 0x2c, 0x01, 0, 0.
        const char sep[5] = {0, static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                             static_cast<char>((n >> 16) & 0xff), static_cast<char>((n >> 24) & 0xff)};
        PutCrc(crc, std::string_view(sep, 5));
        PutCrc(crc, a.data);
    }
    return static_cast<std::uint32_t>(crc);
}

AssetBundleBuild AssetBundle::Build(const std::string& name, int version, const std::vector<AssetBundleEntry>& assets) {
    // Leaves the bytes empty on failure, so a caller never receives part of a file.
    const auto fail = [&](const std::string& what) { return AssetBundleBuild{{}, "bundle " + name + ": " + what}; };
    if (!IsValidName(name)) return fail("not a valid bundle name");
    if (version < 0) return fail("the version must not be negative");
    Json list = Json::array();
    for (const AssetBundleEntry& a : assets) {
        if (a.path == kManifest) return fail("an asset cannot be called manifest.json");
        // A trailing slash marks a folder in a zip, and the loader passes over folders when it
        // looks for unlisted entries.
        if (a.path.ends_with('/')) return fail("asset '" + a.path + "' is a folder name");
        if (const std::string bad = CheckAsset(a); !bad.empty()) return fail(bad);
        list.push_back(Json{{"path", a.path}, {"type", AssetTypeName(a.type)}});
    }
    // The CRC runs over the same vector that filled the list, so the loader, which follows the
    // list, feeds the assets in the same order.
    const Json manifest = {{"name", name}, {"version", version}, {"crc", ContentCrc(assets)}, {"assets", list}};
    ZipWriter zip;
    if (!zip.Add(kManifest, manifest.dump(2))) return fail(zip.Error());
    for (const AssetBundleEntry& a : assets)
        if (!zip.Add(a.path, a.data)) return fail(zip.Error());
    return AssetBundleBuild{zip.Finish(), {}};
}

AssetBundleLoad AssetBundle::LoadFromFile(const std::string& path, std::optional<std::uint32_t> expectedCrc) {
    ZipData file = ReadWholeFile(path);
    if (!file.data) {
        Log::Error("asset bundle " + file.error);
        return {nullptr, file.error};
    }
    // The path doubles as the source name that appears in later error messages.
    return LoadFromMemory(std::move(*file.data), path, expectedCrc);
}

std::size_t AssetBundle::MaxInflatedBytes() {
    const long long limit = Settings::GetInt("bundle_max_inflated_bytes", kDefaultMaxInflatedBytes);
    // A setting of zero or less does not mean unlimited: it falls back to the default of 256 MiB.
    return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultMaxInflatedBytes;
}

AssetBundleLoad AssetBundle::LoadFromMemory(std::string bytes, const std::string& source,
                                            std::optional<std::uint32_t> expectedCrc) {
    // The view is valid only while this call runs. That is enough, because the bundle ends up
    // holding inflated strings of its own.
    return LoadFromBytes(bytes, source, expectedCrc);
}

AssetBundleLoad AssetBundle::LoadFromBytes(std::string_view bytes, const std::string& source,
                                           std::optional<std::uint32_t> expectedCrc) {
    const auto fail = [&](const std::string& what) {
        const std::string text = "asset bundle " + source + ": " + what;
        Log::Error(text);
        return AssetBundleLoad{nullptr, text};
    };
    ZipOpen opened = ZipArchive::OpenView(bytes, source);
    // Drops the first source.size() + 2 characters, the room for a source name and separator,
    // since fail puts the source in front itself. The min keeps substr from throwing when the
    // message is shorter.
    if (!opened.archive) return fail(opened.error.substr(std::min(opened.error.size(), source.size() + 2)));
    const ZipArchive& zip = *opened.archive;
    // The sizes the directory announces are checked before anything is inflated, and each entry is
    // inflated against what is left, so a bundle never takes more memory than the cap.
    const std::size_t cap = MaxInflatedBytes();
    std::uint64_t announced = 0;
    for (const auto& e : zip.Entries()) announced += e.size;
    if (announced > cap)
        return fail("its entries inflate to " + std::to_string(announced) + " bytes, past the " + std::to_string(cap) +
                    " allowed (setting bundle_max_inflated_bytes)");
    // One budget for the manifest and the assets together: with a cap of 100 and a manifest of 10
    // bytes, the first asset may take at most 90.
    std::size_t left = cap;
    const auto read = [&](std::string_view name) {
        ZipData data = zip.Read(name, left);
        if (data.data) left -= data.data->size();
        return data;
    };
    const ZipData manifestText = read(kManifest);
    if (!manifestText.data) return fail("no readable manifest.json");
    const Json manifest = Json::parse(*manifestText.data, nullptr, /*allow_exceptions=*/false);
    if (manifest.is_discarded() || !manifest.is_object()) return fail("manifest.json is not a JSON object");

    // The constructor is private, so make_shared cannot be used. Until the last check passes only
    // this function holds the bundle, and each early return discards it.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->source_ = source;
    const auto name = manifest.find("name");
    if (name == manifest.end() || !name->is_string() || !IsValidName(name->get_ref<const std::string&>()))
        return fail("manifest.json has no valid \"name\"");
    bundle->name_ = name->get<std::string>();
    const auto version = manifest.find("version");
    // Checked as a 64-bit number against the range 0 to 2147483647 first, so that reading it as an
    // int below cannot cut it off.
    if (version == manifest.end() || !version->is_number_integer() || version->get<long long>() < 0 ||
        version->get<long long>() > INT32_MAX)
        return fail("manifest.json has no valid \"version\"");
    bundle->version_ = version->get<int>();
    const auto crc = manifest.find("crc");
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are both
    // refused, as is a number above 32 bits.
    if (crc == manifest.end() || !crc->is_number_unsigned() || crc->get<std::uint64_t>() > 0xffffffffu)
        return fail("manifest.json has no valid \"crc\"");
    bundle->crc_ = static_cast<std::uint32_t>(crc->get<std::uint64_t>());
    // The CRC the server announced is checked against the manifest's before any asset is inflated.
    if (expectedCrc && *expectedCrc != bundle->crc_)
        return fail("CRC " + std::to_string(bundle->crc_) + " does not match the expected " +
                    std::to_string(*expectedCrc));
    const auto list = manifest.find("assets");
    if (list == manifest.end() || !list->is_array()) return fail("manifest.json has no \"assets\" list");

    // Catches paths listed twice and later tells which zip entries the manifest does not know. The
    // transparent comparison allows lookups by other string types.
    std::set<std::string, std::less<>> listed;
    for (const Json& item : *list) {
        if (!item.is_object() || !item.contains("path") || !item["path"].is_string() || !item.contains("type") ||
            !item["type"].is_string())
            return fail("manifest.json lists an asset without a \"path\" and \"type\"");
        AssetBundleEntry a;
        a.path = item["path"].get<std::string>();
        const auto type = AssetTypeFromName(item["type"].get<std::string>());
        if (!type) return fail("asset '" + a.path + "' has an unknown type");
        a.type = *type;
        if (a.path == kManifest || !listed.insert(a.path).second)
            return fail("manifest.json lists '" + a.path + "' twice or as an asset");
        // A missing entry is found here, before the work of inflating the others begins.
        if (!zip.Find(a.path)) return fail("no entry '" + a.path + "'");
        bundle->assets_.push_back(std::move(a));
    }
    // Everything in the file is covered by the CRC: an entry the manifest does not list is refused.
    for (const auto& e : zip.Entries())
        if (e.name != kManifest && !e.IsFolder() && !listed.contains(e.name))
            return fail("entry '" + e.name + "' is not listed in manifest.json");
    // Second pass, now that the whole list is known to be sound. Data is filled in place, which
    // keeps the manifest order the CRC depends on.
    for (AssetBundleEntry& a : bundle->assets_) {
        ZipData data = read(a.path);
        if (!data.data) return fail(data.error.substr(std::min(data.error.size(), source.size() + 2)));
        a.data = std::move(*data.data);
        if (const std::string bad = CheckAsset(a); !bad.empty()) return fail(bad);
    }
    const std::uint32_t actual = ContentCrc(bundle->assets_);
    if (actual != bundle->crc_)
        return fail("content CRC " + std::to_string(actual) + " does not match the manifest's " +
                    std::to_string(bundle->crc_) + " (damaged)");
    // Set last, because Find and AssetPaths return nothing while it is false.
    bundle->loaded_ = true;
    return {std::move(bundle), {}};
}

const AssetBundleEntry* AssetBundle::Find(std::string_view name) const {
    if (!loaded_ || name.empty()) return nullptr;
    // Each ending is tried on the whole list before the next, so an exact path wins over ".json",
    // and ".json" over ".txt". With "texts/a.json" and "texts/a.txt" both present, "texts/a" finds
    // the first. An asset at the top level is also found here, ahead of one of the same name in a
    // folder.
    for (std::string_view ending : {std::string_view(), std::string_view(".json"), std::string_view(".txt")})
        for (const AssetBundleEntry& a : assets_)
            if (a.path.size() == name.size() + ending.size() && a.path.starts_with(name) && a.path.ends_with(ending))
                return &a;
    // A name with a slash is a path, so it is not tried as a bare name.
    if (name.find('/') != std::string_view::npos) return nullptr;
    const AssetBundleEntry* found = nullptr;
    for (const AssetBundleEntry& a : assets_) {
        std::string_view base(a.path);
        // For "scenes/Lobby.json" the last slash is at 6, so 7 characters go and "Lobby.json"
        // remains. "Lobby" then matches with ".json" left over, while "Lob" leaves "by.json" and
        // does not.
        base.remove_prefix(base.rfind('/') == std::string_view::npos ? 0 : base.rfind('/') + 1);
        if (base != name && !(base.starts_with(name) && base.size() > name.size() &&
                              (base.substr(name.size()) == ".json" || base.substr(name.size()) == ".txt")))
            continue;
        if (found) return nullptr; // two assets of that name: neither is the one meant
        found = &a;
    }
    return found;
}

std::vector<std::string> AssetBundle::AssetPaths() const {
    std::vector<std::string> paths;
    if (!loaded_) return paths;
    paths.reserve(assets_.size());
    for (const AssetBundleEntry& a : assets_) paths.push_back(a.path);
    return paths;
}

bool AssetBundle::Contains(std::string_view name) const { return Find(name) != nullptr; }

std::optional<AssetType> AssetBundle::TypeOf(std::string_view name) const {
    const AssetBundleEntry* a = Find(name);
    return a ? std::optional(a->type) : std::nullopt;
}

// Hands out a copy, so the text stays usable after Unload.
std::optional<std::string> AssetBundle::LoadText(std::string_view name) const {
    if (const AssetBundleEntry* a = Find(name)) return a->data;
    Log::Warning("asset bundle " + name_ + (loaded_ ? ": no asset '" : " is unloaded: cannot load '") +
                 std::string(name) + "'");
    return std::nullopt;
}

// Invalidates pointers that Find returned earlier; they point into this list. Clearing frees the
// asset strings, and shrink_to_fit asks for the list's own storage back as well.
void AssetBundle::Unload() {
    assets_.clear();
    assets_.shrink_to_fit();
    loaded_ = false;
}

} // namespace engine
