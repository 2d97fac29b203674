/*
 * Steps an AnimatorControllerRunner by hand, without a scene, and checks the state, clock,
 * parameters, events and warnings it shows afterwards. Most tests build a Fixture, which runs the
 * shared panel controller and keeps a list of the events that fired; they set parameters or call
 * Play, advance by frames of 1/60 s and then look at the runner. A parameter that is set moves
 * nothing until the next Update, while Play and Rebind take effect at once. The last two tests
 * need no runner and check the parsed controller and the errors of Parse.
 */
#include "engine/animation/AnimatorControllerRunner.h"
#include "engine/base/Log.h"
#include "engine/tween/TweenTestAllocations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Sixty steps make one second, which is how the frame counts below are read: 30 frames are 0.5 s
// and 15 are 0.25 s. 1/60 has no exact float value, so sums of it are compared with a tolerance.
constexpr float kStep = 1.0f / 60.0f;

// A panel that appears on a trigger, shows, and goes back to idle on a bool; a level above 2 from any
// state shows the big win, which leaves at its end only once the rate is low; "fade" crossfades home.
constexpr const char* kPanel = R"({
  "name": "Panel", "defaultState": "idle",
  "parameters": [{"name": "appear", "type": "trigger"}, {"name": "ns", "type": "bool"},
                 {"name": "level", "type": "int", "default": 1}, {"name": "rate", "type": "float", "default": 0.5}],
  "states": [
    {"name": "idle", "length": 1, "loop": true, "events": [{"time": 0, "function": "IdleStart"}]},
    {"name": "appear", "length": 1, "clip": "panel_appear",
     "events": [{"time": 1, "function": "End", "string": "done"}, {"time": 0.5, "function": "Half", "int": 7}]},
    {"name": "shown", "length": 2, "loop": true},
    {"name": "big", "length": 0.5, "events": [{"time": 0.25, "function": "Coin", "float": 1.5}]},
    {"name": "fade", "length": 1}
  ],
  "transitions": [
    {"from": "idle", "to": "appear", "conditions": [{"parameter": "appear", "mode": "trigger"}]},
    {"from": "appear", "to": "shown", "exitTime": 1},
    {"from": "shown", "to": "idle", "conditions": [{"parameter": "ns", "mode": "equals", "value": true}]},
    {"any": true, "to": "big", "conditions": [{"parameter": "level", "mode": "greater", "value": 2}]},
    {"from": "big", "to": "fade", "exitTime": 1, "conditions": [{"parameter": "rate", "mode": "less", "value": 0.25}]},
    {"from": "fade", "to": "idle", "exitTime": 0.5, "duration": 0.25}
  ]
})";

// The JSON is parsed on the first call and the one controller is then shared by the tests. That
// works because it is const: the current state, clock and parameter values belong to the runner.
// The check runs on each call, so a panel that fails to parse is reported in every test that asks
// for it.
std::shared_ptr<const AnimatorController> Panel() {
    static const auto parsed = AnimatorController::Parse(kPanel, "tests/panel.controller.json");
    EXPECT_TRUE(parsed.controller) << parsed.error;
    return parsed.controller;
}

