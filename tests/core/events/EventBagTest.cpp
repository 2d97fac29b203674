#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"

#include "engine/object/Engine.h"

#include <gtest/gtest.h>

namespace Tarvo::Lib {
namespace {

using engine::Engine;

struct Bus : ::testing::Test {
    Engine e;
    std::vector<std::string> ring;
    std::vector<std::string> heard;
    Bus() {
        SetRingSink([this](const std::string& s) { ring.push_back(s); });
    }
    ~Bus() override { SetRingSink(nullptr); }
};

struct Listener : engine::Component {
    std::vector<std::string>* heard = nullptr;
    void OnSpin() { heard->push_back("spin"); }
    void OnOther() { heard->push_back("other"); }
};

TEST_F(Bus, InvokeWritesRingOnlyForEventsThatHadAList) {
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_TRUE(ring.empty());
    auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
    l->heard = &heard;
    EventBag::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::RemoveListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag::Invoke(EnumEvent::Ev_Spin);
    EXPECT_EQ(ring, (std::vector<std::string>{"event call Ev_Spin"}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(Bus, RingEntryComesBeforeTheFirstListener) {
    EventBag::AddListening(EnumEvent::EvNet_Send, [this] { heard.push_back(ring.empty() ? "no ring" : ring.back()); });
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
    EXPECT_TRUE(ring.empty()); // Trigger writes nothing into the ring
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

} // namespace
} // namespace Tarvo::Lib
