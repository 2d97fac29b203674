/*
 * Watches running steps with coroutines and reports errors over UDP. ActionStart records a step
 * and starts WaitAction; ActionFinish removes both, and if the wait ends first the step is
 * reported with the ring's entries and passed to the store. ErrorChannel owns the ring and the
 * report socket, and forwards watchdog calls to the handler only inside the handler's own engine.
 * Awake creates the channel, the game-log socket and the saved reports, so the handler's other
 * calls need it to have run.
 */
#include "server_link/errors/ErrorHandlerCor.h"

#include <charconv>

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "platform/net/UdpSender.h"

namespace Tarvo::Lib {

namespace {

// 100-ns ticks from 0001-01-01, as the watch records keep them.
std::int64_t UtcTicksNow() { return UtilTime::UnixTickToDateTimeTick(0) + engine::Clock::UtcNowMs() * 10000; }

// The whole text must be a number: "9000" passes, while "9000x" stops before the end and an empty
// text has no digits, so both fail.
bool ParsePort(const std::string& text, int& port) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, port);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

// --- ErrorChannel ---

ErrorChannel::ErrorChannel(int localPort) : udpErrClient_(std::make_shared<platform::UdpSender>(localPort)) {}

int ErrorChannel::LocalPort() const { return udpErrClient_ ? udpErrClient_->LocalPort() : 0; }

ErrorChannel::~ErrorChannel() = default;

ErrorHandlerCor* ErrorChannel::HandlerHere() const {
    engine::Engine* e = engine::Engine::Current();
    // The serial is compared before handler_ is read. With no current engine, or one other than
    // the engine that ran Awake, the result is null and the watchdog calls below do nothing.
    if (!e || e->serial() != engineSerial_) return nullptr;
    return handler_.get();
}

void ErrorChannel::SendErrorUDP(const std::string& text) {
    Send(UDPPacket::Make(EnumActionState::None, GlobalData::ReportContextNow(), text));
}

void ErrorChannel::Send(const UDPPacket& packet) { SendText(packet.ToJsonText()); }

void ErrorChannel::SendText(const std::string& datagram) {
    const std::string url = GlobalData::errorUrl();
    std::string host = url;
    int port = GlobalData::errorPort();
    // Exactly one colon marks "host:port". An address with several colons, as in IPv6, stays whole
    // and uses the error port. "host:" has an empty port text and is dropped.
    if (const auto colon = url.find(':'); colon != std::string::npos && url.find(':', colon + 1) == std::string::npos) {
        host = url.substr(0, colon);
        if (!ParsePort(url.substr(colon + 1), port)) return; // not a port: the report is lost
    }
    if (host.empty() || !udpErrClient_) return; // no collector configured
    udpErrClient_->SendTo(host, port, datagram);
}

void ErrorChannel::ActionStart(EnumActionState step, float limit) {
    if (ErrorHandlerCor* h = HandlerHere()) h->ActionStart(step, limit);
}
void ErrorChannel::ActionExtend(EnumActionState step, float seconds) {
    if (ErrorHandlerCor* h = HandlerHere()) h->ActionExtend(step, seconds);
}
void ErrorChannel::ActionExtendAll(float seconds) {
    if (ErrorHandlerCor* h = HandlerHere()) h->ActionExtendAll(seconds);
}
void ErrorChannel::ActionFinish(EnumActionState step) {
    if (ErrorHandlerCor* h = HandlerHere()) h->ActionFinish(step);
}
void ErrorChannel::AbortAll() {
    if (ErrorHandlerCor* h = HandlerHere()) h->AbortAll();
}

void ErrorChannel::Close() {
    if (udpErrClient_) udpErrClient_->Close();
}

// --- ErrorHandlerCor ---

ErrorHandlerCor::ErrorHandlerCor() = default;
ErrorHandlerCor::~ErrorHandlerCor() = default;

// Valid only from Awake on, as the channel does not exist earlier.
ErrorRing& ErrorHandlerCor::ring() { return channel_->ring(); }

void ErrorHandlerCor::Awake() {
    path = engine::Application::PersistentDataPath();
    savedReports_ = std::make_unique<SavedReports>(path);
    // Both sockets leave from the collectors' ports of this moment (the defaults, as the handler starts
    // before the first web reply and the game data); a port that is taken gives way to one the system picks.
    channel_ = std::make_shared<ErrorChannel>(GlobalData::errorPort());
    // The back reference, the serial and the ring's size are set before the channel is installed
    // below, so whoever reaches it finds it complete. Without the first two, HandlerHere would
    // give null.
    channel_->handler_ = engine::Ref<ErrorHandlerCor>(this);
    channel_->engineSerial_ = engine()->serial();
    channel_->ring_.SetCapacity(static_cast<std::size_t>(std::max(GlobalData::maxLogCount, 1)));
    udpLogClient_ = std::make_shared<platform::UdpSender>(GlobalData::gamelogPort());

    // Installed as the handler comes up, so errors in the rest of the store's start-up reach the collector.
    InstallErrorChannel(channel_);
}

void ErrorHandlerCor::SendUDPlog(const std::string& text) const { SendGameLogUDP(udpLogClient_, text); }

void ErrorHandlerCor::SendGameLogUDP(const std::shared_ptr<platform::UdpSender>& socket, const std::string& text) {
    // The collector's address is used as it stands, with the game-log port.
    const std::string url = GlobalData::gamelogUrl();
    const int port = GlobalData::gamelogPort();
    if (url.empty() || port <= 0 || port > 65535) return; // no collector: the line is dropped
    // A closed socket is treated like a missing one, so a late line can still leave from a one-off
    // socket.
    if (socket && socket->IsOpen()) socket->SendTo(url, port, text);
    else platform::UdpSender::SendOnce(url, port, text);
}

void ErrorHandlerCor::OnDestroy() {
    // Taken out as the game's channel before its socket closes, so new reports are not directed to
    // a closed one. Holders of the shared pointer keep the object itself alive.
    RemoveErrorChannel(channel_.get());
    if (channel_) channel_->Close();
    if (udpLogClient_) udpLogClient_->Close();
}

void ErrorHandlerCor::WriteMsg(const std::string& msg) { channel_->WriteMsg(msg); }

void ErrorHandlerCor::WriteMsgParts(std::string_view head, std::string_view tail) {
    channel_->WriteMsgParts(head, tail);
}

void ErrorHandlerCor::WriteLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    channel_->WriteLog(condition, stackTrace, type);
}

