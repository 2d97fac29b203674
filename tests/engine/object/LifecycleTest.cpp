/*
 * Runs small scenes frame by frame and compares the journal written by Recorder components with
 * the exact callback order expected. A table of cases covers the basic life events; separate tests
 * then cover start timing, update order, teardown, handles to destroyed objects, the object tree,
 * frame hooks, time and per-engine systems. Many tests clear the journal after their setup, so
 * that the comparison holds just the calls under study.
 */
#include "engine/object/Recorder.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"

#include <utility>

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Ref;

// One scenario: run builds a scene on a fresh engine and steps it, and expected is the whole
// journal afterwards, including marker lines that run pushes itself. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct LifecycleCase {
    const char* name;
    std::function<void(Engine&, Journal&)> run;
    Journal expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksInTheEngineOrder) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    GetParam().run(e, j);
    // Compared while the engine is still alive, so the OnDisable and OnDestroy lines of its
    // teardown are not part of any expected list.
    EXPECT_EQ(j, GetParam().expected);
}

// Drops the per-frame lines so the cases read as the order of the life events.
Journal NoFrames(const Journal& j) {
    Journal out;
    // Both searches are needed: ".LateUpdate" does not contain ".Update", because "Late" stands
    // between the dot and the word.
    for (auto& s : j)
        if (s.find(".Update") == std::string::npos && s.find(".LateUpdate") == std::string::npos) out.push_back(s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"AddToActive",
                      [](Engine& e, Journal& j) {
                          auto* go = GameObject::Create("a");
                          go->AddComponent<Recorder>(&j, "r");
                          // The marker shows that Awake and OnEnable run inside AddComponent,
                          // while Start waits for the frame.
                          j.push_back("added");
                          e.Step();
                      },
                      {"r.Awake", "r.OnEnable", "added", "r.Start", "r.Update", "r.LateUpdate"}},
        LifecycleCase{"AddToInactiveThenActivate",
                      [](Engine& e, Journal& j) {
                          auto* go = GameObject::Create("a");
                          go->SetActive(false);
                          // Nothing is called on an inactive object, not even Awake, and the Step
                          // below does not change that; hence "activate" is the first line
                          // expected.
                          go->AddComponent<Recorder>(&j, "r");
                          e.Step();
                          j.push_back("activate");
                          go->SetActive(true);
                          e.Step();
                      },
                      {"activate", "r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}},
        LifecycleCase{"ChildrenFollowTheirParent",
                      [](Engine& e, Journal& j) {
                          auto* parent = GameObject::Create("p");
                          auto* child = GameObject::Create("c", parent);
                          parent->SetActive(false);
                          parent->AddComponent<Recorder>(&j, "p");
                          child->AddComponent<Recorder>(&j, "c");
                          // Both components wake here, the parent's before the child's, and each
                          // gets Awake and OnEnable before the next one's turn. No frame is run,
                          // so no Start appears.
                          parent->SetActive(true);
                          parent->SetActive(false);
                          (void)e;
                      },
                      {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.OnDisable", "c.OnDisable"}},
        LifecycleCase{"InactiveChildStaysAsleep",
                      [](Engine& e, Journal& j) {
                          auto* parent = GameObject::Create("p");
                          auto* child = GameObject::Create("c", parent);
                          child->SetActive(false);
                          child->AddComponent<Recorder>(&j, "c");
                          parent->SetActive(false);
                          // Turning the parent back on does not wake the child, whose own active
                          // flag is still off. It never gets an Awake, and "asleep" is the sole
                          // line.
                          parent->SetActive(true);
                          e.Step();
                          j.push_back(child->activeInHierarchy() ? "active" : "asleep");
                      },
                      {"asleep"}},
        LifecycleCase{"DestroyDuringUpdateIsDeferred",
                      [](Engine& e, Journal& j) {
                          auto* go = GameObject::Create("a");
                          auto* r = go->AddComponent<Recorder>(&j, "r");
                          go->AddComponent<Recorder>(&j, "s");
                          // Gets Start and the first updates out of the way, so the next frame
                          // shows just the destruction.
                          e.Step();
                          j.clear();
                          r->onUpdate = [&j](Recorder& self) {
                              Engine::Get().Destroy(self.gameObject());
                              // The handle reads empty as soon as Destroy returns, although the
                              // object's callbacks have yet to run. They follow after this Update,
                              // OnDisable for both components first and then OnDestroy for both.
                              j.push_back(Ref<GameObject>(self.gameObject()) ? "still" : "empty at once");
                          };
                          e.Step();
                      },
                      // s gets no Update after its object was destroyed in r's Update
                      {"r.Update", "empty at once", "r.OnDisable", "s.OnDisable", "r.OnDestroy", "s.OnDestroy"}},
        LifecycleCase{"DisabledComponentGetsNoStartUntilEnabled",
                      [](Engine& e, Journal& j) {
                          auto* go = GameObject::Create("a");
                          auto* r = go->AddComponent<Recorder>(&j, "r");
                          // The component is already awake and enabled, so this writes OnDisable.
                          // The next frame adds nothing, and Start comes in the frame after it is
                          // enabled again.
                          r->SetEnabled(false);
                          e.Step();
                          r->SetEnabled(true);
                          e.Step();
                      },
                      {"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}},
        LifecycleCase{"PauseAndQuitReachActiveComponents",
                      [](Engine& e, Journal& j) {
                          auto* go = GameObject::Create("a");
                          go->AddComponent<Recorder>(&j, "r");
                          auto* off = GameObject::Create("b");
                          off->AddComponent<Recorder>(&j, "off");
                          off->SetActive(false);
                          // Drops the wake-up lines as well as the OnDisable that switching off b
                          // has just written.
                          j.clear();
                          e.SetPaused(true);
                          e.SetPaused(false);
                          e.Quit();
                      },
                      {"r.Pause", "r.Resume", "r.Quit"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j, "r");
    e.RunFrames(3);
    go->SetActive(false);
    go->SetActive(true);
    e.Step();
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.Start"), 1);
    // Three frames before the switch and one after make four updates, while going off and on again
    // does not bring a second Start.
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.Update"), 4);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j, "r");
    e.Step();
    r->onUpdate = [&j](Recorder& self) {
        self.onUpdate = nullptr;
        self.gameObject()->AddComponent<Recorder>(&j, "late");
    };
    j.clear();
    e.Step();
    // The new component wakes at once, inside the running Update, but its Start is held back to
    // the next frame.
    EXPECT_EQ(NoFrames(j), (Journal{"late.Awake", "late.OnEnable"}));
    j.clear();
    e.Step();
    EXPECT_EQ(NoFrames(j), (Journal{"late.Start"}));
}

// A behaviour that starts after others still updates in the order it was made in, around one that has
// no Update of its own.
TEST(Lifecycle, UpdatesRunInCreationOrderWhateverTheStartOrder) {
    struct Still : engine::Component {};
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* early = GameObject::Create("early");
    early->SetActive(false);
    early->AddComponent<Recorder>(&j, "a");
    auto* late = GameObject::Create("late");
    late->AddComponent<Still>();
    late->AddComponent<Recorder>(&j, "b");
    // Gives b its Start and two frames of updates while a still sleeps, so that the starting order
    // differs from the creation order.
    e.RunFrames(2);
    early->SetActive(true);
    late->AddComponent<Recorder>(&j, "c");
    j.clear();
    e.Step();
    // a and c both start before any Update of this frame. Then a, made first, updates ahead of b
    // although b has been running for two frames.
    EXPECT_EQ(j, (Journal{"a.Start", "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                          "c.LateUpdate"}));
}

// A type with only an Update or only a LateUpdate leaves the other pass once its base one has run, and
// each pass keeps the creation order across that, a behaviour started later and one off for a frame.
TEST(Lifecycle, EachPassKeepsCreationOrderWhenATypeHasOnlyOne) {
    struct OnlyUpdate : engine::Component {
        Journal* j = nullptr;
        std::string tag;
        void Update() override { j->push_back(tag + ".Update"); }
    };
    struct OnlyLate : engine::Component {
        Journal* j = nullptr;
        std::string tag;
        void LateUpdate() override { j->push_back(tag + ".LateUpdate"); }
    };
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* go = GameObject::Create("go");
    auto* a = go->AddComponent<OnlyUpdate>();
    a->j = &j;
    a->tag = "a";
    auto* b = go->AddComponent<OnlyLate>();
    b->j = &j;
    b->tag = "b";
    go->AddComponent<Recorder>(&j, "c");
    // The steady frame: a has no LateUpdate line and b no Update line, while c appears in both
    // passes after whichever of them was made before it.
    const Journal frame{"a.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"};
    e.Step();
    // a and b override neither Awake nor Start, so the lines before the first Update all come from
    // c.
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "c.Start", "a.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
    for (int frames = 0; frames < 2; ++frames) {
        j.clear();
        e.Step();
        // The Step above was frame 1, so the loop's index 0 is reported as frame 2.
        EXPECT_EQ(j, frame) << "frame " << frames + 2;
    }
    // Made later, so it runs last in its pass; one off for a frame keeps its place once back.
    auto* d = GameObject::Create("later")->AddComponent<OnlyLate>();
    d->j = &j;
    d->tag = "d";
    b->SetEnabled(false);
    a->SetEnabled(false);
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"c.Update", "c.LateUpdate", "d.LateUpdate"}));
    b->SetEnabled(true);
    a->SetEnabled(true);
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"a.Update", "c.Update", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

// A behaviour enabled and then put out of action before its first frame starts when it is back in
// action, however that happens, and only then.
TEST(Lifecycle, StartWaitsUntilTheBehaviourIsBackInAction) {
    using Move = std::function<void(GameObject & go, Recorder & r, GameObject & shelf)>;
    // One way to put a behaviour out of action and bring it back. Both moves get the object, its
    // recorder and an inactive shelf, and use the one they need.
    struct Way {
        const char* name;
        Move off, on;
    };
    const std::vector<Way> ways = {
        {"object", [](GameObject& go, Recorder&, GameObject&) { go.SetActive(false); },
         [](GameObject& go, Recorder&, GameObject&) { go.SetActive(true); }},
        {"component", [](GameObject&, Recorder& r, GameObject&) { r.SetEnabled(false); },
         [](GameObject&, Recorder& r, GameObject&) { r.SetEnabled(true); }},
        {"parent", [](GameObject& go, Recorder&, GameObject&) { go.parent()->SetActive(false); },
         [](GameObject& go, Recorder&, GameObject&) { go.parent()->SetActive(true); }},
        {"reparent", [](GameObject& go, Recorder&, GameObject& shelf) { go.SetParent(&shelf); },
         [](GameObject& go, Recorder&, GameObject&) { go.SetParent(nullptr); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Journal j; // outlives the engine, whose teardown still writes
        Engine e;
        auto* shelf = GameObject::Create("shelf");
        shelf->SetActive(false);
        // The object gets an active parent so that the "parent" way has something to switch off.
        auto* go = GameObject::Create("go", GameObject::Create("home"));
        auto* r = go->AddComponent<Recorder>(&j, "r");
        // Runs after Awake and OnEnable but before the first frame, so the behaviour is already
        // waiting for its Start when it is put out of action.
        w.off(*go, *r, *shelf);
        e.RunFrames(3);
        EXPECT_EQ(std::count(j.begin(), j.end(), "r.Start"), 0);
        EXPECT_EQ(r->updates, 0);
        w.on(*go, *r, *shelf);
        // Clearing after the return shows that Start belongs to the next Step: had it run inside
        // w.on, its line would be lost here and the comparison below would fail.
        j.clear();
        e.Step();
        EXPECT_EQ(NoFrames(j), (Journal{"r.Start"}));
        EXPECT_EQ(r->updates, 1);
    }
}

TEST(Lifecycle, DeactivateInsideAwakeSkipsOnEnable) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* go = GameObject::Create("a");
    // The object is switched off first so that onAwake can be set before Awake runs; on an active
    // object AddComponent would already have called it.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&j, "r");
    r->onAwake = [](Recorder& self) { self.gameObject()->SetActive(false); };
    go->SetActive(true);
    // Awake switched the object off again, so the activation stops there: no OnEnable follows, and
    // no OnDisable either.
    EXPECT_EQ(j, (Journal{"r.Awake"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST(Lifecycle, EngineTeardownDestroysEverythingWithCallbacks) {
    // Declared outside the inner block because it is read after the engine is gone.
    Journal j;
    {
        Engine e;
        auto* go = GameObject::Create("a");
        go->AddComponent<Recorder>(&j, "r");
        auto* sleeping = GameObject::Create("b");
        sleeping->SetActive(false);
        // This component never woke, so teardown gives it neither OnDisable nor OnDestroy.
        sleeping->AddComponent<Recorder>(&j, "never");
    }
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(Refs, ReadEmptyOnceDestroyedAndNeverAliasANewObject) {
    Engine e;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> cref(r);
    // A handle to a derived type converts to one of its base and still leads to the same object.
    Ref<engine::Component> base = cref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(base.get(), r);
    e.Destroy(go);
    // Both the object's handle and its component's read empty right after Destroy; the objects
    // themselves are gone from the count after the Step below.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ref == nullptr);
    e.Step();
    EXPECT_EQ(e.ObjectCount(), 0u);
    // The freed slot is reused with a new generation: the old handle stays empty.
    auto* again = GameObject::Create("b");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(again));
}

// A tree freed at once leaves the frame lists (updating, not yet started) without its components, and
// its parent's other children in their order: the next frame calls only what still stands.
TEST(Lifecycle, ATreeFreedAtOnceLeavesOnlyTheRestInTheFrame) {
    Journal j;
    Engine e;
    GameObject* lobby = GameObject::Create("lobby");
    std::vector<GameObject*> rows;
    for (const char* name : {"r0", "r1", "r2", "r3"}) {
        rows.push_back(GameObject::Create(name, lobby));
        rows.back()->AddComponent<Recorder>(&j, name);
    }
    GameObject* deep = GameObject::Create("deep", rows[1]);
    deep->AddComponent<Recorder>(&j, "deep");
    // Starts the four rows and "deep", so that the tree under r1 later holds started components
    // next to one that is still waiting.
    e.Step();
    GameObject* late = GameObject::Create("late", rows[1]);
    late->AddComponent<Recorder>(&j, "late"); // awake, not started
    j.clear();
    e.DestroyImmediate(rows[1]); // a middle child with a started and an unstarted one below it
    e.DestroyImmediate(rows[3]); // the last child
    // The callbacks run inside DestroyImmediate, parent before children and children in order,
    // with OnDisable and OnDestroy together for each object. "late" gets both although it never
    // had a Start.
    EXPECT_EQ(j, (Journal{"r1.OnDisable", "r1.OnDestroy", "deep.OnDisable", "deep.OnDestroy", "late.OnDisable",
                          "late.OnDestroy", "r3.OnDisable", "r3.OnDestroy"}));
    ASSERT_EQ(lobby->children().size(), 2u);
    EXPECT_EQ(lobby->children()[0], rows[0]);
    EXPECT_EQ(lobby->children()[1], rows[2]);
    j.clear();
    e.Step();
    // No "late.Start" appears: the freed component has also left the list of those waiting to
    // start.
    EXPECT_EQ(j, (Journal{"r0.Update", "r2.Update", "r0.LateUpdate", "r2.LateUpdate"}));
    e.DestroyImmediate(lobby);
    // Drops the lines written by destroying the lobby, so that the empty journal below speaks for
    // the frame alone.
    j.clear();
    e.Step();
    EXPECT_EQ(j, Journal{});
    EXPECT_EQ(e.ObjectCount(), 0u);
}

TEST(Refs, FreedSlotsComeBackLastFreedFirstWithANewGeneration) {
    Engine e;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    const engine::ObjectId idA = a->Id(), idB = b->Id();
    const engine::ObjectId trA = a->transform()->Id(), trB = b->transform()->Id();
    Ref<GameObject> oldA(a), oldB(b);
    // The slots are freed in the order a's transform, a, b's transform, b. Taken back from the
    // end, c gets b's slot and its transform that of b's transform, then d and its transform get
    // the two from a.
    e.DestroyImmediate(a); // frees a's transform, then a
    e.DestroyImmediate(b);
    auto* c = GameObject::Create("c"); // takes b's slot, the last freed, for itself
    EXPECT_EQ(c->Id().index, idB.index);
    // The raised generation tells the new object from the old one in the same slot, which keeps an
    // old handle from resolving to it.
    EXPECT_EQ(c->Id().gen, idB.gen + 1);
    EXPECT_EQ(c->transform()->Id().index, trB.index);
    auto* d = GameObject::Create("d");
    EXPECT_EQ(d->Id().index, idA.index);
    EXPECT_EQ(d->Id().gen, idA.gen + 1);
    EXPECT_EQ(d->transform()->Id().index, trA.index);
    EXPECT_FALSE(oldA);
    EXPECT_FALSE(oldB);
    // d now lives in this slot, yet the old id finds nothing because its generation no longer
    // matches.
    EXPECT_EQ(e.ResolveAny(idA), nullptr);
    EXPECT_EQ(e.Resolve(d->Id()), d);
    // Transforms count as objects too, so two game objects make four.
    EXPECT_EQ(e.ObjectCount(), 4u);
}

TEST(Refs, StaleAcrossEngines) {
    Ref<GameObject> ref;
    {
        Engine first;
        ref = GameObject::Create("a");
        EXPECT_TRUE(ref);
    }
    Engine second;
    // b is the first object of its engine, as a was of the other. A handle must not carry over
    // even where two engines number their objects alike.
    GameObject::Create("b");
    EXPECT_FALSE(ref);
}

TEST(Hierarchy, FindByNamePathTagAndType) {
    Engine e;
    auto* canvas = GameObject::Create("Canvas");
    canvas->SetTag("MainCanvas");
    auto* panel = GameObject::Create("Panel", canvas);
    auto* button = GameObject::Create("Button", panel);
    button->AddComponent<Recorder>();
    auto* hidden = GameObject::Create("Hidden", panel);
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>();

    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
    // A path may start below the root; it need not name all the ancestors.
    EXPECT_EQ(GameObject::Find("Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);       // inactive objects are not found by name
    EXPECT_EQ(canvas->FindChild("Panel/Hidden"), hidden); // but are as children
    EXPECT_EQ(canvas->FindDeep("Hidden"), hidden);
    EXPECT_EQ(GameObject::FindWithTag("MainCanvas"), canvas);
    // Child indices count inactive children as well.
    EXPECT_EQ(panel->GetChild(1), hidden);
    // The type search skips inactive objects unless it is called with true, which adds the
    // recorder on Hidden.
    EXPECT_EQ(e.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(e.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), button->GetComponent<Recorder>());
    EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
    engine::LogCapture log;
    // An index past the end gives null and logs an error; the capture has to exist before the call
    // to see it.
    EXPECT_EQ(panel->GetChild(5), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "child index 5 out of range"));
}

TEST(Hierarchy, ReparentKeepsWorldPositionOrNot) {
    Engine e;
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({14, 4, 0});
    // Keeping the world position means undoing the parent's offset and scale: x becomes (14 - 10)
    // / 2 = 2 and y becomes (4 - 0) / 2 = 2.
    b->SetParent(a, true);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 2);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 2);
    EXPECT_FLOAT_EQ(b->transform()->position().x, 14);
    auto* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({1, 1, 0});
    c->SetParent(a, false);
    // With false the local position (1, 1) stays as it is, so the object moves in the world: 10 +
    // 2 * 1 = 12.
    EXPECT_FLOAT_EQ(c->transform()->position().x, 12);
    a->transform()->SetLocalRotation(90);
    // The scaled offset (2, 2) turned by 90 degrees is (-2, 2); added to the parent's (10, 0) it
    // gives (8, 2).
    EXPECT_NEAR(c->transform()->position().x, 8, 1e-4);
    EXPECT_NEAR(c->transform()->position().y, 2, 1e-4);
    c->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), c);
    // No cycles.
    engine::LogCapture log;
    // c is a child of a, so this would close a loop; the call is refused, a stays a root and the
    // reason is logged.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains("own descendant"));
}

TEST(Hierarchy, ReparentUnderInactiveParentDisables) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j, "r");
    go->SetParent(off);
    go->SetParent(nullptr);
    // Moving under an inactive parent and out again disables and enables within the calls, with no
    // frame run and no second Awake.
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST(FrameLoop, PhasesRunInOrder) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j, "r");
    (void)r;
    for (auto phase :
         {engine::FramePhase::Scene, engine::FramePhase::Input, engine::FramePhase::Update,
          engine::FramePhase::LateUpdate, engine::FramePhase::Presentation, engine::FramePhase::EndOfFrame}) {
        // The phase is captured by value because the loop variable changes, while the journal is
        // shared by reference.
        e.AddFrameHook(phase,
                       [&j, phase](float, float) { j.push_back("hook" + std::to_string(static_cast<int>(phase))); });
    }
    j.clear();
    e.Step();
    // The numbers are the phases' enum values. The Update hook, 4, runs after the behaviours'
    // Update, and the LateUpdate hook, 6, after their LateUpdate.
    EXPECT_EQ(j,
              (Journal{"hook1", "hook2", "r.Start", "r.Update", "hook4", "r.LateUpdate", "hook6", "hook7", "hook8"}));
}

// Nobody watches: the input and presentation phases are left out and every other one runs in its place;
// watched again, the next frame has them back.
TEST(FrameLoop, AnUnwatchedFrameLeavesOutInputAndPresentationOnly) {
    Journal j; // outlives the engine, whose teardown still writes
    Engine e;
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j, "r");
    for (auto phase :
         {engine::FramePhase::Scene, engine::FramePhase::Input, engine::FramePhase::Update,
          engine::FramePhase::LateUpdate, engine::FramePhase::Presentation, engine::FramePhase::EndOfFrame}) {
        e.AddFrameHook(phase,
                       [&j, phase](float, float) { j.push_back("hook" + std::to_string(static_cast<int>(phase))); });
    }
    e.SetUnwatched(true);
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"hook1", "r.Start", "r.Update", "hook4", "r.LateUpdate", "hook6", "hook8"}));
    // An unwatched frame still counts as a frame.
    EXPECT_EQ(e.time().frameCount, 1);
    e.SetUnwatched(false);
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"hook1", "hook2", "r.Update", "hook4", "r.LateUpdate", "hook6", "hook7", "hook8"}));
}

