#include "title_lobby/bundles/BundleSprites.h"

#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteAtlas.h"

namespace Tarvo::LobbyScene {

int AddBundleSprites(const engine::AssetBundle& bundle) {
    int added = 0;
    for (const std::string& path : bundle.AssetPaths()) {
        if (bundle.TypeOf(path) != engine::AssetType::Sprite) continue;
        const auto text = bundle.LoadText(path);
        if (!text) continue;
        // A lone sprite without a name is known by its asset path.
        auto read = engine::SpriteAtlas::Current().LoadJson(*text, bundle.Name() + ":" + path, path);
        if (!read) {
            engine::Log::Warning("bundle sprites skipped: " + read.error());
            continue;
        }
        added += read.value();
    }
    return added;
}

} // namespace Tarvo::LobbyScene
