#pragma once
// What the socket act client asks of other parts of the game, filled at start-up by whoever provides it;
// kept on the engine, so each run (and each test) starts with none set.
// - sendCheckAction: run on the room routine's thread before each periodic room message (the engine-v1
//   plots of stages 100 and 600 set it to their social record flush);
// - setTokenInfo: hands a refreshed Facebook token and its expiry (unix ms) to the Facebook service.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "engine/object/Engine.h"

namespace Tarvo::Lib {

class SocketClientHooks : public engine::EngineSystem {
public:
    explicit SocketClientHooks(engine::Engine&) {}

    [[nodiscard]] static SocketClientHooks& Get() { return engine::Engine::Get().System<SocketClientHooks>(); }

    void SetSendCheckAction(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        sendCheckAction_ = std::move(action);
    }
    // Any thread.
    [[nodiscard]] std::function<void()> SendCheckAction() const {
        std::lock_guard lock(mutex_);
        return sendCheckAction_;
    }

    std::function<void(const std::string& token, std::int64_t expiryUnixMs)> setTokenInfo;

private:
    mutable std::mutex mutex_;
    std::function<void()> sendCheckAction_;
};

} // namespace Tarvo::Lib
