/*
 * Steps an engine by hand and checks on which frame, and in which order, coroutines owned by a
 * component go on. A routine runs to its first wait inside StartCoroutine; its later steps run
 * inside Step or RunFrames, and it leaves its trace in a journal, counter or flag passed by
 * reference. LiveCount and LiveCountOf then show what is still held. The expected frames rest on
 * 60 frames to the second, so a wait of 1.5 seconds ends on frame 90. The last group puts
 * CallNextFrame through the same rules of order, stopping and failure as routines.
 */
#include "engine/object/Recorder.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace enginetest {
namespace {

using namespace engine;

// Has no behaviour of its own, so whatever a test observes comes from the routines it owns.
struct Host : Component {};

// Member order matters. The engine is made before the objects, because GameObject::Create works on
// the current engine. The journal comes before the engine and so is destroyed after it, which lets
// locals that unwind with the engine's routines still write to it.
struct Fixture : ::testing::Test {
    Journal j;
    Engine e;
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    std::int64_t Frame() const { return e.time().frameCount; }
};

using Routines = Fixture;

TEST_F(Routines, FirstStepRunsInsideStart) {
    auto r = [](Journal& j) -> Routine {
        j.push_back("step1");
        co_await NextFrame{};
        j.push_back("step2");
    };
    auto h = host->StartCoroutine(r(j));
    // No frame has run yet, so this entry can only come from the start call itself.
    EXPECT_EQ(j, (Journal{"step1"}));
    EXPECT_TRUE(h.IsRunning());
    e.Step();
    EXPECT_EQ(j, (Journal{"step1", "step2"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, RoutineThatEndsAtOnceGivesEmptyHandle) {
    auto r = [](Journal& j) -> Routine {
        j.push_back("done");
        co_return;
    };
    EXPECT_FALSE(host->StartCoroutine(r(j)).IsRunning());
    // Nothing was left waiting, so the routine is gone without any frame having run.
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

TEST_F(Routines, WaitOneAndAHalfSecondsResumesOnFrame90) {
    std::int64_t resumed = -1;
    auto r = [](std::int64_t& out) -> Routine {
        co_await WaitForSeconds(1.5f);
        out = Engine::Get().time().frameCount;
    };
    host->StartCoroutine(r(resumed));
    // 1.5 s at 60 frames a second is 90 frames: after 89 the wait must still hold, and the next
    // one must end it.
    e.RunFrames(89);
    EXPECT_EQ(resumed, -1);
    e.Step();
    EXPECT_EQ(resumed, 90);
}

struct WaitCase {
    const char* name;
    // Builds the routine under test, which writes the current frame number to its argument as its
    // last act.
    std::function<Routine(std::int64_t&)> make;
    std::int64_t frame; // the frame on which the routine ends; 0: inside the start call
};
// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of
// dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// Fixture is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WaitTiming : public Fixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesOnTheRightFrame) {
    std::int64_t ended = -1;
    host->StartCoroutine(GetParam().make(ended));
    // Stops as soon as the routine has written its frame. A case that ends inside the start call
    // runs no frame at all, and one that never ends gives up after 400 frames with ended still -1.
    for (int i = 0; i < 400 && ended < 0; ++i) e.Step();
    EXPECT_EQ(ended, GetParam().frame);
}

// Reads the clock of the current engine, so lambdas without captures can use it. It gives 0 before
// the first step, and during a step it already gives that step's number.
std::int64_t Now() { return Engine::Get().time().frameCount; }

// The name field becomes part of the test name, so it must be unique in this list and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, WaitTiming,
                         ::testing::Values(WaitCase{"NextFrame",
                                                    [](std::int64_t& out) -> Routine {
                                                        co_await NextFrame{};
                                                        out = Now();
                                                    },
                                                    1},
                                           WaitCase{"TwoFrames",
                                                    [](std::int64_t& out) -> Routine {
                                                        co_await NextFrame{};
                                                        co_await NextFrame{};
                                                        out = Now();
                                                    },
                                                    2},
                                           WaitCase{"ZeroSecondsWaitsAFrame",
                                                    [](std::int64_t& out) -> Routine {
                                                        // Even a wait of no length suspends until the next
                                                        // frame, unlike WaitUntil below, which goes straight
                                                        // on when its predicate already holds.
                                                        co_await WaitForSeconds(0);
                                                        out = Now();
                                                    },
                                                    1},
                                           WaitCase{"ReusableWait",
                                                    [](std::int64_t& out) -> Routine {
                                                        // Each co_await measures its half second afresh: 30
                                                        // frames and 30 more give 60. If the object kept its
                                                        // first deadline, the second wait would end far too
                                                        // early.
                                                        WaitForSeconds half(0.5f);
                                                        co_await half;
                                                        co_await half;
                                                        out = Now();
                                                    },
                                                    60},
                                           WaitCase{"Realtime",
                                                    [](std::int64_t& out) -> Routine {
                                                        co_await WaitForSecondsRealtime(0.25f);
                                                        out = Now();
                                                    },
                                                    15},
                                           WaitCase{"UntilAlreadyTrueGoesOn",
                                                    [](std::int64_t& out) -> Routine {
                                                        co_await WaitUntil([] { return true; });
                                                        out = Now();
                                                    },
                                                    0},
                                           WaitCase{"UntilFrame10",
                                                    [](std::int64_t& out) -> Routine {
                                                        // The predicate is false at frame 0, so the routine
                                                        // suspends; the check made during frame 10 is the
                                                        // first to pass, and the routine goes on in that
                                                        // same frame.
                                                        co_await WaitUntil([] { return Now() >= 10; });
                                                        out = Now();
                                                    },
                                                    10},
                                           WaitCase{"WhileBelowFrame7",
                                                    [](std::int64_t& out) -> Routine {
                                                        co_await WaitWhile([] { return Now() < 7; });
                                                        out = Now();
                                                    },
                                                    7},
                                           WaitCase{"EndOfFrameBeforeTheFirstFrame",
                                                    [](std::int64_t& out) -> Routine {
                                                        // Started before any step, so the nearest end of
                                                        // frame is that of frame 1.
                                                        co_await WaitForEndOfFrame{};
                                                        out = Now();
                                                    },
                                                    1},
                                           WaitCase{"NestedWaits",
                                                    [](std::int64_t& out) -> Routine {
                                                        // Each inner run takes 30 frames for the half second
                                                        // and one for NextFrame, 31 in all, and two make 62.
                                                        // The sum leaves no room for an extra frame when
                                                        // control passes from the ended inner routine back
                                                        // to the outer one.
                                                        auto inner = []() -> Routine {
                                                            co_await WaitForSeconds(0.5f);
                                                            co_await NextFrame{};
                                                        };
                                                        co_await inner();
                                                        co_await inner();
                                                        out = Now();
                                                    },
                                                    62},
                                           WaitCase{"NestedThatEndsAtOnce",
                                                    [](std::int64_t& out) -> Routine {
                                                        // An inner routine that never suspends costs its
                                                        // awaiter no frame, so the whole chain finishes
                                                        // inside the start call.
                                                        auto inner = []() -> Routine { co_return; };
                                                        co_await inner();
                                                        out = Now();
                                                    },
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ScaledWaitHoldsWhileTimeScaleIsZero) {
    bool done = false;
    auto r = [](bool& d) -> Routine {
        co_await WaitForSeconds(1);
        d = true;
    };
    host->StartCoroutine(r(done));
    Time::SetTimeScale(0);
    // 200 frames would be well over the one second waited for, but at scale zero none of them
    // counts towards it.
    e.RunFrames(200);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    // The full 60 frames are still owed once the scale is back at 1.
    e.RunFrames(60);
    EXPECT_TRUE(done);
}

TEST_F(Routines, StopByHandleAndStopAll) {
    int ticks = 0;
    auto loop = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    };
    auto a = host->StartCoroutine(loop(ticks));
    host->StartCoroutine(loop(ticks));
    e.Step();
    // Two ticks came from the start calls and two from frame 1. With one loop stopped, the next
    // frame adds a single tick and makes 5.
    EXPECT_EQ(ticks, 4);
    host->StopCoroutine(a);
    e.Step();
    EXPECT_EQ(ticks, 5);
    host->StopAllCoroutines();
    e.RunFrames(3);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesForGood) {
    int ticks = 0;
    auto loop = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    };
    host->StartCoroutine(loop(ticks));
    go->SetActive(false);
    // Switched on again with no frame in between, so the stop has to happen in SetActive(false)
    // itself and not in a later pass. The count stays at 1, the tick of the start call.
    go->SetActive(true);
    e.RunFrames(3);
    EXPECT_EQ(ticks, 1);
    // Disabling only the component keeps them running.
    host->StartCoroutine(loop(ticks));
    host->SetEnabled(false);
    e.RunFrames(2);
    // One tick from before, one from the second start call and two from the frames run while the
    // component is disabled.
    EXPECT_EQ(ticks, 4);
}

TEST_F(Routines, DestroyedOwnerEndsRoutineAndUnwindsItsLocals) {
    // Its destructor entry shows that the coroutine frame was really destroyed, and not merely
    // left out of later passes.
    struct Guard {
        Journal* j;
        ~Guard() { j->push_back("unwound"); }
    };
    auto r = [](Journal& jj) -> Routine {
        Guard g{&jj};
        co_await WaitForSeconds(10);
        jj.push_back("never");
    };
    host->StartCoroutine(r(j));
    // Only marks the object; the step after it frees the object and unwinds the routine, long
    // before the ten seconds are over.
    e.Destroy(go);
    e.Step();
    EXPECT_EQ(j, (Journal{"unwound"}));
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

TEST_F(Routines, InactiveObjectCannotStartRoutines) {
    // Has to exist before the refused start, or the error would be logged with nothing there to
    // capture it.
    LogCapture log;
    go->SetActive(false);
    auto r = []() -> Routine { co_return; };
    EXPECT_FALSE(host->StartCoroutine(r()).IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(Routines, ThrowingRoutineIsReportedAndTheLoopGoesOn) {
    LogCapture log;
    int after = 0;
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("reel strip missing");
    };
    auto good = [](int& a) -> Routine {
        for (;;) {
            ++a;
            co_await NextFrame{};
        }
    };
    host->StartCoroutine(bad());
    host->StartCoroutine(good(after));
    e.RunFrames(3);
    EXPECT_TRUE(log.Contains(LogType::Exception, "reel strip missing"));
    // One tick in the start call and three in the frames. The throw in frame 1 comes earlier in
    // the same pass, so losing that pass would leave the count at 3.
    EXPECT_EQ(after, 4);
    EXPECT_EQ(e.routines().LiveCount(), 1u);
}

TEST_F(Routines, ThrowInNestedRoutineEndsTheWholeChain) {
    LogCapture log;
    auto inner = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("inner");
    };
    auto outer = [&inner](Journal& jj) -> Routine {
        co_await inner();
        jj.push_back("outer went on");
    };
    host->StartCoroutine(outer(j));
    e.RunFrames(3);
    // The outer routine is not resumed after the throw: it neither gets past its co_await nor
    // stays behind as live.
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(log.Contains("inner"));
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

TEST_F(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
    RoutineHandle self;
    auto r = [](RoutineHandle& s, Host* h, Journal& jj) -> Routine {
        // This wait is needed. The first step runs inside StartCoroutine, before its result is
        // assigned to self, so the handle read through the reference is filled in only from the
        // next frame on.
        co_await NextFrame{};
        h->StopCoroutine(s);
        // Stopping itself does not cut the current step short: this line still runs, and the
        // routine ends when it reaches the wait below.
        jj.push_back("rest of step");
        co_await NextFrame{};
        jj.push_back("never");
    };
    self = host->StartCoroutine(r(self, host, j));
    e.RunFrames(3);
    EXPECT_EQ(j, (Journal{"rest of step"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(Routines, AwaitAnotherRoutineHandle) {
    auto worker = []() -> Routine { co_await WaitForSeconds(0.1f); };
    auto h = host->StartCoroutine(worker());
    std::int64_t done = -1;
    auto waiter = [](RoutineHandle hh, std::int64_t& d) -> Routine {
        co_await hh;
        d = Now();
    };
    host->StartCoroutine(waiter(h, done));
    e.RunFrames(10);
    EXPECT_EQ(done, 6); // the worker ends at frame 6; the waiter, started after it, sees it in the same pass
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateAndPresentation) {
    auto* r = go->AddComponent<Recorder>(&j, "r");
    (void)r;
    e.AddFrameHook(FramePhase::Presentation, [this](float, float) { j.push_back("tweens"); });
    auto eof = [](Journal& jj) -> Routine {
        co_await NextFrame{};
        jj.push_back("routine");
        co_await WaitForEndOfFrame{};
        jj.push_back("end of frame");
    };
    host->StartCoroutine(eof(j));
    // Drops what adding the component may have noted, so that the comparison covers one frame
    // only.
    j.clear();
    e.Step();
    // The routine phase lies between Update and LateUpdate. The end-of-frame wait begun there is
    // met in the same frame, after the Presentation hooks.
    EXPECT_EQ(j, (Journal{"r.Start", "r.Update", "routine", "r.LateUpdate", "tweens", "end of frame"}));
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

// A compiler that destroys co_await temporaries twice breaks these captures (g++ 12 does).
TEST(RoutineTemporaries, PredicateCapturesSurviveTheWait) {
    engine::Engine e;
    struct Host : engine::Component {};
    auto* h = engine::GameObject::Create("h")->AddComponent<Host>();
    auto token = std::make_shared<std::string>(std::string(64, 'x'));
    long seen = 0;
    auto r = [](std::shared_ptr<std::string> t, long& out) -> engine::Routine {
        // The predicate first holds on frame 3. The five frames run below thus take the routine
        // past its end, which also releases its parameter.
        co_await engine::WaitUntil([t] { return engine::Engine::Get().time().frameCount >= 3; });
        out = t.use_count();
    };
    h->StartCoroutine(r(token, seen));
    e.RunFrames(5);
    EXPECT_EQ(seen, 2); // ours and the routine's parameter: the lambda's copy is gone exactly once
    EXPECT_EQ(token.use_count(), 1);
}

// A routine that ends every routine from inside the routine pass ends the ones before and after it in the
// pass, and goes on itself.
TEST_F(Routines, StopAllFromInsideThePassEndsTheOthersAndTheCallerGoesOn) {
    auto loop = [](Journal& j, const char* name) -> Routine {
        for (;;) {
            // The wait comes before the write, so starting the loop leaves no entry and each entry
            // stands for one pass.
            co_await NextFrame{};
            j.push_back(name);
        }
    };
    auto stopper = [](Journal& j, Engine& e) -> Routine {
        co_await NextFrame{};
        j.push_back("stop");
        e.routines().StopAll();
        co_await NextFrame{};
        j.push_back("after");
        co_await NextFrame{};
        j.push_back("end");
    };
    host->StartCoroutine(loop(j, "before"));
    const RoutineHandle h = host->StartCoroutine(stopper(j, e));
    host->StartCoroutine(loop(j, "later"));
    e.Step();
    // "later" was started after the stopper and was due in this same pass, yet it must not run;
    // "before" already had its turn. Only the stopper is left live.
    EXPECT_EQ(j, (Journal{"before", "stop"}));
    EXPECT_EQ(e.routines().LiveCount(), 1u);
    EXPECT_TRUE(h.IsRunning());
    e.Step();
    e.Step();
    EXPECT_EQ(j, (Journal{"before", "stop", "after", "end"}));
    EXPECT_EQ(e.routines().LiveCount(), 0u);
    // Asked between frames, it still ends everything.
    host->StartCoroutine(loop(j, "again"));
    e.routines().StopAll();
    e.Step();
    // Had the loop survived, its entry "again" would now be last.
    EXPECT_EQ(j.back(), "end");
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

TEST_F(Routines, StopAllButKeepsTheKeptOwnersChainsAndEndsTheRest) {
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    auto inner = [](Journal& j, const char* name) -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        j.push_back(name);
    };
    auto outer = [&inner](Journal& j, const char* name) -> Routine {
        co_await inner(j, name);
        j.push_back(std::string(name) + " done");
    };
    host->StartCoroutine(outer(j, "kept"));
    other->StartCoroutine(outer(j, "dropped"));
    other->StartCoroutine(inner(j, "dropped too"));
    // An awaited routine counts as live alongside the one awaiting it, and for the same owner: two
    // for each outer chain and one for the lone inner routine, 2 + 2 + 1.
    ASSERT_EQ(e.routines().LiveCount(), 5u);
    EXPECT_EQ(e.routines().LiveCountOf(host->Id()), 2u);
    EXPECT_EQ(e.routines().LiveCountOf(other->Id()), 3u);
    // Keeping an owner keeps its whole chain. The awaited inner routine has to survive too, or the
    // outer one could not go on to write "kept done".
    e.routines().StopAllBut({host->Id()});
    EXPECT_EQ(e.routines().LiveCount(), 2u);
    EXPECT_EQ(e.routines().LiveCountOf(other->Id()), 0u);
    e.RunFrames(3);
    EXPECT_EQ(j, (Journal{"kept", "kept done"}));
    // Nothing kept: everything ends.
    host->StartCoroutine(inner(j, "late"));
    e.routines().StopAllBut({});
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

// An owner's count follows its routines as they end by themselves, by handle and with the owner, and a
// component made in a destroyed one's place starts from none.
TEST_F(Routines, AnOwnersLiveCountFollowsItsRoutinesAndEndsWithIt) {
    // Suspends n times and so ends on the n-th frame after its start.
    auto frames = [](int n) -> Routine {
        for (int k = 0; k < n; ++k) co_await NextFrame{};
    };
    GameObject* otherGo = GameObject::Create("other");
    Host* other = otherGo->AddComponent<Host>();
    host->StartCoroutine(frames(1));
    const RoutineHandle stopped = host->StartCoroutine(frames(5));
    host->StartCoroutine(frames(5));
    other->StartCoroutine(frames(5));
    other->StartCoroutine(frames(5));
    EXPECT_EQ(e.routines().LiveCountOf(host->Id()), 3u);
    e.Step(); // the one-frame routine ends
    EXPECT_EQ(e.routines().LiveCountOf(host->Id()), 2u);
    host->StopCoroutine(stopped);
    // No step lies between the stop and this check: stopping by handle lowers the count at once.
    EXPECT_EQ(e.routines().LiveCountOf(host->Id()), 1u);
    EXPECT_EQ(e.routines().LiveCountOf(other->Id()), 2u);
    // Saved now because the component is freed below and can no longer be asked for its id.
    const ObjectId gone = other->Id();
    e.Destroy(otherGo);
    e.Step();
    EXPECT_EQ(e.routines().LiveCountOf(gone), 0u);
    Host* fresh = GameObject::Create("fresh")->AddComponent<Host>();
    EXPECT_EQ(e.routines().LiveCountOf(fresh->Id()), 0u);
    fresh->StartCoroutine(frames(5));
    EXPECT_EQ(e.routines().LiveCountOf(fresh->Id()), 1u);
    EXPECT_EQ(e.routines().LiveCountOf(host->Id()), 1u);
    // One routine of host and one of fresh: the five-frame routine started first has had only two
    // frames so far.
    EXPECT_EQ(e.routines().LiveCount(), 2u);
}

// A routine that destroys its own owner at once still runs out its step; a component that takes the
// owner's slot meanwhile counts its own routines only, then and after the old one ends.
TEST_F(Routines, ANewOwnerInAGoneOnesSlotCountsItsOwnRoutinesOnly) {
    auto frames = [](int n) -> Routine {
        for (int k = 0; k < n; ++k) co_await NextFrame{};
    };
    // Slots are handed out last freed first: a heir's first component lands in the first host's slot.
    GameObject* pair = GameObject::Create("pair");
    Host* first = pair->AddComponent<Host>();
    pair->AddComponent<Host>();
    const ObjectId gone = first->Id();
    Host* heir = nullptr;
    std::size_t heirsDuringStep = 0, gonesDuringStep = 0;
    // The captures live in the lambda object, not in the coroutine frame. The lambda must
    // therefore be a named local that outlives the routine, since it is still read after the first
    // wait.
    auto selfDestroying = [&]() -> Routine {
        co_await NextFrame{};
        // Frees the owner in the middle of the step, so its slot can be taken again while this
        // routine is still running.
        e.DestroyImmediate(pair);
        // Tries up to 16 new objects until a component gets the old index, so the test does not
        // hang on which slot is handed out first. If none does, heir stays null and the assertion
        // after the step reports it.
        for (int k = 0; k < 16 && !heir; ++k) {
            Host* h = GameObject::Create("heir")->AddComponent<Host>();
            if (h->Id().index == gone.index) heir = h;
        }
        if (heir) heir->StartCoroutine(frames(10));
        heirsDuringStep = heir ? e.routines().LiveCountOf(heir->Id()) : 0;
        gonesDuringStep = e.routines().LiveCountOf(gone);
        co_await NextFrame{};
    };
    first->StartCoroutine(selfDestroying());
    e.Step();
    ASSERT_NE(heir, nullptr) << "no component took the gone owner's slot";
    // Same index but another generation: this is what lets the counts of the two owners be told
    // apart.
    ASSERT_NE(heir->Id().gen, gone.gen);
    EXPECT_EQ(heirsDuringStep, 1u);
    EXPECT_EQ(gonesDuringStep, 1u); // the routine running its step
    e.Step();
    EXPECT_EQ(e.routines().LiveCountOf(gone), 0u);
    EXPECT_EQ(e.routines().LiveCountOf(heir->Id()), 1u);
    heir->StartCoroutine(frames(10));
    // The routine started during the first step is still waiting, and this one joins it.
    EXPECT_EQ(e.routines().LiveCountOf(heir->Id()), 2u);
    EXPECT_EQ(e.routines().LiveCountOf(gone), 0u);
    heir->StopAllCoroutines();
    EXPECT_EQ(e.routines().LiveCountOf(heir->Id()), 0u);
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

using namespace engine;

// Where the calls one frame later write: a call carries a plain function and a number, nothing more.
Journal* gCalls = nullptr;
// Does not check gCalls, so it may run only while a Calls fixture is alive.
void Called(Component&, std::uint32_t arg) { gCalls->push_back("call" + std::to_string(arg)); }

// Points gCalls at the fixture's journal, which the base has already built when the constructor
// body runs. The destructor body clears it before the base destroys the engine, so no call may be
// carried out during teardown.
struct Calls : Fixture {
    Calls() { gCalls = &j; }
    ~Calls() override { gCalls = nullptr; }
};

// A call one frame later goes on exactly where a routine started at that moment and waiting one frame
// would: among the routines in start order, and one made during a frame's routine or end-of-frame phase
// waits for the next frame's routine phase.
TEST_F(Calls, ACallGoesOnWhereARoutineWaitingOneFrameWould) {
    auto first = [](Journal& jj, Host* h) -> Routine {
        co_await NextFrame{};
        jj.push_back("first");
        // Made while frame 1's routine phase is under way, so it must wait for frame 2 and not
        // slip into the end of the current pass.
        h->CallNextFrame(&Called, 2); // made in the routine phase
    };
    auto last = [](Journal& jj, Host* h) -> Routine {
        co_await NextFrame{};
        jj.push_back("last");
        co_await WaitForEndOfFrame{};
        jj.push_back("end");
        h->CallNextFrame(&Called, 3); // made at the end of the frame
    };
    host->StartCoroutine(first(j, host));
    const RoutineHandle call = host->CallNextFrame(&Called, 1);
    host->StartCoroutine(last(j, host));
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(call.IsRunning());
    // A pending call counts as a live routine: the two routines and call 1 make three.
    EXPECT_EQ(e.routines().LiveCount(), 3u);
    e.Step();
    // Call 1 was made between the two routines and takes its turn between them.
    EXPECT_EQ(j, (Journal{"first", "call1", "last", "end"}));
    EXPECT_FALSE(call.IsRunning());
    j.clear();
    e.Step();
    // Both were made in frame 1 and run in frame 2's routine phase in the order they were made,
    // although call 3 came from the end-of-frame phase.
    EXPECT_EQ(j, (Journal{"call2", "call3"}));
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

// A call ends with its owner as a routine does: stopped by handle or with all, its object switched off
// (for good) or destroyed; refused on an inactive object.
TEST_F(Calls, ACallEndsWithItsOwnerAsARoutineDoes) {
    // Each of the four calls here is ended in a different way and carries its own number, so an
    // entry in the journal would tell which way failed.
    host->StopCoroutine(host->CallNextFrame(&Called, 1));
    host->CallNextFrame(&Called, 2);
    host->StopAllCoroutines();
    host->CallNextFrame(&Called, 3);
    go->SetActive(false);
    go->SetActive(true);
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Host>()->CallNextFrame(&Called, 4);
    e.Destroy(other);
    e.RunFrames(2);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(e.routines().LiveCount(), 0u);

    // Created only now, so the error it is checked for can come only from the refused call below.
    LogCapture log;
    go->SetActive(false);
    EXPECT_FALSE(host->CallNextFrame(&Called, 5).IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
    go->SetActive(true);
    // Switching the object on again must not bring the refused call back.
    e.Step();
    EXPECT_TRUE(j.empty());
}

TEST_F(Calls, AThrowingCallIsReportedAndTheLoopGoesOn) {
    LogCapture log;
    int after = 0;
    auto good = [](int& a) -> Routine {
        co_await NextFrame{};
        ++a;
    };
    // A lambda without captures converts to the plain function pointer a call carries.
    host->CallNextFrame([](Component&, std::uint32_t) { throw std::runtime_error("pay table missing"); }, 0);
    host->StartCoroutine(good(after));
    e.Step();
    EXPECT_TRUE(log.Contains(LogType::Exception, "pay table missing"));
    // The report names the owner's game object as well as the exception text.
    EXPECT_TRUE(log.Contains(LogType::Exception, "host"));
    // Started after the throwing call and due in the same pass, so the throw must not end that
    // pass.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(e.routines().LiveCount(), 0u);
}

} // namespace
} // namespace enginetest
