#pragma once
// What the core asks of the game's error handler: the error ring, the UDP error reports and the action
// watchdog. The handler belongs to the server link, a floor above the core; when it comes up it installs
// its channel (InstallErrorChannel, ErrorReport.h), and from then on core code, the global store and the
// engine log hook all reach it through that one channel.

#include <optional>
#include <string>
#include <string_view>

#include "core/errors/EnumActionState.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {

// What a report says about the moment it was made: read from the store on the main thread, or taken from
// the store's last snapshot when a background thread reports (GlobalData::ReportContextNow).
struct ReportContext {
    std::optional<std::string> sPack; // the player's package code; none before a record is loaded
    std::string country;
    int actId = 0; // ty + actID * 10 of the last act request
    int sNo = 0;   // the running stage; 0 outside a stage
    int uid = 0;
    std::string fbid;
    int version = 0; // the store object's own version number

    friend bool operator==(const ReportContext&, const ReportContext&) = default;
};

class IErrorChannel {
public:
    virtual ~IErrorChannel() = default;

    // Any thread.
    virtual void WriteMsg(const std::string& msg) = 0;
    // The ring line head + tail. A ring that keeps its own slots takes the parts without building a string.
    virtual void WriteMsgParts(std::string_view head, std::string_view tail) {
        std::string line;
        line.reserve(head.size() + tail.size());
        line.append(head).append(tail);
        WriteMsg(line);
    }
    virtual void WriteLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) = 0;
    // A report of a text that belongs to no step; the channel adds the moment's context. Never blocks.
    virtual void SendErrorUDP(const std::string& text) = 0;

    // Main thread: the watchdog.
    virtual void ActionStart(EnumActionState step, float limit) = 0;
    virtual void ActionExtend(EnumActionState step, float seconds) = 0;
    virtual void ActionExtendAll(float seconds) = 0;
    virtual void ActionFinish(EnumActionState step) = 0;
    virtual void AbortAll() = 0;
};

} // namespace Tarvo::Lib
