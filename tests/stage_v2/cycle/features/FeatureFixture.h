#pragma once
// The stage hub fixture with a result grid to fill and the features' event partners recorded: tests
// stand in for the engine, the reel group and the evaluator by raising their events.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/errors/IErrorChannel.h"
#include "core/events/EventBag.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {

// Records the action watchdog's calls as "extend Engine_FreeSpin 0.5", "extendAll 2", "finish Engine_Respin".
class WatchRecorder : public Lib::IErrorChannel {
public:
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string&) override {}
    void ActionStart(Lib::EnumActionState s, float limit) override { Add("start", s, limit); }
    void ActionExtend(Lib::EnumActionState s, float seconds) override { Add("extend", s, seconds); }
    void ActionExtendAll(float seconds) override { calls.push_back("extendAll " + Number(seconds)); }
    void ActionFinish(Lib::EnumActionState s) override { calls.push_back("finish " + Name(s)); }
    void AbortAll() override {}

    std::vector<std::string> calls;

private:
    static std::string Name(Lib::EnumActionState s) { return std::string(Lib::EnumActionStateName(s)); }
    static std::string Number(float v) {
        std::string t = std::to_string(v);
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    }
    void Add(const char* what, Lib::EnumActionState s, float v) {
        calls.push_back(std::string(what) + " " + Name(s) + " " + Number(v));
    }
};

class FeatureFixture : public StageHubFixture {
protected:
    FeatureFixture() {
        sd->reelCount = 5;
        Fill(5, 3, 0);
    }
    ~FeatureFixture() override {
        if (watch_) Lib::RemoveErrorChannel(watch_.get());
    }

    // From here on the watchdog's calls are recorded instead of captured.
    WatchRecorder& Watch() {
        if (!watch_) {
            watch_ = std::make_shared<WatchRecorder>();
            Lib::InstallErrorChannel(watch_);
        }
        return *watch_;
    }

    // A grid of `reels` x `rows` cells holding `symbol`.
    void Fill(int reels, int rows, int symbol) {
        sd->reelCount = reels;
        sd->pResultSymbol.assign(static_cast<std::size_t>(reels),
                                 std::vector<int>(static_cast<std::size_t>(rows), symbol));
    }
    // Puts `symbol` on the first `n` cells, reel by reel from the top.
    void Place(int symbol, int n) {
        for (auto& reel : sd->pResultSymbol)
            for (int& cell : reel)
                if (n > 0) cell = symbol, --n;
    }
    // Hears each event into `events` under its own name.
    void HearAll(const std::vector<std::pair<Lib::EnumEvent, std::string>>& list) {
        for (const auto& [e, name] : list) Hear(e, name);
    }

private:
    std::shared_ptr<WatchRecorder> watch_;
};

} // namespace Tarvo::StageScene_v2::testing
