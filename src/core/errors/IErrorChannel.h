#pragma once
// What the global store asks of the game's error handler (the error ring, the UDP error reports and the
// action watchdog). The handler belongs to the server link, a floor above the core: it registers a maker
// with GlobalData::SetErrorChannelMaker at start-up, and the store calls it when it comes up, so the
// handler lands on the store's own object.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/errors/EnumActionState.h"
#include "engine/base/Log.h"

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace Tarvo::Lib {

// What a report says about the moment it was made: read from the store on the main thread, or taken from
// the store's last snapshot when a background thread reports.
struct ReportContext {
    std::optional<std::string> sPack; // the player's package code; none before a record is loaded
    std::string country;
    int actId = 0;        // ty + actID * 10 of the last act request
    int sNo = 0;          // the running stage; 0 outside a stage
    int uid = 0;
    std::string fbid;
    int version = 0;      // the store object's own version number

    friend bool operator==(const ReportContext&, const ReportContext&) = default;
};

class IErrorChannel {
public:
    virtual ~IErrorChannel() = default;

    // Any thread.
    virtual void WriteMsg(const std::string& msg) = 0;
    virtual void WriteLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) = 0;
    virtual void SendErrorUDP(const std::string& text, const ReportContext& context) = 0;

    // Main thread: the watchdog.
    virtual void ActionStart(EnumActionState step, float limit) = 0;
    virtual void ActionExtend(EnumActionState step, float seconds) = 0;
    virtual void ActionExtendAll(float seconds) = 0;
    virtual void ActionFinish(EnumActionState step) = 0;
    virtual void AbortAll() = 0;
};

// What a maker hands back: the channel (which may outlive the handler, for a report on its way; the watchdog
// calls then do nothing) and the handler component it added.
struct ErrorChannelParts {
    std::shared_ptr<IErrorChannel> channel;
    engine::Component* handler = nullptr;
};
// Adds the handler to `owner`; called on the main thread while the store comes up.
using ErrorChannelMaker = std::function<ErrorChannelParts(engine::GameObject& owner)>;

} // namespace Tarvo::Lib
