#include "server_link/errors/SavedReports.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "platform/net/UdpSender.h"

namespace Tarvo::Lib {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShortestLine = 5;
constexpr auto kSendWait = std::chrono::milliseconds(1000);

// An entry line: an object with the entry's three members of their types.
std::optional<ErrorInfo> ReadEntry(const nlohmann::ordered_json& j) {
    if (!j.is_object() || j.size() != 3) return std::nullopt;
    auto time = j.find("time");
    auto msg = j.find("errorMsg");
    auto stack = j.find("stackTrace");
    if (time == j.end() || !time->is_number_integer() || msg == j.end() || !msg->is_string() || stack == j.end() ||
        !stack->is_string())
        return std::nullopt;
    ErrorInfo info;
    info.time = time->get<std::int64_t>();
    info.errorMsg = msg->get<std::string>();
    info.stackTrace = stack->get<std::string>();
    return info;
}

void Detach(std::function<void()> work) {
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& e) {
        engine::Log::Warning(std::string("saved reports: no thread: ") + e.what());
    }
}

} // namespace

struct SavedReports::State {
    std::string folder;
    mutable std::mutex mutex; // the queue and the file
    std::deque<ErrorInfo> errorInfo;

    [[nodiscard]] std::string FilePath() const { return folder + "/errorLog"; }

    bool AppendLocked(std::string_view line) {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.put('\n');
        out.close();
        if (!out) {
            engine::Log::Warning("saved reports: cannot write " + FilePath());
            return false;
        }
        return true;
    }

    std::vector<std::string> TakeFileLocked() {
        std::vector<std::string> lines;
        const std::string file = FilePath();
        std::error_code ec;
        if (!fs::exists(file, ec)) return lines;
        {
            std::ifstream in(file, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.size() <= kShortestLine) continue;
                auto j = JsonText::ParseOrDiscarded(line);
                if (j.is_discarded() || !j.is_object()) {
                    engine::Log::Warning("saved reports: a line that is no report is skipped");
                    continue;
                }
                lines.push_back(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
            }
        }
        fs::remove(file, ec);
        return lines;
    }

    std::vector<std::string> ReadIntoQueue() {
        std::lock_guard lock(mutex);
        std::vector<std::string> others;
        for (std::string& line : TakeFileLocked()) {
            if (auto info = ReadEntry(JsonText::ParseOrDiscarded(line))) {
                errorInfo.push_back(std::move(*info));
            } else {
                others.push_back(std::move(line));
            }
        }
        return others;
    }

    void SendQueue() {
        std::deque<ErrorInfo> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(errorInfo);
        }
        if (batch.empty()) return;
        platform::UdpSender socket(GlobalData::errorPort()); // its own, closed when the queue is sent
        const std::string host = GlobalData::errorUrl();
        const int port = GlobalData::errorPort();
        for (const ErrorInfo& info : batch) socket.SendTo(host, port, info.ToJsonText());
        socket.WaitIdle(kSendWait);
    }
};

SavedReports::SavedReports(std::string folder) : state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
}

std::string SavedReports::FilePath() const { return state_->FilePath(); }

bool SavedReports::Append(std::string_view datagram) {
    std::lock_guard lock(state_->mutex);
    return state_->AppendLocked(datagram);
}

std::vector<std::string> SavedReports::TakeFile() {
    std::lock_guard lock(state_->mutex);
    return state_->TakeFileLocked();
}

void SavedReports::AddTCPError(ErrorInfo info) {
    std::lock_guard lock(state_->mutex);
    state_->errorInfo.push_back(std::move(info));
}

std::size_t SavedReports::QueuedCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->errorInfo.size();
}

void SavedReports::SendTCPData() { state_->SendQueue(); }

void SavedReports::SendError() {
    Detach([s = state_] { s->SendQueue(); });
}

bool SavedReports::SaveErrorFile() {
    std::lock_guard lock(state_->mutex);
    if (state_->errorInfo.empty()) return true;
    bool ok = true;
    for (const ErrorInfo& info : state_->errorInfo) ok = state_->AppendLocked(info.ToJsonText()) && ok;
    if (ok) state_->errorInfo.clear(); // they wait in the file now
    return ok;
}

std::vector<std::string> SavedReports::ReadErrorFile() { return state_->ReadIntoQueue(); }

void SavedReports::CheckLastError(ReportSender reports) {
    Detach([s = state_, reports = std::move(reports)] {
        for (const std::string& packet : s->ReadIntoQueue())
            if (reports) reports(packet);
        s->SendQueue();
    });
}

} // namespace Tarvo::Lib