ErrorHandlerCor::CheckActionData ErrorHandlerCor::SpawnActionData() {
    CheckActionData rec;
    rec.tick = UtcTicksNow();
    rec.waittime = 0;
    return rec;
}

void ErrorHandlerCor::ActionStart(EnumActionState step, float limit) {
    if (step == EnumActionState::None) return;
    // A step started with limit 10 and again five seconds later with limit 30 still runs out at
    // 10.
    if (actions.count(step)) return; // the running watch keeps its deadline and what it is owed
    // The record must exist before the routine starts, as WaitAction gives up on a step it cannot
    // find.
    actions[step] = SpawnActionData();
    engine::RoutineHandle cor = StartCoroutine(WaitAction(step, limit));
    // Looked up again rather than written through actions[step], which would bring the step back
    // if the routine had already ended and removed it.
    if (auto it = actions.find(step); it != actions.end()) it->second.cor = cor;
}

void ErrorHandlerCor::ActionExtend(EnumActionState step, float seconds) {
    // The running wait is not lengthened; the seconds add up in the record and WaitAction serves
    // them when that wait ends.
    if (auto it = actions.find(step); it != actions.end()) it->second.AddWait(seconds);
}

void ErrorHandlerCor::ActionExtendAll(float seconds) {
    std::vector<EnumActionState> steps;
    for (const auto& [step, rec] : actions) steps.push_back(step);
    for (EnumActionState step : steps) ActionExtend(step, seconds);
}

void ErrorHandlerCor::ActionFinish(EnumActionState step) {
    auto it = actions.find(step);
    if (it == actions.end()) return;
    // Copied first, because the handle is destroyed with the record on the next line.
    engine::RoutineHandle cor = it->second.cor;
    actions.erase(it);
    StopCoroutine(cor);
}

void ErrorHandlerCor::AbortAll() {
    // The steps are copied because ActionFinish erases from the map, which would invalidate the
    // iterator of a loop over it.
    std::vector<EnumActionState> abortList;
    for (const auto& [step, rec] : actions) abortList.push_back(step);
    for (EnumActionState step : abortList) ActionFinish(step);
}

