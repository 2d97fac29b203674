#include "shared_ui/SharedUiFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shared_ui/debug/DebugGui.h"
#include "shared_ui/debug/InvalidAABBFinder.h"
#include "shared_ui/debug/LoadingScript.h"
#include "shared_ui/debug/LogScript.h"
#include "shared_ui/debug/PlaceholderWidgets.h"
#include "shared_ui/debug/Recorder.h"

namespace Tarvo::Lib {
namespace {

class RecorderTest : public testing::SharedUiFixture {
protected:
    RecorderTest() {
        auto parsed = engine::AnimatorController::Parse(
            R"({"name": "Dancer", "defaultState": "a",
                "states": [{"name": "a", "length": 0.5}, {"name": "b", "length": 0.5}],
                "transitions": [{"from": "a", "to": "b", "exitTime": 1}, {"from": "b", "to": "a", "exitTime": 1}]})",
            "dancer");
        auto* go = engine::GameObject::Create("Dancer");
        go->SetActive(false);
        ani = go->AddComponent<engine::Animator>();
        ani->SetController(parsed.controller);
        rec = go->AddComponent<Recorder>();
        go->SetActive(true);
    }
    DebugGui& gui() { return DebugGui::Of(e); }
    engine::Animator* ani = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(RecorderTest, KeepsTheNewest499StateIds) {
    e.RunFrames(600);
    EXPECT_TRUE(rec->isRecording);
    ASSERT_EQ(rec->samples.size(), 499u);
    const int a = engine::StringToHash("Base Layer.a"), b = engine::StringToHash("Base Layer.b");
    for (int id : rec->samples) EXPECT_TRUE(id == a || id == b);
    // Half a second per state: about thirty samples of one, then of the other.
    EXPECT_NEAR(static_cast<double>(std::count(rec->samples.begin(), rec->samples.end(), a)), 499 / 2.0, 31);
    EXPECT_EQ(ani->recorderMode(), engine::AnimatorRecorderMode::Record);
}

TEST_F(RecorderTest, PauseTurnsToPlaybackWithItsScrubbingControls) {
    e.RunFrames(60);
    EXPECT_TRUE(gui().Shows("Pause"));
    EXPECT_FALSE(gui().Shows("Prev"));
    gui().Press("Pause");
    e.Step();
    EXPECT_FALSE(rec->isRecording);
    EXPECT_EQ(ani->recorderMode(), engine::AnimatorRecorderMode::Playback);
    const std::size_t kept = rec->samples.size();
    e.Step();
    EXPECT_EQ(rec->samples.size(), kept) << "no samples while playing back";
    for (const char* label : {"Prev", "Play", "Next"}) EXPECT_TRUE(gui().Shows(label)) << label;
    ASSERT_EQ(gui().controls().back().kind, DebugGui::Kind::Slider);
    EXPECT_FLOAT_EQ(gui().controls().back().width, 1920 - 10);
    const float t = ani->playbackTime();
    gui().Press("Next");
    e.Step();
    EXPECT_NEAR(ani->playbackTime(), t + 0.03f, 1e-4f);
    gui().Press("Prev");
    e.Step();
    EXPECT_NEAR(ani->playbackTime(), t, 1e-4f);
    gui().MoveSlider(ani->recorderStartTime() + 0.25f);
    e.Step();
    EXPECT_NEAR(ani->playbackTime(), ani->recorderStartTime() + 0.25f, 1e-4f);
    gui().Press("Play");
    e.Step();
    EXPECT_TRUE(rec->isRecording);
    EXPECT_LE(rec->samples.size(), 1u) << "recording again starts afresh";
    EXPECT_EQ(ani->recorderMode(), engine::AnimatorRecorderMode::Record);
}

class LogScriptTest : public testing::SharedUiFixture {
protected:
    LogScriptTest() {
        panel = engine::GameObject::Create("Scroll");
        auto* view = engine::GameObject::Create("View", panel);
        label = view->AddComponent<engine::Text>();
        auto* go = engine::GameObject::Create("Log");
        logger = go->AddComponent<LogScript>();
        logger->scrollLog = panel;
        logger->logView = view;
        e.Step();
    }
    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
    LogScript* logger = nullptr;
};

TEST_F(LogScriptTest, ALineGoesToTheLogAndOntoTheLabelWithATwelveHourTime) {
    EXPECT_EQ(logger->logText.get(), label);
    EXPECT_TRUE(logger->isShowing);
    engine::Clock::SetLocalOffsetMinutes(0);
    engine::Clock::SetUtc(2026, 12, 28, 14, 5, 9);
    engine::LogCapture log;
    logger->Log("net", "up");
    EXPECT_EQ(label->text(), "\n[02:05:09]::[net]: up");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "[net]: up"));
    engine::Clock::SetUtc(2026, 12, 28, 0, 0, 1);
    logger->Log("plain");
    EXPECT_EQ(label->text(), "\n[02:05:09]::[net]: up\n[12:00:01]::plain");
    logger->AddEnter();
    EXPECT_EQ(label->text().back(), '\n');
    logger->ClearLog();
    EXPECT_EQ(label->text(), "");
}

