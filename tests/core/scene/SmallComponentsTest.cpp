#include "core/CoreComponents.h"
#include "core/base/Log.h"
#include "core/events/EventBag.h"
#include "core/events/ParamEvents.h"
#include "core/scene/BonusTest.h"
#include "core/scene/External_Serialize.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"

#include <gtest/gtest.h>

namespace Tarvo::Lib {
namespace {

TEST(SmallComponents, BonusTestStartsTheBonusNextFrame) {
    engine::Engine e;
    RegisterCoreComponents();
    int starts = 0;
    EventBag::AddListening(EnumEvent::Ev_StartBonus, [&] { ++starts; });
    auto made = engine::SceneLoader::InstantiateText(
        R"({"name": "Debug", "components": [{"type": "BonusTest"}],
            "children": [{"name": "Tool", "components": [{"type": "External_Serialize",
              "fields": {"target": {"ref": "Debug", "component": "BonusTest"}, "resource": "text/help", "type": 4}}]}]})",
        "debug", nullptr);
    ASSERT_TRUE(made) << made.error();
    made.value()->SendMessage("PlayBonus");
    EXPECT_EQ(starts, 0);
    e.Step();
    EXPECT_EQ(starts, 1);
    auto* ext = made.value()->FindChild("Tool")->GetComponent<External_Serialize>();
    EXPECT_EQ(ext->type, External_Serialize::ElementType::Sprite);
    EXPECT_EQ(ext->target.get(), made.value()->GetComponent<BonusTest>());
}

TEST(SmallComponents, DeveloperLogIsSilent) {
    engine::LogCapture capture;
    Log::Write("spin");
    Log::WriteErrorFormat("{0} {1}", 1, "x");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(SmallComponents, ParamEventsCarryTheirValues) {
    intParamEvent one;
    int2ParamEvent two;
    int got = 0, a = 0, b = 0;
    one.AddListener([&](int v) { got = v; });
    two.AddListener([&](int x, int y) {
        a = x;
        b = y;
    });
    one.Invoke(7);
    two.Invoke(3, 4);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(a + b, 7);
}

} // namespace
} // namespace Tarvo::Lib

#include "core/scene/CompSetterBase.h"
#include "engine/EngineComponents.h"

namespace Tarvo::Lib {
namespace {

TEST(SmallComponents, SettersRemoveThemselvesWhenTheirObjectComesUp) {
    engine::Engine e;
    engine::RegisterEngineComponents();
    RegisterCoreComponents();
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Lobby", "components": [
        {"type": "CompSetter_lobby", "fields": {"language": "KO", "texts": [{"ref": "Lobby/Title", "component": "Text"}]}}],
        "children": [{"name": "Title", "components": [{"type": "Text"}]}]})",
                                                     "lobby", nullptr);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made.value()->GetComponent<CompSetter_lobby>(), nullptr); // gone at once
    e.Step();
    EXPECT_EQ(made.value()->components().size(), 1u); // only the transform is left
    CompSetter s;
    s.language = "JA";
    s.Init();
    EXPECT_EQ(s.language, "ja");
}

} // namespace
} // namespace Tarvo::Lib
