#pragma once
// What the title hands the lobby, until the title is built: the web handler on the global store's object,
// the guest's first request to the game web server (its login, the game data and the player the server
// keeps), the in-app server with that game data (or the local game data copy when the server gives
// none), the login act, the stage bundles the data folder ships put where a download would put them, and
// the lobby scene. Once the title stands, loading the title scene takes the place of this one call.

#include <chrono>
#include <filesystem>
#include <functional>

#include "engine/base/Result.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::App {

struct InterimTitleOptions {
    std::filesystem::path dataDir;
    bool newPlayer = false;        // no player record was kept: the server's record (if any) is taken
    std::chrono::seconds wait{20}; // the bound on the first request's answer, in wall-clock time
};

// Steps the engine's frames (through `step`) while the first request is under way.
engine::Result<void> EnterLobbyWithoutTitle(Lib::GlobalData& gd, const InterimTitleOptions& options,
                                            const std::function<void()>& step);

// The sample stage bundles of the data folder, recorded as downloaded at the game data's versions.
engine::Result<void> PlaceShippedStageBundles(const Lib::GlobalData& gd, const std::filesystem::path& dataDir);

} // namespace Tarvo::App
