#pragma once
// What one asynchronous bundle load has read so far; shared by its requests and the assets that step it.

#include "engine/assets/AssetBundle.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace engine::detail {

struct BundleLoadState {
    std::string path;
    std::optional<std::uint32_t> expectedCrc;
    std::ifstream file;
    std::string bytes;
    std::size_t size = 0;
    bool opened = false;
    float progress = 0;
    bool done = false;
    std::shared_ptr<const AssetBundle> bundle;
    std::string error;
};

} // namespace engine::detail