// A runner whose events are written down as "Name(arg)".
struct Fixture {
    AnimatorControllerRunner runner{Panel()};
    std::vector<std::string> calls;
    // The sink is set in the constructor body, when both the runner and the list exist. It
    // captures this, so a Fixture has to stay where it was built.
    Fixture() {
        runner.SetEventSink([this](const AnimatorEvent& e) {
            std::string arg;
            switch (e.argument) {
            case AnimatorEventArgument::Int: arg = std::to_string(e.intArgument); break;
            // std::to_string writes six decimals, so 1.5 gives "1.500000" and the first three
            // characters give "1.5". An argument of 10 or more would lose its decimals here.
            case AnimatorEventArgument::Float: arg = std::to_string(e.floatArgument).substr(0, 3); break;
            case AnimatorEventArgument::String: arg = e.stringArgument; break;
            // The argument stays empty, which is why an event without one is written as
            // "IdleStart()".
            case AnimatorEventArgument::None: break;
            }
            calls.push_back(e.function + "(" + arg + ")");
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner.Update(kStep);
    }
    // Compares the whole text, argument included: "Half(7)" is counted, "Half" alone would find
    // nothing.
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

TEST(AnimatorController, TriggerMovesToTheStateAndIsSpent) {
    Fixture f;
    EXPECT_EQ(f.runner.CurrentStateName(), "idle");
    f.runner.SetTrigger("appear");
    EXPECT_TRUE(f.runner.IsTriggerSet("appear"));
    // One frame is enough, because this transition has neither an exit time nor a duration to wait
    // for.
    f.Frames(1);
    EXPECT_EQ(f.runner.CurrentStateName(), "appear");
    EXPECT_EQ(f.runner.CurrentStateHash(), StringToHash("appear"));
    EXPECT_FALSE(f.runner.IsTriggerSet("appear"));
}

TEST(AnimatorController, TriggerWaitsForATransitionThatUsesIt) {
    Fixture f;
    f.runner.Play("shown");
    f.runner.SetTrigger("appear"); // no transition from "shown" uses it
    f.Frames(10);
    EXPECT_EQ(f.runner.CurrentStateName(), "shown");
    EXPECT_TRUE(f.runner.IsTriggerSet("appear"));
    f.runner.SetBool("ns", true);
    // The trigger already opens the way from "idle" to "appear", yet this frame ends in "idle":
    // the move on the bool uses up the step, and the trigger is taken on the next one.
    f.Frames(1);
    EXPECT_EQ(f.runner.CurrentStateName(), "idle");
    f.runner.SetBool("ns", false);
    f.Frames(1);
    EXPECT_EQ(f.runner.CurrentStateName(), "appear");
    EXPECT_FALSE(f.runner.IsTriggerSet("appear"));
}

// A state that stood still for many frames moves as soon as a parameter opens one of its ways out, and
// a trigger set while another state stood still is taken when a state that uses it is played.
TEST(AnimatorController, AStateThatStoodStillMovesWhenAWayOutOpens) {
    // Thirty frames without a way out come first, so a runner that stops looking at the
    // transitions of a quiet state has to start again when a parameter changes.
    Fixture f;
    f.runner.Play("shown");
    f.Frames(30);
    f.runner.SetInteger("level", 3); // from any state
    f.Frames(1);
    EXPECT_EQ(f.runner.CurrentStateName(), "big");

    // A second runner with parameters of its own, since the first one has "level" at 3 and would
    // be drawn to "big" from wherever it stands.
    Fixture g;
    g.runner.Play("shown");
    g.runner.SetTrigger("appear");
    g.Frames(30);
    ASSERT_EQ(g.runner.CurrentStateName(), "shown");
    g.runner.Play("idle"); // the trigger is unchanged; the state is not
    g.Frames(1);
    EXPECT_EQ(g.runner.CurrentStateName(), "appear");
    g.runner.Play("shown");
    g.Frames(30);
    g.runner.Rebind(); // the default values again: "level" 1 opens nothing
    g.Frames(30);
    EXPECT_EQ(g.runner.CurrentStateName(), "idle");
    // "greater" is strict: 2 is not above the 2 in the transition, so "idle" holds, and the 3 set
    // below opens it.
    g.runner.SetInteger("level", 2); // not above 2
    g.Frames(1);
    EXPECT_EQ(g.runner.CurrentStateName(), "idle");
    g.runner.SetInteger("level", 3);
    g.Frames(1);
    EXPECT_EQ(g.runner.CurrentStateName(), "big");
}

// Rebinding puts the default values back: a default that opens a way out of the default state is taken
// on the next step, though that state stood shut before.
TEST(AnimatorController, ADefaultThatOpensAWayOutIsTakenAfterRebind) {
    // The panel will not do here, because none of its default values opens a way out of "idle". In
    // this controller "go" is true by default, which is exactly what "shut" waits for.
    const auto parsed = AnimatorController::Parse(R"({
      "name": "Gate", "defaultState": "shut",
      "parameters": [{"name": "go", "type": "bool", "default": true}],
      "states": [{"name": "shut", "length": 1, "loop": true}, {"name": "open", "length": 1, "loop": true}],
      "transitions": [{"from": "shut", "to": "open", "conditions": [{"parameter": "go", "mode": "equals", "value": true}]}]
    })",
                                                  "tests/gate.controller.json");
    ASSERT_TRUE(parsed.controller) << parsed.error;
    AnimatorControllerRunner runner(parsed.controller);
    // This has to come before the first Update, or the default value would open the gate at once.
    runner.SetBool("go", false);
    for (int i = 0; i < 10; ++i) runner.Update(kStep);
    ASSERT_EQ(runner.CurrentStateName(), "shut");
    // No setter runs after this, so the value that opens the gate can come only from the rebind
    // itself.
    runner.Rebind();
    runner.Update(kStep);
    EXPECT_EQ(runner.CurrentStateName(), "open");
}

// The JSON lists "End" at 1 s before "Half" at 0.5 s, so the expected order shows that events go
// by time and not by their place in the file. The three step sizes cover 3 s in 180, 12 and 1
// updates.
TEST(AnimatorController, EventsFireOnceInTimeOrderWhateverTheSteps) {
    for (float step : {kStep, 0.25f, 3.0f}) {
        SCOPED_TRACE(step);
        Fixture f;
        f.runner.Play("appear");
        // The small margin keeps rounding in the sum of t from adding one more step at the end.
        for (float t = 0; t < 3.0f - 1e-4f; t += step) f.runner.Update(step);
        const std::vector<std::string> expected = {"Half(7)", "End(done)"};
        EXPECT_EQ(f.calls, expected);
        EXPECT_EQ(f.runner.CurrentStateName(), "shown");
        // Of the 3 s, "appear" takes 1 and the other 2 are carried over into "shown", even within
        // a single step. The clock of a looping state is not wrapped: it reads 2.0 at the end of a
        // 2 s loop, not 0.
        EXPECT_NEAR(f.runner.CurrentStateTime(), 2.0f, 1e-3);
    }
}

TEST(AnimatorController, EventAtHalfASecondCallsTheMethodOnce) {
    Fixture f;
    f.runner.Play("appear");
    // 29 frames are about 0.483 s, just short of the event; the 30th reaches 0.5 s and fires it.
    // The 200 frames after that run on into "shown" and must not fire it again.
    f.Frames(29);
    EXPECT_EQ(f.Count("Half(7)"), 0);
    f.Frames(1);
    EXPECT_EQ(f.Count("Half(7)"), 1);
    f.Frames(200);
    EXPECT_EQ(f.Count("Half(7)"), 1);
}

TEST(AnimatorController, LoopingStateFiresItsEventsEveryLoop) {
    for (float step : {kStep, 3.5f}) {
        SCOPED_TRACE(step);
        Fixture f; // idle loops every second with an event at its start
        for (float t = 0; t < 3.5f - 1e-4f; t += step) f.runner.Update(step);
        // The loops begin at 0, 1, 2 and 3 s, which makes four events in 3.5 s. With the step of
        // 3.5 a single Update has to deliver all four.
        EXPECT_EQ(f.Count("IdleStart()"), 4);
        EXPECT_NEAR(f.runner.CurrentNormalizedTime(), 3.5f, 1e-3);
    }
}

struct SpeedCase {
    float speed;
    // This is 60 divided by the speed: at speed 2 the state needs 30 frames, at 0.5 it needs 120.
    int framesToLeave; // of 1/60 s until "appear" (1 s) has ended
};

TEST(AnimatorController, SpeedScalesTheStatesTime) {
    const SpeedCase cases[] = {{1, 60}, {2, 30}, {0.5f, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Fixture f;
        f.runner.SetSpeed(c.speed);
        f.runner.Play("appear");
        // Stopping one frame short pins the exact frame of the exit: at speed 0.5, 119 frames give
        // about 0.992 s and the state holds.
        f.Frames(c.framesToLeave - 1);
        EXPECT_EQ(f.runner.CurrentStateName(), "appear");
        f.Frames(1);
        EXPECT_EQ(f.runner.CurrentStateName(), "shown");
    }
}

TEST(AnimatorController, SpeedZeroHoldsTheClockButTriggersStillMove) {
    Fixture f;
    f.runner.SetSpeed(0);
    f.runner.SetTrigger("appear");
    f.Frames(30);
    EXPECT_EQ(f.runner.CurrentStateName(), "appear");
    EXPECT_EQ(f.runner.CurrentStateTime(), 0);
    // "IdleStart" lies at time 0 and still does not fire: with the clock held, not even an event
    // at the very start is reached.
    EXPECT_TRUE(f.calls.empty());
}

TEST(AnimatorController, ExitTimeWaitsForItsConditions) {
    Fixture f;
    f.runner.SetInteger("level", 3);
    f.Frames(1);
    EXPECT_EQ(f.runner.CurrentStateName(), "big");
    // 60 frames are two lengths of this 0.5 s state, so its exit time is long past. It stays
    // because "rate" is still at its default 0.5, which is not below 0.25.
    f.Frames(60); // the any-state transition does not restart "big" every frame
    EXPECT_EQ(f.runner.CurrentStateName(), "big");
    // A restart would set the clock back and fire the event at 0.25 s again, so the count of one
    // shows that "big" ran through once.
    EXPECT_EQ(f.Count("Coin(1.5)"), 1);
    EXPECT_GT(f.runner.CurrentNormalizedTime(), 1.0f);
    // With "level" still at 3 the any-state transition would be open from "fade" as well and could
    // lead straight back to "big".
    f.runner.SetInteger("level", 1);
    f.runner.SetFloat("rate", 0.1f);
    f.Frames(1);
    EXPECT_EQ(f.runner.CurrentStateName(), "fade");
}

TEST(AnimatorController, CrossfadeReportsTheNextState) {
    Fixture f;
    // Play leaves "idle" before the first Update, so its start event has not fired yet. The one
    // "IdleStart()" counted at the end therefore belongs to the crossfade.
    f.runner.Play("fade");
    EXPECT_FALSE(f.runner.IsInTransition());
    EXPECT_EQ(f.runner.NextStateLength(), 0);
    f.Frames(31); // past the exit at 0.5 s: a 0.25 s crossfade to idle
    // During the crossfade the state being left is still the current one, and "idle" is reported
    // only as the next.
    EXPECT_EQ(f.runner.CurrentStateName(), "fade");
    EXPECT_TRUE(f.runner.IsInTransition());
    EXPECT_EQ(f.runner.NextStateName(), "idle");
    EXPECT_EQ(f.runner.NextStateLength(), 1);
    // "idle" names no clip in the JSON, yet it counts as having one.
    EXPECT_EQ(f.runner.NextClipCount(), 1);
    // The crossfade takes 15 frames, so 31 and 15 together are one frame past its end at 0.75 s.
    f.Frames(15);
    EXPECT_EQ(f.runner.CurrentStateName(), "idle");
    EXPECT_FALSE(f.runner.IsInTransition());
    EXPECT_EQ(f.runner.NextStateLength(), 0);
    EXPECT_EQ(f.runner.NextStateName(), "");
    EXPECT_EQ(f.Count("IdleStart()"), 1);
}

TEST(AnimatorController, RebindGoesBackToTheDefaultStateAndValues) {
    Fixture f;
    f.runner.SetInteger("level", 5);
    f.runner.SetBool("ns", true);
    f.runner.SetTrigger("appear");
    f.Frames(10);
    // Makes sure the runner has really left its default state, so that the rebind has something to
    // undo.
    ASSERT_EQ(f.runner.CurrentStateName(), "big");
    f.runner.Rebind();
    EXPECT_EQ(f.runner.CurrentStateName(), "idle");
    EXPECT_EQ(f.runner.CurrentStateTime(), 0);
    EXPECT_EQ(f.runner.GetInteger("level"), 1);
    EXPECT_FALSE(f.runner.GetBool("ns"));
    EXPECT_FALSE(f.runner.IsTriggerSet("appear"));
    EXPECT_FLOAT_EQ(f.runner.GetFloat("rate"), 0.5f);
}

TEST(AnimatorController, PlayByNameOrHash) {
    Fixture f;
    // Play needs no Update: the new state can be read straight after the call.
    EXPECT_TRUE(f.runner.Play(StringToHash("shown")));
    EXPECT_EQ(f.runner.CurrentStateName(), "shown");
    EXPECT_TRUE(f.runner.IsName("shown"));
    EXPECT_TRUE(f.runner.IsName("Base Layer.shown"));
    EXPECT_EQ(f.runner.CurrentFullPathHash(), StringToHash("Base Layer.shown"));
    EXPECT_EQ(f.runner.CurrentStateLength(), 2);
    f.Frames(30);
    f.runner.Play("shown"); // already playing: goes on
    EXPECT_NEAR(f.runner.CurrentStateTime(), 0.5f, 1e-4);
    f.runner.Play("shown", 0.75f); // an explicit time restarts there: three quarters of its 2 s
    EXPECT_NEAR(f.runner.CurrentStateTime(), 1.5f, 1e-4);
    // A time of 0 is not the same as no time. Without one, the call above left a playing state
    // running; with 0 it starts again.
    f.runner.Play("shown", 0.0f);
    EXPECT_EQ(f.runner.CurrentStateTime(), 0);
    EXPECT_TRUE(f.runner.Play("Base Layer.big"));
    EXPECT_EQ(f.runner.CurrentStateName(), "big");
    EXPECT_TRUE(f.runner.Play(StringToHash("Base Layer.shown")));
    EXPECT_EQ(f.runner.CurrentStateName(), "shown");

    // A state that is not found gives false and a warning, and leaves the current state alone.
    LogCapture log;
    EXPECT_FALSE(f.runner.Play("nowhere"));
    EXPECT_FALSE(f.runner.Play(12345));
    EXPECT_EQ(f.runner.CurrentStateName(), "shown");
    EXPECT_TRUE(log.Contains(LogType::Warning, "no state 'nowhere'"));
    EXPECT_FALSE(f.runner.HasState(StringToHash("nowhere")));
    EXPECT_TRUE(f.runner.HasState(StringToHash("big")));
}

TEST(AnimatorController, ParametersByNameAndHash) {
    Fixture f;
    struct Row {
        const char* name;
        AnimatorParameterType type;
        int number; // as the game reads kinds
    };
    const Row rows[] = {{"appear", AnimatorParameterType::Trigger, 9},
                        {"ns", AnimatorParameterType::Bool, 4},
                        {"level", AnimatorParameterType::Int, 3},
                        {"rate", AnimatorParameterType::Float, 1},
                        {"missing", AnimatorParameterType::None, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(f.runner.ParameterType(StringToHash(r.name)), r.type);
        EXPECT_EQ(static_cast<int>(r.type), r.number);
        // The row for the missing parameter has the number 0, so this comparison doubles as the
        // expected answer of HasParameter.
        EXPECT_EQ(f.runner.HasParameter(r.name), r.number != 0);
        EXPECT_EQ(f.runner.HasParameter(StringToHash(r.name)), r.number != 0);
    }
    f.runner.SetInteger(StringToHash("level"), 2);
    EXPECT_EQ(f.runner.GetInteger("level"), 2);

    LogCapture log;
    // Refused and not converted: "level" keeps its 2 and does not become 1.
    f.runner.SetBool("level", true); // wrong type
    f.runner.SetTrigger("missing");
    EXPECT_EQ(f.runner.GetInteger("level"), 2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'level' is a int"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no parameter 'missing'"));
}

TEST(AnimatorController, EventThatPlaysAnotherStateEndsTheStep) {
    AnimatorControllerRunner runner(Panel());
    std::vector<std::string> calls;
    // The sink calls back into the runner in the middle of an Update, which is why this test has a
    // runner and sink of its own.
    runner.SetEventSink([&](const AnimatorEvent& e) {
        calls.push_back(e.function);
        if (e.function == "Half") runner.Play("big");
    });
    runner.Play("appear");
    // The step of 2 s would reach "Half" at 0.5, "End" at 1 and then "shown". Playing "big" at the
    // first event drops the remaining 1.5 s: "End" does not fire and "big" stands at 0.
    runner.Update(2.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"Half"});
    EXPECT_EQ(runner.CurrentStateName(), "big");
    EXPECT_EQ(runner.CurrentStateTime(), 0);
}

TEST(AnimatorController, RunningAllocatesNothingPerFrame) {
    AnimatorControllerRunner runner(Panel());
    int events = 0;
    // The sink only adds to a number. The one in Fixture builds strings, and their allocations
    // would be counted too.
    runner.SetEventSink([&](const AnimatorEvent&) { ++events; });
    // The first step runs before counting starts, so anything it sets up once is left out of the
    // count.
    runner.Update(kStep);
    test::StartCountingAllocations();
    // A lap is 120 frames: the trigger starts "appear", which ends about 60 frames later in
    // "shown", and at frame 90 the bool leads back to "idle". Five laps with about three events
    // each pass the 10 asked for below, which shows that the count of zero covers transitions and
    // events too.
    for (int i = 0; i < 600; ++i) {
        if (i % 120 == 0) runner.SetTrigger(StringToHash("appear"));
        if (i % 120 == 90) runner.SetBool("ns", true); // by name as well as by hash
        // Left true, the bool would send the next lap out of "shown" as soon as it arrived.
        if (i % 120 == 91) runner.SetBool("ns", false);
        if (i == 300) runner.Play("idle", 0.0f);
        runner.Update(kStep);
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    EXPECT_GT(events, 10);
}

// A clip goes by its own name where the state gives one, and by the state's name otherwise. So
// "appear" is not found, as its clip is called "panel_appear"; a length below 0 means there is no
// such clip.
TEST(AnimatorController, ClipLengthsByName) {
    const auto c = Panel();
    EXPECT_EQ(c->ClipLength("panel_appear"), 1);
    EXPECT_EQ(c->ClipLength("shown"), 2);
    EXPECT_LT(c->ClipLength("appear"), 0);
}

struct BadCase {
    const char* json;
    const char* fragment;
};

TEST(AnimatorController, BadDescriptionsAreErrorsNamingTheFileAndState) {
    // The messages count transitions and events from 1, so the first is "transition 1" or "event
    // 1". A missing "length" and one that is not a number are separate cases.
    const BadCase cases[] = {
        {"{", "not valid JSON"},
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
         "transition 1 from 'a': unknown state 'b'"},
        {R"({"states": [{"name": "a", "length": 1}], "defaultState": "z"})", "unknown state 'z'"},
        {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "a", "length": 1}]})",
         "parameter 'p': unknown type 'vector'"},
        {R"({"states": [{"name": "a"}]})", "state 'a': \"length\""},
        {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
         "state 'a': event 1 (F)"},
        {R"({"states": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})",
         "state 'a': the name is used twice"},
        {R"({"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "a", "length": 1}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "n", "mode": "trigger"}]}]})",
         "condition on 'n': \"trigger\" needs a trigger"},
        {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "a"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "a", "length": "long"}]})", "state 'a': \"length\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case, so the error logged for one cannot satisfy the check of the
        // next.
        LogCapture log;
        // The path is only a label for the messages, since the text is passed in; no such file has
        // to exist.
        const auto parsed = AnimatorController::Parse(c.json, "bundles/Stage/anim.json");
        EXPECT_FALSE(parsed.controller);
        EXPECT_NE(parsed.error.find("bundles/Stage/anim.json"), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find(c.fragment), std::string::npos) << parsed.error;
        EXPECT_TRUE(log.Contains(LogType::Error, "bundles/Stage/anim.json"));
    }
}

} // namespace
} // namespace engine
