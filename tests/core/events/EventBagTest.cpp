#include "core/events/EventBag.h"
#include "core/errors/ErrorCapture.h"

#include "engine/object/Engine.h"

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

TARVO_INSTALL_ALLOCATION_COUNTER()

namespace Tarvo::Lib {
namespace {

using engine::Engine;

struct Bus : ::testing::Test {
    Engine e;
    testing::ErrorCapture capture;
    std::vector<std::string> heard;
    [[nodiscard]] std::vector<std::string> ring() const { return capture.ring(); }
};

struct Listener : engine::Component {
    std::vector<std::string>* heard = nullptr;
    void OnSpin() { heard->push_back("spin"); }
    void OnOther() { heard->push_back("other"); }
};

TEST_F(Bus, InvokeWritesRingOnlyForEventsThatHadAList) {
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_TRUE(ring().empty());
    auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
    l->heard = &heard;
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::RemoveListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(ring(), (std::vector<std::string>{"event call Ev_Spin"}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(Bus, RingEntryComesBeforeTheFirstListener) {
    EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
        const auto lines = ring();
        heard.push_back(lines.empty() ? "no ring" : lines.back());
    });
    EventBag::Invoke(EnumEvent::EvNet_Send);
    EXPECT_EQ(heard, (std::vector<std::string>{"event call EvNet_Send"}));
}

TEST_F(Bus, AddListeningExLeavesExactlyOne) {
    EventBag::AddListening(EnumEvent::EvNet_Send, [this] { heard.push_back("a"); });
    EventBag::AddListening(EnumEvent::EvNet_Send, [this] { heard.push_back("b"); });
    EventBag::AddListeningEx(EnumEvent::EvNet_Send, [this] { heard.push_back("only"); });
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvNet_Send), 1);
    EventBag::Invoke(EnumEvent::EvNet_Send);
    EXPECT_EQ(heard, (std::vector<std::string>{"only"}));
}

TEST_F(Bus, TwoTriggersInOneFrameRunTwiceNextFrameAndSeeLateListeners) {
    EventBag::AddListening(EnumEvent::EvNet_Period, [this] { heard.push_back("first"); });
    EventBag::Trigger(EnumEvent::EvNet_Period);
    EventBag::Trigger(EnumEvent::EvNet_Period);
    EventBag::AddListening(EnumEvent::EvNet_Period, [this] { heard.push_back("late"); });
    EXPECT_TRUE(heard.empty());
    e.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late", "first", "late"}));
    EXPECT_TRUE(ring().empty()); // Trigger writes nothing into the ring
}

TEST_F(Bus, ListenersRunInOrderAndMayRemoveThemselves) {
    EventBag::ListenerId self = 0;
    self = EventBag::AddListening(EnumEvent::Ev_Spin, [this, &self] {
        heard.push_back("once");
        EventBag::RemoveListening(EnumEvent::Ev_Spin, self);
    });
    EventBag::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("always"); });
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "always", "always"}));
}

// As with removing a delegate: of a listener added twice, the last registration goes.
TEST_F(Bus, RemovingAListenerAddedTwiceTakesTheLastRegistration) {
    auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
    l->heard = &heard;
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnOther);
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::RemoveListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"spin", "other"}));

    static std::vector<std::string>* plainHeard = nullptr;
    plainHeard = &heard;
    void (*plainA)() = [] { plainHeard->push_back("a"); };
    void (*plainB)() = [] { plainHeard->push_back("b"); };
    heard.clear();
    EventBag::AddListening(EnumEvent::EvNet_Send, plainA);
    EventBag::AddListening(EnumEvent::EvNet_Send, plainB);
    EventBag::AddListening(EnumEvent::EvNet_Send, plainA);
    EventBag::RemoveListening(EnumEvent::EvNet_Send, plainA);
    EventBag::Invoke(EnumEvent::EvNet_Send);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

