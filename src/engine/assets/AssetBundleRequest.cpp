/*
 * Each getter reads the shared load state and falls back to a finished, bundle-less answer when
 * the handle is empty.
 */
#include "engine/assets/AssetBundleRequest.h"

#include "engine/assets/BundleLoadState.h"

namespace engine {

namespace {
// error() and path() return references, so an empty handle needs a string that outlives the call.
const std::string kEmpty;
}

float AssetBundleRequest::progress() const { return state_ ? state_->progress : 1.0f; }
bool AssetBundleRequest::isDone() const { return !state_ || state_->done; }
std::shared_ptr<const AssetBundle> AssetBundleRequest::assetBundle() const { return state_ ? state_->bundle : nullptr; }
const std::string& AssetBundleRequest::error() const { return state_ ? state_->error : kEmpty; }
const std::string& AssetBundleRequest::path() const { return state_ ? state_->path : kEmpty; }

} // namespace engine
