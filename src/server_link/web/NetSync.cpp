#include "server_link/web/NetSync.h"

#include "platform/net/HttpClient.h"

namespace Tarvo::Lib {

NetSync::~NetSync() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void NetSync::SetUsrstr(std::string text) {
    std::lock_guard lock(mutex_);
    usrstr_ = std::move(text);
}
void NetSync::SetStagestr(std::string text) {
    std::lock_guard lock(mutex_);
    stagestr_ = std::move(text);
}
void NetSync::SetIslobby(bool value) {
    std::lock_guard lock(mutex_);
    islobby_ = value;
}
std::string NetSync::usrstr() const {
    std::lock_guard lock(mutex_);
    return usrstr_;
}
std::string NetSync::stagestr() const {
    std::lock_guard lock(mutex_);
    return stagestr_;
}
bool NetSync::islobby() const {
    std::lock_guard lock(mutex_);
    return islobby_;
}

void NetSync::LobbyProcess() {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this] { SendLobby(); });
}

void NetSync::StageProcess() {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this] { SendStage(); });
}

bool NetSync::Sleep() {
    std::unique_lock lock(mutex_);
    return !cv_.wait_for(lock, period, [this] { return stopping_; });
}

void NetSync::SendLobby() {
    while (islobby()) {
        if (!Post(usrstr())) return;
        if (!Sleep()) return;
    }
}

void NetSync::SendStage() {
    while (!islobby()) {
        if (!Post(stagestr())) return;
        if (!Sleep()) return;
    }
}

namespace {

platform::HttpRequestPtr Start(const std::string& url, const std::string& senddata) {
    return platform::HttpClient::Shared().PostRaw(url, senddata, "application/x-www-form-urlencoded");
}

} // namespace

bool NetSync::Send(const std::string& url, const std::string& senddata) {
    if (url.empty()) return false;
    platform::HttpRequestPtr req = Start(url, senddata);
    // A worker thread: waiting here blocks no frame; the client's own time-outs bound the wait.
    while (!req->Wait(std::chrono::milliseconds(1000))) {}
    return req->error().empty();
}

bool NetSync::Post(const std::string& senddata) {
    if (url.empty()) return false;
    platform::HttpRequestPtr req = Start(url, senddata);
    while (!req->Wait(std::chrono::milliseconds(50))) {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            req->Cancel();
            return false;
        }
    }
    return req->error().empty();
}

} // namespace Tarvo::Lib