// A listener added or removed while the list runs counts from the next raise on: the running call
// goes through the list as it was when it began.
TEST_F(Bus, ChangesWhileTheListRunsCountFromTheNextRaise) {
    EventBag::ListenerId second = 0;
    EventBag::AddListening(EnumEvent::Ev_Spin, [this, &second] {
        heard.push_back("first");
        if (second) {
            EventBag::RemoveListening(EnumEvent::Ev_Spin, second);
            second = 0;
        } else {
            EventBag::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("added"); });
        }
    });
    second = EventBag::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("second"); });
    EventBag::Invoke(EnumEvent::Ev_Spin); // removes "second", which still runs this time
    EventBag::Invoke(EnumEvent::Ev_Spin); // adds a listener, which waits for the next raise
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "first", "added"}));
}

// A listener taken off mid-raise still runs in that raise: its callable (and what it captured) lives on
// until the outermost raise is over, nested raises of the same event included, and then goes.
TEST_F(Bus, AListenerTakenOffMidRaiseLivesUntilTheRaiseIsOver) {
    struct Alive {
        int* count;
        explicit Alive(int* c) : count(c) { ++*count; }
        Alive(const Alive& o) : count(o.count) { ++*count; }
        ~Alive() { --*count; }
    };
    int alive = 0;
    EventBag::ListenerId taken = 0;
    int depth = 0;
    EventBag::AddListening(EnumEvent::Ev_Spin, [this, &taken, &depth] {
        heard.push_back("first");
        if (taken) {
            EventBag::RemoveListening(EnumEvent::Ev_Spin, std::exchange(taken, 0));
            ++depth;
            EventBag::Invoke(EnumEvent::Ev_Spin); // runs the list without it
            --depth;
        }
    });
    {
        const Alive a(&alive);
        taken = EventBag::AddListening(EnumEvent::Ev_Spin, [this, a, &alive, &depth] {
            heard.push_back("taken, " + std::to_string(alive) + " alive, depth " + std::to_string(depth));
        });
    }
    ASSERT_EQ(alive, 1);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "taken, 1 alive, depth 0"}));
    EXPECT_EQ(alive, 0);
    heard.clear();
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

// Clearing every list from inside a raise: the raise goes on with the list it began with; the next raise
// finds none, and neither writes a ring line for an event without a list.
TEST_F(Bus, ClearingTheListsMidRaiseLetsThatRaiseFinish) {
    EventBag::AddListening(EnumEvent::Ev_Spin, [this] {
        heard.push_back("first");
        EventBag::ClearListening();
    });
    EventBag::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("second"); });
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ring(), (std::vector<std::string>{"event call Ev_Spin"}));
}

struct Counter : engine::Component {
    int spins = 0;
    void OnSpin() { ++spins; }
};

// Invoke runs on the stage engine's busiest path: once an event has its list, raising it allocates
// nothing, ring line included (the ring takes the line in two parts, as the error handler's ring does).
TEST_F(Bus, InvokeAllocatesNothingOnceTheEventHasAList) {
    int ringLines = 0;
    std::size_t ringBytes = 0;
    capture.OnRingParts([&](std::string_view head, std::string_view tail) {
        ++ringLines;
        ringBytes += head.size() + tail.size();
    });
    auto* c = engine::GameObject::Create("c")->AddComponent<Counter>();
    static int plainCalls = 0;
    plainCalls = 0;
    int lambdaCalls = 0;
    const std::string big(64, 'x'); // a capture too large for any small-buffer storage
    EventBag::AddListening(EnumEvent::Ev_Spin, c, &Counter::OnSpin);
    EventBag::AddListening(
        EnumEvent::Ev_Spin, +[] { ++plainCalls; });
    EventBag::AddListening(EnumEvent::EvNet_Send, [&lambdaCalls, big] { lambdaCalls += big.size() == 64 ? 1 : 0; });
    EventBag::AddListening(EnumEvent::EvNet_Send, c, &Counter::OnSpin);
    EventBag::Invoke(EnumEvent::Ev_Spin);

    tarvo::test::StartCountingAllocations();
    for (int i = 0; i < 1000; ++i) {
        EventBag::Invoke(EnumEvent::Ev_Spin);
        EventBag::Invoke(EnumEvent::EvNet_Send);
    }
    EXPECT_EQ(tarvo::test::StopCountingAllocations(), 0);
    EXPECT_EQ(c->spins, 2001);
    EXPECT_EQ(plainCalls, 1001);
    EXPECT_EQ(lambdaCalls, 1000);
    EXPECT_EQ(ringLines, 2001);
    EXPECT_EQ(ringBytes, 1001 * std::string_view("event call Ev_Spin").size() +
                             1000 * std::string_view("event call EvNet_Send").size());

    // The counter does see allocations: adding a listener takes some.
    tarvo::test::StartCountingAllocations();
    EventBag::AddListening(EnumEvent::Ev_Spin, [big] { (void)big; });
    EXPECT_GT(tarvo::test::StopCountingAllocations(), 0);
}

