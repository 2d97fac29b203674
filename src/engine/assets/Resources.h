#pragma once
// Built-in resources found by path: text assets (templates, sprite and clip metadata, animator
// controllers, texts) under Application::DataPath() + "/resources", then the assets of the bundles
// registered here, in the order they were added. A path may leave out its ".json" or ".txt" ending
// ("Common/portraits/3"). Paths that would leave the folder are refused. Main thread only.

#include "engine/assets/AssetBundle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // root: the built-in folder; by default the shipped data's "resources" folder.
    explicit Resources(std::string root = DefaultRoot());
    [[nodiscard]] static std::string DefaultRoot();

    [[nodiscard]] const std::string& Root() const { return root_; }

    // The asset's text; nullopt and a warning naming the path when it is nowhere or the path is unsafe.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view path) const;
    [[nodiscard]] bool Exists(std::string_view path) const;

    // Bundles searched after the built-in folder. The list keeps each bundle alive until removed;
    // an unloaded bundle is skipped.
    void AddBundle(std::shared_ptr<const AssetBundle> bundle);
    void RemoveBundle(std::string_view name);
    void ClearBundles() { bundles_.clear(); }
    [[nodiscard]] const std::vector<std::shared_ptr<const AssetBundle>>& Bundles() const { return bundles_; }

private:
    [[nodiscard]] std::optional<std::string> Find(std::string_view path, bool read) const;

    std::string root_;
    std::vector<std::shared_ptr<const AssetBundle>> bundles_;
};

} // namespace engine
