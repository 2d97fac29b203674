#pragma once
// The game's error handler, on the global store's object for the whole run: the error ring, the UDP error
// reports and the action watchdog. A caller names a step and a limit in game seconds before the step
// begins and finishes it when it ends; a step still watched when its time (and any extension owed) has run
// out is reported with the ring's lines, the ring is emptied, and the store handles the error by scene.
//
// The store adds the handler to its own object when it comes up, by the type name that
// RegisterServerLinkComponents registers. While it lives the handler's channel is the game's error
// channel (InstallErrorChannel), so core code, the store and the engine log hook all reach it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/errors/EnumActionState.h"
#include "core/errors/IErrorChannel.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "server_link/errors/ErrorRing.h"
#include "server_link/errors/SavedReports.h"
#include "server_link/errors/UDPPacket.h"

namespace platform {
class UdpSender;
}

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class ErrorChannel;

// The store holds the handler as its error channel on the main thread (GlobalData::errorHandlerCor); report
// threads hold the handler's thread-safe side, channel().
class ErrorHandlerCor : public engine::Component, public IErrorChannel {
public:
    struct CheckActionData {
        std::int64_t tick = 0; // UTC 100-ns ticks at which the watch was taken
        float waittime = 0;    // seconds of extension still owed
        engine::RoutineHandle cor;
        void AddWait(float seconds) { waittime += seconds; }
    };

    ErrorHandlerCor();
    ~ErrorHandlerCor() override;

    [[nodiscard]] std::shared_ptr<ErrorChannel> channel() const { return channel_; }
    [[nodiscard]] ErrorRing& ring();

    void WriteMsg(const std::string& msg) override;
    void WriteMsgParts(std::string_view head, std::string_view tail) override;
    void WriteLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) override;

    void ActionStart(EnumActionState step, float limit) override;
    void ActionExtend(EnumActionState step, float seconds) override;
    void ActionExtendAll(float seconds) override;
    void ActionFinish(EnumActionState step) override;
    void AbortAll() override;
    [[nodiscard]] bool IsWatched(EnumActionState step) const { return actions.count(step) > 0; }

    // The overrun report of a step: "action {0} time over!", each ring entry's JSON and a line feed, then
    // the step's name again. The ring is empty afterwards.
    void SendErrorUDP(EnumActionState step);
    // A report of a text that belongs to no step.
    void SendErrorUDP(const std::string& text) override;
    [[nodiscard]] static std::string OverrunText(EnumActionState step, const std::vector<ErrorInfo>& entries);

    // The saved-report file and the batch sender (SavedReports); no path of the game calls them yet.
    // Appends the packet to the saved-report file.
    void WriteUDPErrorLog(const UDPPacket& packet);
    // Sends every saved report, each on its own thread in file order, and deletes the file.
    void SendSavedUdpErrorLog();
    void AddTCPError(ErrorInfo info);
    // Sends the batch queue on a background thread.
    void SendError();
    void SendTCPData();
    bool SaveErrorFile();
    [[nodiscard]] std::vector<std::string> ReadErrorFile();
    // On a background thread: the saved file into the queue (saved reports go as reports), then the queue.
    void CheckLastError();
    [[nodiscard]] SavedReports& savedReports() { return *savedReports_; }

    // The game-log collector's socket, for the analytics lines.
    [[nodiscard]] std::shared_ptr<platform::UdpSender> udpLogClient() const { return udpLogClient_; }
    // A game-log line to the collector, sent on a background thread; a line that cannot go is dropped.
    void SendUDPlog(const std::string& text) const;
    // Sends from `socket`, or from a socket of its own for this one line when there is none.
    static void SendGameLogUDP(const std::shared_ptr<platform::UdpSender>& socket, const std::string& text);

    std::map<EnumActionState, CheckActionData> actions;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine WaitAction(EnumActionState step, float seconds);
    [[nodiscard]] ReportContext ContextNow() const;
    CheckActionData SpawnActionData();

    std::shared_ptr<ErrorChannel> channel_;
    std::shared_ptr<platform::UdpSender> udpLogClient_;
    std::unique_ptr<SavedReports> savedReports_;
    std::string path;
};

// The thread-safe side of the handler that the store and the log hook hold; it may outlive the handler
// (a report on its way), and then the watchdog calls do nothing.
class ErrorChannel : public IErrorChannel {
public:
    // The report socket is bound to `localPort` (the error collector's port when the handler starts),
    // or to one the system picks when that port is taken.
    explicit ErrorChannel(int localPort);
    ~ErrorChannel() override;

    void WriteMsg(const std::string& msg) override { ring_.WriteMsg(msg); }
    void WriteMsgParts(std::string_view head, std::string_view tail) override { ring_.WriteMsg(head, tail); }
    void WriteLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) override {
        ring_.Write(condition, stackTrace, type);
    }
    // With the store's context of the moment (GlobalData::ReportContextNow).
    void SendErrorUDP(const std::string& text) override;
    void ActionStart(EnumActionState step, float limit) override;
    void ActionExtend(EnumActionState step, float seconds) override;
    void ActionExtendAll(float seconds) override;
    void ActionFinish(EnumActionState step) override;
    void AbortAll() override;

    // Sends one packet on a background thread to the error collector ("host" with the error port, or
    // "host:port"); a report that cannot go is dropped.
    void Send(const UDPPacket& packet);
    // The same for a datagram already written (a saved report).
    void SendText(const std::string& datagram);
    [[nodiscard]] ErrorRing& ring() { return ring_; }
    // The report socket's local port; 0 once closed.
    [[nodiscard]] int LocalPort() const;
    void Close();

private:
    friend class ErrorHandlerCor;
    [[nodiscard]] ErrorHandlerCor* HandlerHere() const;

    ErrorRing ring_;
    std::shared_ptr<platform::UdpSender> udpErrClient_;
    engine::Ref<ErrorHandlerCor> handler_;
    std::uint32_t engineSerial_ = 0;
};

// Registers ErrorHandlerCor for scene descriptions (part of RegisterServerLinkComponents).
void RegisterErrorHandlerCor(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
