#pragma once
// The keep-or-fetch rule of the title's lobby, advert and lobby-icon bundles, from the stored file's
// version, the version the game data names, the bundle level that version needs and the app's own.

namespace Tarvo::LobbyScene {

enum class BundleStep {
    Keep,    // the stored file stays: it is current, or the newer one needs a newer app
    Replace, // a stored file is older: the named version is fetched, and replaces it once written
    Fetch,   // nothing stored: the named version is fetched
    None,    // nothing stored and the named version needs a newer app: nothing to load
};

[[nodiscard]] constexpr BundleStep KeepOrFetch(bool fileExists, int storedVer, int ver, int base, int appBase) {
    if (fileExists) return (storedVer >= ver || appBase < base) ? BundleStep::Keep : BundleStep::Replace;
    return appBase >= base ? BundleStep::Fetch : BundleStep::None;
}

} // namespace Tarvo::LobbyScene
