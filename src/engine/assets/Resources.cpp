/*
 * Looks a path up as a file under the root folder first, and in the registered bundles only when
 * no file matches, so a built-in file hides a bundle's asset of the same path. LoadText and Exists
 * share one search, which either reads the text or just reports a hit.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/Zip.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEndings[] = {"", ".json", ".txt"};

} // namespace

std::string Resources::DefaultRoot() { return Application::DataPath() + "/resources"; }

Resources::Resources(std::string root) : root_(std::move(root)) {}

void Resources::AddBundle(std::shared_ptr<const AssetBundle> bundle) {
    if (!bundle) return;
    // A bundle is matched by pointer, so adding the same one again keeps its first place in the
    // search order.
    if (std::find(bundles_.begin(), bundles_.end(), bundle) == bundles_.end()) bundles_.push_back(std::move(bundle));
}

void Resources::RemoveBundle(std::string_view name) {
    std::erase_if(bundles_, [&](const auto& b) { return b->Name() == name; });
}

std::optional<std::string> Resources::Find(std::string_view path, bool read) const {
    if (!IsSafeEntryName(path) || path.back() == '/') {
        Log::Warning("resource path '" + std::string(path) + "' is refused: not a plain relative path");
        return std::nullopt;
    }
    for (std::string_view ending : kEndings) {
        // For "Common/portraits/3" this tries "3", then "3.json", then "3.txt", and the first
        // regular file wins.
        const fs::path file = fs::path(root_) / (std::string(path) + std::string(ending));
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // Exists looks only for a value, so an empty string stands for "found" without reading.
        if (!read) return std::string();
        ZipData data = ReadWholeFile(file.string());
        if (!data.data) {
            Log::Error("resource " + data.error);
            return std::nullopt;
        }
        return std::move(data.data);
    }
    // Bundles get the path as given, with no ending added here.
    for (const auto& bundle : bundles_)
        if (bundle->IsLoaded() && bundle->Contains(path)) return read ? bundle->LoadText(path) : std::string();
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto text = Find(path, true);
    if (!text && IsSafeEntryName(path)) Log::Warning("resource '" + std::string(path) + "' not found");
    return text;
}

bool Resources::Exists(std::string_view path) const { return Find(path, false).has_value(); }

} // namespace engine