// A phase whose hooks are all gone is passed over; a hook added to it later, even from an earlier phase of
// the same frame, runs in its place, and a hook removed twice still leaves the others of its phase running.
TEST(FrameLoop, HooksAddedAndRemovedKeepTheirPhases) {
    Journal j;
    Engine e;
    const int gone = e.AddFrameHook(engine::FramePhase::Update, [&j](float, float) { j.push_back("gone"); });
    e.RemoveFrameHook(gone);
    e.Step();
    EXPECT_TRUE(j.empty());

    bool added = false;
    // Declared ahead of the hook, which captures it by reference: the id is known only once
    // AddFrameHook returns, and the hook does not read it before the next Step.
    int self = 0;
    e.AddFrameHook(engine::FramePhase::Scene, [&](float, float) {
        j.push_back("scene");
        // std::exchange returns the old value, so the end hook is added in the first scene phase
        // and not again in later frames.
        if (!std::exchange(added, true))
            e.AddFrameHook(engine::FramePhase::EndOfFrame, [&j](float, float) { j.push_back("end"); });
    });
    self = e.AddFrameHook(engine::FramePhase::Update, [&](float, float) {
        j.push_back("once");
        // The hook removes itself while it is running, so "once" is missing from later frames.
        e.RemoveFrameHook(self);
    });
    e.Step();
    EXPECT_EQ(j, (Journal{"scene", "once", "end"}));

    const int twice = e.AddFrameHook(engine::FramePhase::Update, [&j](float, float) { j.push_back("twice"); });
    e.RemoveFrameHook(twice);
    // The second removal finds nothing under that id and must leave the other hooks alone,
    // including the one added next.
    e.RemoveFrameHook(twice);
    e.AddFrameHook(engine::FramePhase::Update, [&j](float, float) { j.push_back("update"); });
    e.Step();
    j.clear();
    e.Step();
    EXPECT_EQ(j, (Journal{"scene", "update", "end"}));
}