// One wait of a watched step. With limit 10 and an extension of 5 at second 3, the first wait ends
// at 10, finds 5 owed and starts another that ends at 15. If nothing was added meanwhile, the step
// is reported then.
engine::Routine ErrorHandlerCor::WaitAction(EnumActionState step, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Looked up only after the wait, since the step may have been finished while this routine
    // slept.
    auto it = actions.find(step);
    if (it == actions.end()) co_return;
    if (it->second.waittime > 0) {
        // Time owed while this wait ran is served now; the step runs out only after a wait nothing extended.
        const float owed = it->second.waittime;
        // Cleared before the new wait starts; otherwise that wait would find the same debt and
        // renew itself without end.
        it->second.waittime = 0;
        engine::RoutineHandle next = StartCoroutine(WaitAction(step, owed));
        // The record must hold the new routine's handle, or ActionFinish would stop the old wait
        // and leave this one running.
        if (auto again = actions.find(step); again != actions.end()) again->second.cor = next;
        co_return;
    }
    // Removed before the report and the store's reaction, so an AbortAll or a new ActionStart made
    // from there neither stops this running routine nor takes the step for one still watched.
    actions.erase(it);
    SendErrorUDP(step);
    // Comes after the report, so the report carries the store's context from before it reacts.
    // Without a store on this object, only the report is made.
    if (GlobalData* gd = GetComponent<GlobalData>()) gd->UDPError(step);
}

void ErrorHandlerCor::WriteUDPErrorLog(const UDPPacket& packet) { savedReports_->Append(packet.ToJsonText()); }

void ErrorHandlerCor::SendSavedUdpErrorLog() {
    for (const std::string& datagram : savedReports_->TakeFile()) channel_->SendText(datagram);
}

// These calls use savedReports_ without a test, so they too are valid only after Awake.
void ErrorHandlerCor::AddTCPError(ErrorInfo info) { savedReports_->AddTCPError(std::move(info)); }
void ErrorHandlerCor::SendError() { savedReports_->SendError(); }
void ErrorHandlerCor::SendTCPData() { savedReports_->SendTCPData(); }
bool ErrorHandlerCor::SaveErrorFile() { return savedReports_->SaveErrorFile(); }
std::vector<std::string> ErrorHandlerCor::ReadErrorFile() { return savedReports_->ReadErrorFile(); }

void ErrorHandlerCor::CheckLastError() {
    // The callback holds neither the handler nor a share of the channel, as it may run after both
    // are gone. lock() keeps the channel alive for one send; once it is gone, the datagram is
    // dropped.
    std::weak_ptr<ErrorChannel> weak = channel_;
    savedReports_->CheckLastError([weak](const std::string& datagram) {
        if (auto c = weak.lock()) c->SendText(datagram);
    });
}

ReportContext ErrorHandlerCor::ContextNow() const {
    // Reads the store on this same object; without one, the report goes out with a default
    // context.
    if (const GlobalData* gd = GetComponent<GlobalData>()) return gd->MakeReportContext();
    return {};
}

std::string ErrorHandlerCor::OverrunText(EnumActionState step, const std::vector<ErrorInfo>& entries) {
    const std::string name(EnumActionStateName(step));
    // No line feed follows the heading. For a step named X and no entries the text is "action X
    // time over!X"; with one entry it is the heading, the entry's JSON, a line feed and X.
    std::string text = "action " + name + " time over!";
    for (const ErrorInfo& info : entries) {
        text += info.ToJsonText();
        text += '\n';
    }
    text += name;
    return text;
}

void ErrorHandlerCor::SendErrorUDP(EnumActionState step) {
    const ReportContext context = ContextNow();
    // TakeAll empties the ring, so the next overrun carries only entries written since this one.
    channel_->Send(UDPPacket::Make(step, context, OverrunText(step, channel_->ring().TakeAll())));
}

void ErrorHandlerCor::SendErrorUDP(const std::string& text) {
    // The ring is left as it is, so its entries stay for the next overrun report.
    channel_->Send(UDPPacket::Make(EnumActionState::None, ContextNow(), text));
}

void RegisterErrorHandlerCor(engine::ComponentRegistry& r) {
    r.Register<ErrorHandlerCor>(GlobalData::kErrorHandlerType);
}

} // namespace Tarvo::Lib
