#include "core/events/EventBag_pre.h"

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "engine/object/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

struct OldBus : ::testing::Test {
    engine::Engine e;
    testing::ErrorCapture capture;
    std::vector<std::string> heard;
    [[nodiscard]] std::vector<std::string> ring() const { return capture.ring(); }
};

struct Listener : engine::Component {
    std::vector<std::string>* heard = nullptr;
    void OnSpin() { heard->push_back("spin"); }
    void OnStop() { heard->push_back("stop"); }
};

TEST_F(OldBus, MakesItsOwnObjectAndRunsListenersAtOnceWithoutARingLine) {
    EventBag_pre::TriggerEvent(EnumEvent::Ev_Spin); // no listeners: nothing
    EventBag_pre* bag = EventBag_pre::Instance();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->gameObject()->name(), "(Singleton) EventBag_pre");
    EXPECT_NE(static_cast<void*>(bag), static_cast<void*>(EventBag::Instance())); // a bus of its own

    auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
    l->heard = &heard;
    EventBag_pre::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    const auto id = EventBag_pre::AddListening(EnumEvent::Ev_Spin, [this] { heard.push_back("lambda"); });
    EventBag_pre::TriggerEvent(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"spin", "lambda"}));
    EXPECT_TRUE(ring().empty());
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::Ev_Spin), 0); // the new bus knows nothing of them

    heard.clear();
    EventBag_pre::RemoveListening(EnumEvent::Ev_Spin, id);
    EventBag_pre::TriggerEvent(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"spin"}));
}

TEST_F(OldBus, RemovalTakesTheLastRegistrationAndDeadListenersAreSkipped) {
    auto* go = engine::GameObject::Create("l");
    auto* l = go->AddComponent<Listener>();
    l->heard = &heard;
    EventBag_pre::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag_pre::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnStop);
    EventBag_pre::AddListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag_pre::RemoveListening(EnumEvent::Ev_Spin, l, &Listener::OnSpin);
    EventBag_pre::TriggerEvent(EnumEvent::Ev_Spin);
    EXPECT_EQ(heard, (std::vector<std::string>{"spin", "stop"}));

    heard.clear();
    e.Destroy(go);
    e.Step();
    EventBag_pre::TriggerEvent(EnumEvent::Ev_Spin);
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace Tarvo::Lib