TEST(FrameLoop, TimeAdvancesByTheFixedStepAndScale) {
    Engine e;
    e.RunFrames(60);
    EXPECT_NEAR(e.time().time, 1.0, 1e-5);
    EXPECT_EQ(e.time().frameCount, 60);
    // Sixty frames at 1/60 s make one second. At half scale the next sixty add 0.5 to the scaled
    // time, giving 1.5, and a full second to the unscaled time, giving 2.
    engine::Time::SetTimeScale(0.5f);
    e.RunFrames(60);
    EXPECT_NEAR(e.time().time, 1.5, 1e-5);
    EXPECT_NEAR(e.time().unscaledTime, 2.0, 1e-5);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.5f / 60.0f);
    engine::Time::SetTimeScale(0);
    // RunFor goes by unscaled time: with the scale at 0 the scaled clock stays at 1.5 while the
    // unscaled one moves on to 3.
    e.RunFor(1.0);
    EXPECT_NEAR(e.time().time, 1.5, 1e-5);
    EXPECT_NEAR(e.time().unscaledTime, 3.0, 1e-5);
    int frames = 0;
    // The condition becomes true on its sixth check, within the limit of 10. The next call never
    // meets its condition, so it gives up and returns false.
    EXPECT_TRUE(e.RunUntil([&] { return ++frames > 5; }, 10));
    EXPECT_FALSE(e.RunUntil([] { return false; }, 3));
}