TEST_F(Bus, DestroyedComponentListenerIsSkipped) {
    auto* go = engine::GameObject::Create("l");
    auto* l = go->AddComponent<Listener>();
    l->heard = &heard;
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnOther);
    EventBag::RemoveListening(EnumEvent::Ev_Spin, l, &Listener::OnOther); // by object and method
    e.Destroy(go);
    e.Step();
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_TRUE(heard.empty());
}

// A component's listeners leave their lists with it, whatever way it goes; another component's stay.
TEST_F(Bus, ADestroyedComponentTakesItsListenersFromEveryList) {
    struct Case {
        const char* how;
        void (*destroy)(Engine&, engine::GameObject*, Listener*);
    };
    const Case cases[] = {
        {"the component, at the frame's end", [](Engine& en, engine::GameObject*, Listener* l) { en.Destroy(l); }},
        {"its object, at the frame's end", [](Engine& en, engine::GameObject* go, Listener*) { en.Destroy(go); }},
        {"the component, at once", [](Engine& en, engine::GameObject*, Listener* l) { en.DestroyImmediate(l); }},
        {"its object, at once", [](Engine& en, engine::GameObject* go, Listener*) { en.DestroyImmediate(go); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EventBag::ClearListening();
        auto* go = engine::GameObject::Create("gone");
        auto* gone = go->AddComponent<Listener>();
        auto* stays = engine::GameObject::Create("stays")->AddComponent<Listener>();
        gone->heard = stays->heard = &heard;
        EventBag::AddListening(EnumEvent::Ev_Spin, stays, &Listener::OnOther);
        EventBag::AddListening(EnumEvent::Ev_Spin, gone, &Listener::OnSpin);
        EventBag::AddListening(EnumEvent::Ev_Spin, gone, &Listener::OnOther);
        EventBag::AddListening(EnumEvent::EvNet_Send, gone, &Listener::OnSpin);
        c.destroy(e, go, gone);
        e.Step();
        EXPECT_EQ(EventBag::ListenerCount(EnumEvent::Ev_Spin), 1);
        EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvNet_Send), 0);
        EXPECT_TRUE(EventBag::HasList(EnumEvent::EvNet_Send)); // an emptied list stays a list
        EXPECT_EQ(EventBag::Instance()->eventDictionary.OwnerCount(), 1u);
    }
}

TEST_F(Bus, ListenersOfComponentsDestroyedWhileQuittingStay) {
    auto* go = engine::GameObject::Create("l");
    auto* l = go->AddComponent<Listener>();
    l->heard = &heard;
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    e.Quit();
    e.Destroy(go);
    e.Step();
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::Ev_Spin), 1);
    EventBag::Invoke(EnumEvent::Ev_Spin); // still skipped: its component is gone
    EXPECT_TRUE(heard.empty());
}

