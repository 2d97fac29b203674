#pragma once
// The older form of the error handler: a plain object with the same error ring and reports, but with a
// list of running steps shared by every instance instead of timed watches. A stuck step is reported only
// when something asks for it (SendErrorUDP without a text); nothing runs on a timer. The live game uses
// ErrorHandlerCor.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/errors/EnumActionState.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "server_link/errors/ErrorRing.h"
#include "server_link/errors/SavedReports.h"
#include "server_link/errors/UDPPacket.h"

namespace Tarvo::Lib {

class ErrorHandler {
public:
    // The steps marked as running, shared by every handler of the engine.
    struct Actions : engine::EngineSystem {
        std::vector<EnumActionState> actions; // in the order marked; a step may be listed twice
        int voidActionCount = 0;
    };

    static constexpr int kPoolSize = 10;

    ErrorHandler();

    // The persistent data folder and the entry pool.
    void Init();
    [[nodiscard]] const std::string& path() const { return path_; }

    void Write(const ErrorInfo& info);
    void Write(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    [[nodiscard]] ErrorInfo NewErrorInfo();
    void Despawn(ErrorInfo info);
    [[nodiscard]] ErrorRing& ring() { return ring_; }
    [[nodiscard]] std::size_t PoolCount() const;

    static void ActionStart(EnumActionState action);
    static void ActionFinish(EnumActionState action);
    [[nodiscard]] static std::vector<EnumActionState> ListedActions();
    [[nodiscard]] static int VoidActionCount();

    // The report of the newest listed step, with the ring's entries (each entry's JSON and a line feed);
    // the ring is emptied. Nothing when no step is listed.
    void SendErrorUDP();
    // A report of a text; also written to the debug log as a warning.
    void SendErrorUDP(const std::string& text);
    // The report's text for these entries.
    [[nodiscard]] static std::string ReportText(const std::vector<ErrorInfo>& entries);
    // Sends from a socket of its own, bound to the error port, closed when done.
    static void SendUDPData(const UDPPacket& packet);

    // The batch sender of the saved reports.
    void AddTCPError(ErrorInfo info);
    void SendError();
    void CheckLastError();
    [[nodiscard]] std::vector<std::string> ReadErrorFile();
    bool SaveErrorFile();
    void SendTCPData();

private:
    static Actions& State();

    std::string path_;
    ErrorRing ring_;
    mutable std::mutex poolMutex_;
    std::vector<ErrorInfo> errorInfoPool_;
    std::unique_ptr<SavedReports> saved_;
};

} // namespace Tarvo::Lib
