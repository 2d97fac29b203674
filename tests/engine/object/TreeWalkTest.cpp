#include "engine/object/TreeWalk.h"

#include "engine/object/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::TreeStep;

// root{a{a1, a2}, b{b1}} and second{c}
class TreeWalk : public ::testing::Test {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) { return GameObject::Create(name, parent); }

    // The names visited, with `answer` deciding each step.
    std::vector<std::string> Walk(const std::function<TreeStep(GameObject&)>& answer, bool* ran = nullptr) {
        std::vector<std::string> seen;
        GameObject* const roots[] = {root, second};
        const bool done = engine::ForEachInTree(roots, [&](GameObject& o) {
            seen.push_back(o.name());
            return answer(o);
        });
        if (ran) *ran = done;
        return seen;
    }

    Engine e;
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    GameObject* a1 = Make("a1", a);
    GameObject* a2 = Make("a2", a);
    GameObject* b = Make("b", root);
    GameObject* b1 = Make("b1", b);
    GameObject* second = Make("second");
    GameObject* c = Make("c", second);
};

TEST_F(TreeWalk, EachObjectBeforeItsChildrenSkipAndStop) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* at;
        TreeStep step;
        Names expected;
        bool ranToTheEnd;
    };
    const Case cases[] = {
        {"", TreeStep::Continue, {"root", "a", "a1", "a2", "b", "b1", "second", "c"}, true},
        {"a", TreeStep::SkipChildren, {"root", "a", "b", "b1", "second", "c"}, true},
        {"root", TreeStep::SkipChildren, {"root", "second", "c"}, true},
        {"c", TreeStep::SkipChildren, {"root", "a", "a1", "a2", "b", "b1", "second", "c"}, true},
        {"a2", TreeStep::Stop, {"root", "a", "a1", "a2"}, false},
        {"root", TreeStep::Stop, {"root"}, false},
        {"c", TreeStep::Stop, {"root", "a", "a1", "a2", "b", "b1", "second", "c"}, false},
    };
    for (const Case& k : cases) {
        bool ran = false;
        const Names seen = Walk([&](GameObject& o) { return o.name() == k.at ? k.step : TreeStep::Continue; }, &ran);
        EXPECT_EQ(seen, k.expected) << k.at;
        EXPECT_EQ(ran, k.ranToTheEnd) << k.at;
    }
    bool ran = false;
    EXPECT_TRUE(engine::ForEachInTree(nullptr, [&](GameObject&) {
        ran = true;
        return TreeStep::Continue;
    }));
    EXPECT_FALSE(ran);
}

TEST_F(TreeWalk, EditsDuringTheWalkAreSafe) {
    // A child added by a visit is walked; objects freed or moved away before their turn are not
    // visited where they were; marked objects are still visited.
    e.Destroy(c);
    const auto seen = Walk([&](GameObject& o) {
        if (&o == a) Make("added", a);
        if (&o == a1) {
            e.DestroyImmediate(a2);
            b1->SetParent(nullptr);
        }
        return TreeStep::Continue;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "added", "b", "second", "c"}));
}

TEST_F(TreeWalk, FindersKeepTheirOrder) {
    // The first match in walk order wins: a deeper twin under an earlier sibling beats a shallower
    // one under a later sibling.
    Make("twin", a1)->SetTag("t");
    GameObject* late = Make("twin", b);
    late->SetTag("t");
    EXPECT_EQ(root->FindDeep("twin"), a1->children()[0]);
    EXPECT_EQ(GameObject::Find("twin"), a1->children()[0]);
    EXPECT_EQ(GameObject::FindWithTag("t"), a1->children()[0]);
    EXPECT_EQ(GameObject::Find("b/twin"), late);
    a1->SetActive(false);
    EXPECT_EQ(GameObject::Find("twin"), late);
    EXPECT_EQ(root->FindDeep("twin"), a1->children()[0]); // inactive objects are found as children
    e.Destroy(a);
    EXPECT_EQ(root->FindDeep("twin"), late);
}

} // namespace
} // namespace enginetest