TEST_F(Bus, AddingAndRemovingEachSpinKeepsOneRecordPerComponent) {
    auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
    for (int spin = 0; spin < 50; ++spin) {
        EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
        EventBag::RemoveListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    }
    EventBag::AddListening(EnumEvent::EvNet_Send, l, &Listener::OnSpin);
    EXPECT_EQ(EventBag::Instance()->eventDictionary.OwnerCount(), 1u);
    e.DestroyImmediate(l);
    EXPECT_EQ(EventBag::Instance()->eventDictionary.OwnerCount(), 0u);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvNet_Send), 0);
}

TEST_F(Bus, ADestroyWatchLetGoOfIsNotToldAgain) {
    std::vector<std::string> told;
    const int first = e.AddDestroyWatch([&told](engine::Component& c) { told.push_back("first " + c.name()); });
    const int second = e.AddDestroyWatch([&told](engine::Component& c) { told.push_back("second " + c.name()); });
    e.DestroyImmediate(engine::GameObject::Create("a")->AddComponent<Listener>());
    e.RemoveDestroyWatch(first);
    e.DestroyImmediate(engine::GameObject::Create("b")->AddComponent<Listener>());
    e.RemoveDestroyWatch(second); // before `told` goes: the engine's own end destroys more
    EXPECT_EQ(told, (std::vector<std::string>{"first a", "second a", "second b"}));
}

TEST_F(Bus, AfterTheBusObjectIsDestroyedNothingAnswers) {
    EventBag::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("x"); });
    EventBag* bag = EventBag::Instance();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->gameObject()->name(), "(Singleton) EventBag");
    EventBag::Trigger(EnumEvent::Ev_Spin); // lost with the object
    e.Destroy(bag->gameObject());
    e.Step();
    EXPECT_EQ(EventBag::Instance(), nullptr);
    EXPECT_TRUE(EventBag::applicationIsQuitting());
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(EventBag::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("late"); }), 0u);
    e.Step();
    EXPECT_TRUE(heard.empty());
}

// The bus raised is always the current engine's: switching engines, or a bus gone and made again, is
// never answered by the one found before.
TEST(EventBagEngines, EachEngineRaisesItsOwnBus) {
    std::vector<std::string> heard;
    Engine first;
    EventBag::AddListening(EnumEvent::Ev_Spin, [&heard] { heard.push_back("first"); });
    EventBag::Invoke(EnumEvent::Ev_Spin);
    {
        Engine second;
        // Objects of its own first: its bus's id is not the first engine's bus's.
        for (int i = 0; i < 3; ++i) (void)engine::GameObject::Create("o" + std::to_string(i));
        EventBag::AddListening(EnumEvent::Ev_Spin, [&heard] { heard.push_back("second"); });
        EventBag::Invoke(EnumEvent::Ev_Spin);
        first.MakeCurrent();
        EventBag::Invoke(EnumEvent::Ev_Spin);
        second.MakeCurrent();
        EventBag::Trigger(EnumEvent::Ev_Spin);
        second.Step();
    }
    first.MakeCurrent();
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "second", "first"}));
}

TEST(EventBagEngines, AQuittingBusAnswersNothingUntilItIsBack) {
    Engine e;
    int heard = 0;
    EventBag::AddListening(EnumEvent::Ev_Spin, [&heard] { ++heard; });
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EventBag::SetApplicationIsQuitting(true);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(EventBag::AddListening(EnumEvent::Ev_Spin, [&heard] { heard += 10; }), 0u);
    EventBag::SetApplicationIsQuitting(false);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, 2);
}

// A bus destroyed is marked at once: from then on it answers no raise, though its object goes only at the
// frame's end.
TEST(EventBagEngines, AMarkedBusAnswersNoMoreAtOnce) {
    Engine e;
    int oldHeard = 0;
    EventBag::AddListening(EnumEvent::Ev_Spin, [&oldHeard] { ++oldHeard; });
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EventBag::DestroyInstance();
    EventBag::Invoke(EnumEvent::Ev_Spin); // marked: the old bus answers no more
    EXPECT_EQ(oldHeard, 1);
}

