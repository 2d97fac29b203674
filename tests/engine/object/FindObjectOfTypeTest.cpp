// FindObjectOfType keeps the live components of each type it was asked for: after every kind of change
// (add, disable, deactivate, destroy, reparent, scene change) it must answer as the walk of the trees does.
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

struct IMarked {
    virtual ~IMarked() = default;
};
struct Plot : Component {};
struct TrainPlot : Plot, IMarked {};
struct Other : Component {};

// What the walk of every root's tree meets, in its order: the answer the kept lists must give.
template <class T>
std::vector<T*> WalkedAll(const Engine& e, bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : e.roots()) {
        if (root->IsDestroyed()) continue;
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Walked(const Engine& e, bool includeInactive = false) {
    const std::vector<T*> all = WalkedAll<T>(e, includeInactive);
    return all.empty() ? nullptr : all.front();
}

struct Expect {
    const Plot* active;
    const Plot* any;
};

void Check(const Engine& e, const Expect& want, const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(e.FindObjectOfType<Plot>(), want.active);
    EXPECT_EQ(e.FindObjectOfType<Plot>(true), want.any);
    EXPECT_EQ(e.FindObjectOfType<Plot>(), Walked<Plot>(e));
    EXPECT_EQ(e.FindObjectOfType<Plot>(true), Walked<Plot>(e, true));
    EXPECT_EQ(e.FindObjectsOfType<Plot>(), WalkedAll<Plot>(e));
    EXPECT_EQ(e.FindObjectsOfType<Plot>(true), WalkedAll<Plot>(e, true));
}

TEST(FindObjectOfType, StaysRightAcrossAddDisableDeactivateAndDestroy) {
    Engine e;
    GameObject* stage = GameObject::Create("Stage");
    GameObject* track = GameObject::Create("Track", stage);
    Check(e, {nullptr, nullptr}, "nothing yet"); // asked before any plot is made
    auto* plot = track->AddComponent<Plot>();
    Check(e, {plot, plot}, "added after the first ask");
    plot->SetEnabled(false);
    Check(e, {plot, plot}, "a disabled component is still found");
    plot->SetEnabled(true);
    stage->SetActive(false);
    Check(e, {nullptr, plot}, "its parent deactivated");
    stage->SetActive(true);
    Check(e, {plot, plot}, "active again");
    e.Destroy(plot);
    Check(e, {nullptr, nullptr}, "destroyed, same frame");
    e.Step();
    Check(e, {nullptr, nullptr}, "freed");

    // A new object in the freed slot, of another type, is never taken for the old plot.
    GameObject* other = GameObject::Create("Other", track);
    other->AddComponent<Other>();
    Check(e, {nullptr, nullptr}, "slot reused by another type");
    GameObject* next = GameObject::Create("Next", track);
    auto* second = next->AddComponent<Plot>();
    Check(e, {second, second}, "a second plot");
    e.DestroyImmediate(stage);
    Check(e, {nullptr, nullptr}, "its tree destroyed at once");
}

TEST(FindObjectOfType, TheWalkOrderDecidesBetweenSeveral) {
    Engine e;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    auto* late = second->AddComponent<Plot>();
    auto* early = GameObject::Create("Deep", first)->AddComponent<Plot>(); // made later, walked first
    Check(e, {early, early}, "two roots");
    early->gameObject()->SetParent(second);
    Check(e, {late, late}, "moved below the other: its parent comes first");
    late->gameObject()->SetActive(false); // its child goes inactive with it
    Check(e, {nullptr, late}, "both below an inactive object");
    e.Destroy(late->gameObject());
    Check(e, {nullptr, nullptr}, "the object and its child destroyed");
}

// FindObjectsOfType answers from the kept lists while none or one could answer and walks for more: at
// none, one and two (walked in tree order, not creation order) and back down to one, it gives the walk's list.
TEST(FindObjectOfType, FindObjectsOfTypeGivesTheWalksListAtNoneOneAndSeveral) {
    Engine e;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    const auto all = [&e](bool includeInactive) { return e.FindObjectsOfType<Plot>(includeInactive); };
    EXPECT_TRUE(all(false).empty());
    auto* late = second->AddComponent<Plot>();
    EXPECT_EQ(all(false), std::vector<Plot*>{late});
    auto* early = first->AddComponent<Plot>(); // made later, walked first
    EXPECT_EQ(all(false), (std::vector<Plot*>{early, late}));
    auto* twin = first->AddComponent<TrainPlot>(); // two on one object: the object's order
    EXPECT_EQ(all(false), (std::vector<Plot*>{early, twin, late}));
    first->SetActive(false);
    EXPECT_EQ(all(false), std::vector<Plot*>{late});
    EXPECT_EQ(all(true), (std::vector<Plot*>{early, twin, late}));
    e.Destroy(late);
    EXPECT_TRUE(all(false).empty());
    EXPECT_EQ(all(true), (std::vector<Plot*>{early, twin}));
    e.Destroy(twin);
    EXPECT_EQ(all(true), std::vector<Plot*>{early});
    EXPECT_EQ(e.FindObjectsOfType<TrainPlot>(true), std::vector<TrainPlot*>{});
    EXPECT_EQ(e.FindObjectsOfType<Transform>(), (std::vector<Transform*>{second->transform()}));
}

TEST(FindObjectOfType, FindsByBaseAndByInterface) {
    Engine e;
    GameObject* stage = GameObject::Create("Stage");
    EXPECT_EQ(e.FindObjectOfType<IMarked>(), nullptr);
    EXPECT_EQ(e.FindObjectOfType<TrainPlot>(), nullptr);
    auto* train = stage->AddComponent<TrainPlot>();
    Check(e, {train, train}, "a derived plot found as its base");
    EXPECT_EQ(e.FindObjectOfType<IMarked>(), static_cast<IMarked*>(train));
    EXPECT_EQ(e.FindObjectOfType<TrainPlot>(), train);
    EXPECT_EQ(e.FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Transform>(), stage->transform());
}

TEST(FindObjectOfType, ASceneChangeLeavesOnlyTheNewScenesAndTheKeptOnes) {
    static const bool registered = [] {
        ComponentRegistry::Global().Register<Plot>("FindTestPlot");
        return true;
    }();
    (void)registered;
    Engine e;
    const auto scene = [](const char* name) {
        return SceneText{std::string(R"({"objects": [{"name": ")") + name +
                             R"(", "components": [{"type": "FindTestPlot"}]}]})",
                         "mem", -1};
    };
    auto loaded = e.scenes().LoadSceneFromText(scene("Stage100"), "Stage100", LoadSceneMode::Single);
    ASSERT_TRUE(loaded) << loaded.error();
    auto* old = GameObject::Find("Stage100")->GetComponent<Plot>();
    Check(e, {old, old}, "the first scene");
    loaded = e.scenes().LoadSceneFromText(scene("Stage600"), "Stage600", LoadSceneMode::Single);
    ASSERT_TRUE(loaded) << loaded.error();
    auto* fresh = GameObject::Find("Stage600")->GetComponent<Plot>();
    ASSERT_NE(fresh, nullptr);
    Check(e, {fresh, fresh}, "the next scene");

    GameObject* kept = GameObject::Create("Kept");
    e.DontDestroyOnLoad(kept);
    auto* keptPlot = kept->AddComponent<Plot>();
    loaded = e.scenes().LoadSceneFromText({R"({"objects": [{"name": "Lobby"}]})", "mem", -1}, "Lobby",
                                          LoadSceneMode::Single);
    ASSERT_TRUE(loaded) << loaded.error();
    Check(e, {keptPlot, keptPlot}, "a scene without a plot, the kept one stays");
}

} // namespace
} // namespace enginetest