TEST_F(LogScriptTest, ShowHideTogglesThePanel) {
    logger->ShowHideLog();
    EXPECT_FALSE(panel->activeSelf());
    logger->ShowHideLog();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(LogScriptTest, WithoutALabelOnlyTheLogHearsIt) {
    logger->logText = nullptr;
    engine::LogCapture log;
    logger->Log("x", "y");
    EXPECT_TRUE(log.Contains("[x]: y"));
}

class SmallDebugTest : public testing::SharedUiFixture {};

TEST_F(SmallDebugTest, TheFinderLogsEveryZeroScaleThenCompletes) {
    auto* rootGo = engine::GameObject::Create("Root");
    auto* root = rootGo->AddComponent<engine::RectTransform>();
    auto* a = engine::GameObject::Create("a", rootGo);
    a->transform()->SetLocalScale({1, 0, 1});
    auto* b = engine::GameObject::Create("b", a);
    b->transform()->SetLocalScale({1, 1, 0});
    engine::GameObject::Create("c", rootGo);
    auto* finder = engine::GameObject::Create("Finder")->AddComponent<InvalidAABBFinder>();
    finder->root = root;
    engine::LogCapture log;
    finder->Check();
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "scale zero a");
    EXPECT_EQ(lines[1].text, "scale zero b");
    EXPECT_EQ(lines[2].text, "check complete");
}

TEST_F(SmallDebugTest, TheSpinnerTurnsOneStepPerTimeStep) {
    auto* img = engine::GameObject::Create("Spin")->AddComponent<engine::RectTransform>();
    auto* go = engine::GameObject::Create("Loading");
    go->SetActive(false);
    auto* s = go->AddComponent<LoadingScript>();
    s->image = img;
    s->timeStep = 0.25f;
    s->oneStepAngle = -30;
    go->SetActive(true);
    e.RunFor(0.2);
    EXPECT_FLOAT_EQ(img->localRotation(), 0);
    e.RunFor(0.1);
    EXPECT_FLOAT_EQ(img->localRotation(), -30);
    e.RunFor(0.75);
    EXPECT_FLOAT_EQ(img->localRotation(), -120);
}

TEST_F(SmallDebugTest, TestSaysWhenItRunsAndWhenItIsSwitchedOn) {
    engine::LogCapture log;
    auto* go = engine::GameObject::Create("T");
    go->AddComponent<Lib::Test>(); // qualified: inside a test body "Test" names the test base
    e.Step();
    go->SetActive(false);
    go->SetActive(true);
    const auto lines = log.Lines();
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"test active2", "test active", "test active2"}));
    auto* b = go->AddComponent<BuildButton>();
    b->Init();
    EXPECT_TRUE(b->isAab);
}

} // namespace
} // namespace Tarvo::Lib
