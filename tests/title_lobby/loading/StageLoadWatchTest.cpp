#include <memory>
#include <string>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "title_lobby/support/LoadingFixture.h"

namespace Tarvo::LobbyScene::testing {
namespace {

using S = Lib::EnumSceneState;

// The watchdog's calls for the stage load, each with the virtual second it came at.
class WatchRecorder : public Lib::IErrorChannel {
public:
    struct Call {
        std::string what;
        float seconds;
        double at;
    };
    std::vector<Call> calls;
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string&) override {}
    void ActionStart(Lib::EnumActionState step, float limit) override { Add("start", step, limit); }
    void ActionExtend(Lib::EnumActionState step, float seconds) override { Add("extend", step, seconds); }
    void ActionExtendAll(float) override {}
    void ActionFinish(Lib::EnumActionState step) override { Add("finish", step, 0); }
    void AbortAll() override { calls.push_back({"abort", 0, engine::Time::time()}); }

private:
    void Add(const char* what, Lib::EnumActionState step, float s) {
        if (step == Lib::EnumActionState::StageLoad) calls.push_back({what, s, engine::Time::time()});
    }
};

class StageLoadWatch : public LoadingFixture {
protected:
    StageLoadWatch() {
        PutStageBundle();
        Lib::InstallErrorChannel(recorder);
    }
    ~StageLoadWatch() override { Lib::RemoveErrorChannel(recorder.get()); }
    [[nodiscard]] int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : recorder->calls) n += c.what == what ? 1 : 0;
        return n;
    }
    std::shared_ptr<WatchRecorder> recorder = std::make_shared<WatchRecorder>();
};

TEST_F(StageLoadWatch, ArmsFiveSecondsThenExtendsByHalfSecondsUntilTheGaugeIsFull) {
    answerStageInfo = false;
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    e.RunFor(2);
    // Nothing is watched while the stage info is awaited.
    EXPECT_EQ(Count("start"), 0);
    gd().stageStateString = R"({"sData": {}})";
    ASSERT_TRUE(e.RunUntil([this] { return Has("load 100"); }, 120));
    ASSERT_EQ(Count("start"), 1);
    for (const auto& c : recorder->calls)
        if (c.what == "start") EXPECT_EQ(c.seconds, 5);
    e.RunFor(3); // the stage has not filled the gauge yet
    EXPECT_GE(Count("extend"), 5);
    EXPECT_LE(Count("extend"), 7);
    for (const auto& c : recorder->calls)
        if (c.what == "extend") EXPECT_EQ(c.seconds, 0.5f);
    EXPECT_EQ(Count("finish"), 0);
    StageLoadScene::ProgressAdd(0.6f);
    ASSERT_TRUE(e.RunUntil([this] { return Has("unload StageLoad"); }, 240));
    EXPECT_EQ(Count("finish"), 1);
    const int extends = Count("extend");
    e.RunFor(2);
    EXPECT_EQ(Count("extend"), extends); // no extension after the gauge is full
}

TEST_F(StageLoadWatch, ComingUpStopsEveryWatch) {
    Enter(S::Es_LobbyScene, S::Es_LobbyScene);
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.front().what, "abort");
}

} // namespace
} // namespace Tarvo::LobbyScene::testing
