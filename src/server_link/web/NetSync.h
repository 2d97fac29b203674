#pragma once
// A background sender that posts the latest player record (while in the lobby) or stage record (while in
// a stage) to a web address every ten minutes. The texts are replaced whole under a lock, so a sending
// thread always reads one complete record. The address is empty until something names one, and an empty
// address sends nothing: the first post fails and ends its thread. A thread also ends when the sender goes.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tarvo::Lib {

class NetSync {
public:
    static constexpr std::chrono::milliseconds kPeriod{600000};

    NetSync() = default;
    ~NetSync();
    NetSync(const NetSync&) = delete;
    NetSync& operator=(const NetSync&) = delete;

    void SetUsrstr(std::string text);
    void SetStagestr(std::string text);
    void SetIslobby(bool value);
    [[nodiscard]] std::string usrstr() const;
    [[nodiscard]] std::string stagestr() const;
    [[nodiscard]] bool islobby() const;

    // The address posted to (empty: nothing goes) and the pause between posts.
    std::string url;
    std::chrono::milliseconds period = kPeriod;

    // Each starts a thread of its own.
    void LobbyProcess();
    void StageProcess();
    // The loops the threads run: while in the lobby (or while in a stage) post, then sleep.
    void SendLobby();
    void SendStage();
    // One form post of the text's bytes; the reply is read to its end and let go. False when it failed.
    static bool Send(const std::string& url, const std::string& senddata);

private:
    // Send to `url`, given up when the sender is going.
    bool Post(const std::string& senddata);
    // Sleeps a period; false when the sender is going.
    bool Sleep();

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stopping_ = false;
    std::string usrstr_, stagestr_;
    bool islobby_ = false;
    std::vector<std::thread> threads_;
};

} // namespace Tarvo::Lib
