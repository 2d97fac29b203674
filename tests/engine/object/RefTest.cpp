// Handles resolve against the engine that made their object, whichever engine is current on the thread.

#include "engine/object/Recorder.h"

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::ObjectId;
using engine::Ref;

// Which engine is current while the handle resolves: its own, another, or none.
enum class While { Own, Other, None };

struct RefCase {
    const char* name;
    While current;
};

void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class RefResolve : public ::testing::TestWithParam<RefCase> {
protected:
    // Makes `current` the thread's current engine for what follows; the owner stays as it was.
    void Become(While current) {
        switch (current) {
        case While::Own: ASSERT_TRUE(Engine::SetCurrent(&own)); break;
        case While::Other: ASSERT_TRUE(Engine::SetCurrent(other.get())); break;
        case While::None: ASSERT_TRUE(Engine::SetCurrent(nullptr)); break;
        }
    }
    void Own() { ASSERT_TRUE(Engine::SetCurrent(&own)); }
    // Each engine tears its objects down as the current one, as it would in play.
    void TearDown() override { (void)Engine::SetCurrent(&own); }

    Engine own;
    std::unique_ptr<Engine> other = std::make_unique<Engine>();
};

TEST_P(RefResolve, LiveObjectResolvesToItself) {
    Own();
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    const Ref<GameObject> goRef(go);
    const Ref<Recorder> rRef(r);
    const Ref<engine::Component> asBase(r);
    Become(GetParam().current);
    EXPECT_EQ(goRef.get(), go);
    EXPECT_EQ(rRef.get(), r);
    EXPECT_EQ(asBase.get(), r);
    EXPECT_EQ(Ref<Recorder>::FromId(r->Id()).get(), r);
    EXPECT_FALSE(Ref<engine::Transform>::FromId(r->Id())); // not a Transform
    EXPECT_TRUE(goRef == Ref<GameObject>(go));
}

TEST_P(RefResolve, MarkedObjectReadsEmptyAtOnce) {
    Own();
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    const Ref<GameObject> goRef(go);
    const Ref<Recorder> rRef(r);
    own.Destroy(go); // marked now, freed at the end of the frame
    Become(GetParam().current);
    EXPECT_EQ(goRef.get(), nullptr);
    EXPECT_EQ(rRef.get(), nullptr);
    EXPECT_TRUE(rRef == nullptr);
    EXPECT_FALSE(Ref<Recorder>::FromId(rRef.Id()));
}

TEST_P(RefResolve, ReusedSlotNeverAnswersAnOldHandle) {
    Own();
    auto* go = GameObject::Create("a");
    const Ref<GameObject> old(go);
    const ObjectId oldId = go->Id();
    own.Destroy(go);
    own.Step(); // freed: its slots go back to the free list
    // The next objects take the freed slots, each with a new generation.
    auto* next = GameObject::Create("b");
    std::vector<engine::Object*> made{next, next->transform()};
    const auto reused = std::find_if(made.begin(), made.end(),
                                     [&](engine::Object* o) { return o->Id().index == oldId.index; });
    ASSERT_NE(reused, made.end());
    EXPECT_NE((*reused)->Id().gen, oldId.gen);
    const Ref<engine::Object> now(*reused);
    Become(GetParam().current);
    EXPECT_EQ(old.get(), nullptr); // not the object now in its slot, whatever its type
    EXPECT_EQ(now.get(), *reused);
    EXPECT_FALSE(old == now);
}

TEST_P(RefResolve, IdsNoEngineMadeReadEmpty) {
    Own();
    auto* go = GameObject::Create("a");
    const ObjectId id = go->Id();
    Become(GetParam().current);
    const std::vector<ObjectId> forged{
        {id.engine, id.index + 1000, 1},      // past the table
        {id.engine, id.index, id.gen + 1},    // a generation not yet made
        {id.engine + 1000, id.index, id.gen}, // no such engine
        {id.engine, 0, id.gen},               // slot 0 is never handed out
    };
    for (const ObjectId& f : forged) {
        EXPECT_EQ(engine::detail::ResolveLive(f), nullptr) << f.engine << "/" << f.index << "/" << f.gen;
        EXPECT_FALSE(Ref<GameObject>::FromId(f));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefResolve,
                         ::testing::Values(RefCase{"OwnEngineCurrent", While::Own},
                                           RefCase{"OtherEngineCurrent", While::Other},
                                           RefCase{"NoEngineCurrent", While::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefResolve, HandlesKeepResolvingAsTheTableGrows) {
    Engine e;
    auto* first = GameObject::Create("first");
    const Ref<GameObject> ref(first);
    // Enough objects to move the object table more than once.
    for (int i = 0; i < 2000; ++i) (void)GameObject::Create("n" + std::to_string(i));
    EXPECT_EQ(ref.get(), first);
    auto* last = GameObject::Create("last");
    EXPECT_EQ(Ref<GameObject>(last).get(), last);
}

TEST(RefResolve, HandlesOfAGoneEngineReadEmptyAndTheNextCurrentResolvesItsOwn) {
    Engine kept;
    auto* mine = GameObject::Create("mine");
    auto gone = std::make_unique<Engine>(); // made last: current
    auto* theirs = GameObject::Create("theirs");
    const Ref<GameObject> theirsRef(theirs);
    const Ref<GameObject> mineRef(mine);
    EXPECT_EQ(mineRef.get(), mine);
    EXPECT_EQ(theirsRef.get(), theirs);
    gone.reset(); // the current one goes: the kept one takes over
    ASSERT_EQ(Engine::Current(), &kept);
    EXPECT_EQ(theirsRef.get(), nullptr);
    EXPECT_EQ(mineRef.get(), mine);
    // Another engine made now has a new serial: the old handle names nothing in it.
    Engine next;
    (void)GameObject::Create("theirs again");
    EXPECT_EQ(theirsRef.get(), nullptr);
    EXPECT_EQ(mineRef.get(), mine);
}

} // namespace
} // namespace enginetest
