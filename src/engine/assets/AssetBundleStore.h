#pragma once
// Downloaded bundles on disk: <root>/<name>/<version>/bundle.zip, the root being
// Application::PersistentDataPath() + "/bundles" unless a test gives another. A download becomes a
// version only after it has been fully checked (name, version, CRC), written to a temporary file and
// read back byte for byte; only then is it renamed into place. The bytes are never held twice. A bad download changes
// nothing on disk, so an older good copy, or the same version's earlier good copy, stays where it was.

#include "engine/assets/AssetBundle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetBundleSave {
    bool ok = false;
    std::string path;  // the stored bundle file when ok
    std::string error; // names the bundle and what failed
};

class AssetBundleStore {
public:
    explicit AssetBundleStore(std::string root);
    // The store under the persistent data folder.
    [[nodiscard]] static AssetBundleStore Default();

    [[nodiscard]] const std::string& Root() const { return root_; }
    [[nodiscard]] std::string PathFor(std::string_view name, int version) const;

    // Stores downloaded bytes as `version` of bundle `name`. The bytes must be a bundle of that name and
    // version, and with expectedCrc, of that CRC. An invalid bundle name is refused before any path is made.
    AssetBundleSave Save(std::string_view name, int version, std::string_view bytes,
                         std::optional<std::uint32_t> expectedCrc = std::nullopt);

    [[nodiscard]] bool Has(std::string_view name, int version) const;
    // Stored versions, oldest first.
    [[nodiscard]] std::vector<int> Versions(std::string_view name) const;
    [[nodiscard]] AssetBundleLoad Load(std::string_view name, int version,
                                       std::optional<std::uint32_t> expectedCrc = std::nullopt) const;
    // The newest stored version that loads; a damaged newer file is logged and skipped for an older one.
    [[nodiscard]] AssetBundleLoad LoadLatest(std::string_view name) const;

private:
    std::string root_;
};

} // namespace engine