struct Service : SingleTon<Service> {
    static inline int awakes = 0;
    void Awake() override {
        ++awakes;
        EXPECT_EQ(Instance(), this); // asking again from its own Awake finds it
    }
};

TEST(SingleTonTest, CreatesOneNamedObjectAndFindsPlacedOnes) {
    {
        Engine e;
        Service::awakes = 0;
        Service* a = Service::Instance();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->gameObject()->name(), "(Singleton) Service");
        EXPECT_EQ(Service::Instance(), a);
        EXPECT_EQ(Service::awakes, 1);
        EXPECT_EQ(e.roots().size(), 1u);
    }
    {
        Engine e; // a fresh engine starts clean
        auto* placed = engine::GameObject::Create("Placed")->AddComponent<Service>();
        EXPECT_EQ(Service::Instance(), placed);
        EXPECT_EQ(e.roots().size(), 1u);
        // After a scene change destroys it, the next ask makes a new one.
        e.Destroy(placed->gameObject());
        e.Step();
        Service* fresh = Service::Instance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->gameObject()->name(), "(Singleton) Service");
    }
}

struct AsksAtTheEnd : engine::Component {
    bool* gotOne = nullptr;
    void OnDestroy() override { *gotOne = Service::Instance() != nullptr; }
};

TEST(SingleTonTest, NothingIsMadeWhileTheEngineTearsDown) {
    bool gotOne = true;
    {
        Engine e;
        engine::GameObject::Create("late")->AddComponent<AsksAtTheEnd>()->gotOne = &gotOne;
    }
    EXPECT_FALSE(gotOne);
}

TEST(SingleTonTest, BusQuittingLeavesOtherTypesAnswering) {
    Engine e;
    EventBag* bag = EventBag::Instance();
    e.Destroy(bag->gameObject());
    e.Step();
    EXPECT_EQ(EventBag::Instance(), nullptr);
    EXPECT_NE(Service::Instance(), nullptr);
}

TEST(SingleTonTest, EachEngineKeepsItsOwnInstanceAndQuittingFlag) {
    Engine first;
    Service* mine = Service::Instance();
    Service::SetApplicationIsQuitting(true);
    Engine second;
    EXPECT_FALSE(Service::applicationIsQuitting());
    Service* theirs = Service::Instance();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirs->engine(), &second);
    first.MakeCurrent();
    EXPECT_TRUE(Service::applicationIsQuitting());
    EXPECT_EQ(Service::Instance(), nullptr);
    Service::SetApplicationIsQuitting(false);
    EXPECT_EQ(Service::Instance(), mine); // not made again on the way back
}

// An engine made after another has gone (often at the same address) starts clean: its instance is its own,
// never the gone engine's, and so is its quitting flag.
TEST(SingleTonTest, AnEngineMadeAfterAGoneOneFindsNothingOfIt) {
    auto first = std::make_unique<Engine>();
    ASSERT_NE(Service::Instance(), nullptr);
    Service::SetApplicationIsQuitting(true);
    first.reset();
    for (int k = 0; k < 2; ++k) {
        auto next = std::make_unique<Engine>();
        EXPECT_FALSE(Service::applicationIsQuitting());
        Service* made = Service::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->engine(), next.get());
        EXPECT_EQ(Service::Instance(), made);
    }
}

// Each thread asks its own current engine.
TEST(SingleTonTest, AnotherThreadsEngineKeepsItsOwnInstance) {
    Engine mine;
    Service* here = Service::Instance();
    const Service* there = nullptr;
    const engine::Engine* theirs = nullptr;
    std::thread worker([&] {
        Engine own;
        there = Service::Instance();
        theirs = &own;
        EXPECT_EQ(there->engine(), &own);
    });
    worker.join();
    EXPECT_NE(there, here);
    EXPECT_NE(theirs, nullptr);
    EXPECT_EQ(Service::Instance(), here);
    EXPECT_EQ(here->engine(), &mine);
}

} // namespace
} // namespace Tarvo::Lib
