#pragma once
// The loading scene's way back to the lobby (its LobbyLoad), which lives a floor above the popups: the
// loading scene puts its call here while it is up and takes it away when it goes. One per engine.

#include <functional>
#include <utility>

#include "engine/object/Engine.h"

namespace Tarvo::Lib {

class LobbyLoadSeam : public engine::EngineSystem {
public:
    static void Set(std::function<void()> lobbyLoad) { Get().lobbyLoad_ = std::move(lobbyLoad); }
    static void Clear() { Get().lobbyLoad_ = nullptr; }
    // False when no loading scene is up to take the call.
    static bool LobbyLoad() {
        engine::Engine* e = engine::Engine::Current();
        LobbyLoadSeam* seam = e ? e->FindSystem<LobbyLoadSeam>() : nullptr;
        if (!seam || !seam->lobbyLoad_) return false;
        const auto call = seam->lobbyLoad_; // the call may put another in its place
        call();
        return true;
    }

private:
    static LobbyLoadSeam& Get() { return engine::Engine::Get().System<LobbyLoadSeam>(); }
    std::function<void()> lobbyLoad_;
};

} // namespace Tarvo::Lib
