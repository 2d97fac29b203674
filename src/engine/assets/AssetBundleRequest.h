#pragma once
// An asset bundle loading over frames, for a loading screen's bar. The assets read a slice of the file
// at each frame's input phase (Assets::bundleBytesPerFrame), so progress moves with the frame loop,
// never with the wall clock; once the last byte is in, the bundle is checked whole as a plain load is,
// and on success it joins the assets. Progress runs from 0 to 0.9 while the file is read and is 1 once
// done, loaded or failed. A routine waits with `co_await request;`.
//
// The request is a handle: copies see the same load; an empty one reads as done, with no bundle.

#include "engine/assets/AssetBundle.h"
#include "engine/object/Routine.h"

#include <memory>
#include <string>

namespace engine {

namespace detail {
struct BundleLoadState;
}

class AssetBundleRequest {
public:
    AssetBundleRequest() = default;

    [[nodiscard]] float progress() const;
    [[nodiscard]] bool isDone() const;
    // The loaded bundle once done; null while loading and on failure.
    [[nodiscard]] std::shared_ptr<const AssetBundle> assetBundle() const;
    // Empty unless the load failed; names the file.
    [[nodiscard]] const std::string& error() const;
    [[nodiscard]] const std::string& path() const;

    // Waits until done (checked once a frame).
    [[nodiscard]] WaitUntil operator co_await() const {
        return WaitUntil([state = state_] { return AssetBundleRequest(state).isDone(); });
    }

private:
    friend class Assets;
    explicit AssetBundleRequest(std::shared_ptr<detail::BundleLoadState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::BundleLoadState> state_;
};

} // namespace engine
