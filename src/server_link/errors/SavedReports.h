#pragma once
// Reports kept for later, and the older batch sender; no path of the game starts either yet.
//
// The saved-report file "<persistent folder>/errorLog" has one form for both of its writers: one JSON
// object a line, each the text of one datagram still to send (a report packet, or a ring entry of the
// batch sender). A reader sends every line longer than 5 characters that is a JSON object, in file
// order, and deletes the file, so nothing saved goes twice and nothing is left half read.
//
// The batch sender keeps its own queue of ring entries and sends each entry's JSON text as one datagram
// to the error collector's host and port (never the "host:port" form), from a socket of its own bound to
// the error port (or one the system picks when that is taken). A failed send is dropped and the next
// entry goes on. Sends run on background threads; the state they use is shared, so the handler may go
// while they run.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server_link/errors/ErrorInfo.h"

namespace Tarvo::Lib {

class SavedReports {
public:
    // Sends one datagram text the way a report goes (the error socket, "host" or "host:port").
    using ReportSender = std::function<void(const std::string& datagram)>;

    explicit SavedReports(std::string folder);

    [[nodiscard]] std::string FilePath() const;

    // Appends one datagram text as a line, making the file when missing; false (logged) when it cannot.
    bool Append(std::string_view datagram);
    // The lines worth sending (longer than 5 characters and a JSON object, compact), in file order, and
    // the file deleted; empty when there is no file.
    [[nodiscard]] std::vector<std::string> TakeFile();

    // The batch sender's queue.
    void AddTCPError(ErrorInfo info);
    [[nodiscard]] std::size_t QueuedCount() const;
    // Sends the queue and empties it, on the calling thread; waits (bounded) for the datagrams to leave.
    void SendTCPData();
    // The same on a background thread.
    void SendError();
    // Appends the queued entries to the file and empties the queue; nothing for an empty queue.
    bool SaveErrorFile();
    // Reads the file into the queue: entry lines join it; the other lines (saved report packets) are
    // handed back. The file is deleted.
    [[nodiscard]] std::vector<std::string> ReadErrorFile();
    // On a background thread: ReadErrorFile, the report packets sent with `reports`, then SendTCPData.
    void CheckLastError(ReportSender reports);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Tarvo::Lib