TEST(FrameLoop, DelayedDestroy) {
    Engine e;
    Ref<GameObject> go = GameObject::Create("a");
    e.Destroy(go.get(), 0.5f);
    // The delay of 0.5 s is 30 frames. After 29 frames, about 0.483 s, the object still stands,
    // and after 31, about 0.517 s, it is gone; the state right at frame 30 is not checked.
    e.RunFrames(29);
    EXPECT_TRUE(go);
    e.RunFrames(2);
    EXPECT_FALSE(go);
}

TEST(FrameLoop, SendMessageWithoutReceiverIsFine) {
    Engine e;
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    go->SendMessage("Init");
    SUCCEED();
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

// A minimal per-engine system. It keeps the engine it was constructed with, so the test can check
// which one made it.
struct Counter : engine::EngineSystem {
    explicit Counter(engine::Engine& e) : engine(&e) {}
    engine::Engine* engine;
    int n = 0;
};

TEST(Systems, OnePerEngineMadeOnFirstUse) {
    engine::Engine e;
    // FindSystem only looks and returns null when there is none yet, whereas System creates the
    // instance on first use and returns the same one afterwards.
    EXPECT_EQ(e.FindSystem<Counter>(), nullptr);
    e.System<Counter>().n = 3;
    EXPECT_EQ(e.System<Counter>().n, 3);
    EXPECT_EQ(e.System<Counter>().engine, &e);
    engine::Engine other;
    // The second engine makes its own instance, so the 3 stored through the first does not show
    // here even though both engines are alive.
    EXPECT_EQ(other.System<Counter>().n, 0);
}

} // namespace
} // namespace enginetest
