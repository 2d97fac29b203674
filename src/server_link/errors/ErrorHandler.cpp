/*
 * Collects log entries in a ring and sends them over UDP together with the newest running step.
 * ActionStart and ActionFinish keep the shared step list, and SendErrorUDP reads its last entry.
 * The batch calls at the end pass to SavedReports, which exists only after Init; before that they
 * do nothing or return an empty result.
 */
#include "server_link/errors/ErrorHandler.h"

#include <algorithm>

#include "core/store/GlobalData.h"
#include "engine/object/Application.h"
#include "platform/net/UdpSender.h"

namespace Tarvo::Lib {

// At least one slot: a negative maxLogCount would otherwise turn into a huge size_t.
ErrorHandler::ErrorHandler() : ring_(static_cast<std::size_t>(std::max(GlobalData::maxLogCount, 1))) {}

ErrorHandler::Actions& ErrorHandler::State() { return engine::Engine::Get().System<Actions>(); }

void ErrorHandler::Init() {
    path_ = engine::Application::PersistentDataPath();
    saved_ = std::make_unique<SavedReports>(path_);
    std::lock_guard lock(poolMutex_);
    for (int i = 0; i < kPoolSize; ++i) errorInfoPool_.emplace_back();
}

std::size_t ErrorHandler::PoolCount() const {
    std::lock_guard lock(poolMutex_);
    return errorInfoPool_.size();
}

ErrorInfo ErrorHandler::NewErrorInfo() {
    std::lock_guard lock(poolMutex_);
    // The pool is no limit: when it is empty the caller gets a fresh entry, which Despawn later
    // adds to the pool.
    if (errorInfoPool_.empty()) return {};
    ErrorInfo info = std::move(errorInfoPool_.back());
    errorInfoPool_.pop_back();
    return info;
}

void ErrorHandler::Despawn(ErrorInfo info) {
    // Entries are reset on their way in, because NewErrorInfo hands them out as they are.
    info.time = 0;
    info.errorMsg.clear();
    info.stackTrace.clear();
    std::lock_guard lock(poolMutex_);
    errorInfoPool_.push_back(std::move(info));
}

void ErrorHandler::Write(const ErrorInfo& info) { ring_.WriteMsg(info.errorMsg); }

void ErrorHandler::Write(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    ring_.Write(condition, stackTrace, type);
}

void ErrorHandler::ActionStart(EnumActionState action) {
    Actions& s = State();
    s.actions.push_back(action);
    if (s.voidActionCount > 0) --s.voidActionCount;
}

void ErrorHandler::ActionFinish(EnumActionState action) {
    Actions& s = State();
    // Only the first match goes. With A, B, A listed, finishing A leaves B, A, so A is still the
    // step a report would name.
    if (auto it = std::find(s.actions.begin(), s.actions.end(), action); it != s.actions.end()) s.actions.erase(it);
    s.voidActionCount = 0;
}

std::vector<EnumActionState> ErrorHandler::ListedActions() { return State().actions; }

int ErrorHandler::VoidActionCount() { return State().voidActionCount; }

std::string ErrorHandler::ReportText(const std::vector<ErrorInfo>& entries) {
    std::string text;
    for (const ErrorInfo& e : entries) text += e.ToJsonText() + "\n";
    return text;
}

void ErrorHandler::SendErrorUDP() {
    const Actions& s = State();
    // Tested before TakeAll, so the ring keeps its entries when there is no step to report.
    if (s.actions.empty()) return; // nothing is stuck
    const EnumActionState step = s.actions.back();
    const UDPPacket packet = UDPPacket::Make(step, GlobalData::ReportContextNow(), ReportText(ring_.TakeAll()));
    engine::Log::Warning(packet.ToJsonText());
    SendUDPData(packet);
}

void ErrorHandler::SendErrorUDP(const std::string& text) {
    // Unlike the form without a text, this one leaves the ring and the step list alone.
    engine::Log::Warning(text);
    SendUDPData(UDPPacket::Make(EnumActionState::None, GlobalData::ReportContextNow(), text));
}

namespace {

void SendDatagram(const std::string& text) {
    const std::string host = GlobalData::errorUrl();
    const int port = GlobalData::errorPort();
    if (host.empty() || port <= 0 || port > 65535) return;
    {
        // One socket for this one packet; it waits for its datagram to leave as it closes.
        platform::UdpSender socket(port);
        // The inner block ends the socket's life before the log line below is written.
        socket.SendTo(host, port, text);
    }
    engine::Log::Info("send udp : " + text);
}

} // namespace

void ErrorHandler::SendUDPData(const UDPPacket& packet) { SendDatagram(packet.ToJsonText()); }

void ErrorHandler::AddTCPError(ErrorInfo info) {
    if (saved_) saved_->AddTCPError(std::move(info));
}
void ErrorHandler::SendError() {
    if (saved_) saved_->SendError();
}
void ErrorHandler::CheckLastError() {
    // Saved datagrams leave through SendDatagram too, each from its own short-lived socket.
    if (saved_) saved_->CheckLastError(SendDatagram);
}
std::vector<std::string> ErrorHandler::ReadErrorFile() {
    return saved_ ? saved_->ReadErrorFile() : std::vector<std::string>{};
}
bool ErrorHandler::SaveErrorFile() { return saved_ && saved_->SaveErrorFile(); }
void ErrorHandler::SendTCPData() {
    if (saved_) saved_->SendTCPData();
}

} // namespace Tarvo::Lib
