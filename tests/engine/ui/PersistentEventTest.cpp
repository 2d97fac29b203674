/*
 * Loads a small scene from JSON whose events are wired to methods by name, then fires them
 * together with a listener added from code. Register ties the type, method and field names used in
 * the JSON to Page and Pager, so it has to run before the scene is loaded. Page records what
 * reaches it, which shows both the arguments and the order of the calls.
 */
#include "engine/ui/PersistentEvent.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Page : Component {
    std::vector<int> got;
    int closes = 0;
    void Show(int n) { got.push_back(n); }
    void Close() { ++closes; }
};

struct Pager : Component {
    PersistentEvent<int> onPage;
    PersistentEvent<> onClose;
};

void Register() {
    auto& r = ComponentRegistry::Global();
    r.Register<Page>("Page",
                     [](ComponentBuilder<Page>& b) { b.Method("Show", &Page::Show).Method("Close", &Page::Close); });
    r.Register<Pager>("Pager", [](ComponentBuilder<Pager>& b) {
        b.Field("onPage", &Pager::onPage).Field("onClose", &Pager::onClose);
    });
}

TEST(PersistentEventTest, SceneCallsThenRuntimeListenersInOrder) {
    Engine e;
    Register();
    // The first call has no "arg" and receives the invoked value; the second receives its fixed 99
    // whatever is passed. Invoke(3) therefore adds 3 and then 99.
    auto made = SceneLoader::InstantiateText(R"({"name": "Book",
        "components": [{"type": "Pager", "fields": {
            "onPage": [{"target": {"ref": "Book/Page", "component": "Page"}, "method": "Show"},
                       {"target": {"ref": "Book/Page", "component": "Page"}, "method": "Show", "arg": 99}],
            "onClose": [{"target": {"ref": "Book/Page", "component": "Page"}, "method": "Close"}]}}],
        "children": [{"name": "Page", "components": [{"type": "Page"}]}]})",
                                             "book", nullptr);
    // Stops the test here on a load error, before value() is used below.
    ASSERT_TRUE(made) << made.error();
    auto* pager = made.value()->GetComponent<Pager>();
    auto* page = made.value()->FindChild("Page")->GetComponent<Page>();
    std::vector<int> runtime;
    // Declared ahead of the listener, which captures it by reference and reads the id once
    // AddListener has returned it.
    PersistentEvent<int>::ListenerId self = 0;
    self = pager->onPage.AddListener([&](int n) {
        runtime.push_back(n);
        pager->onPage.RemoveListener(self); // removing itself mid-call is fine
    });
    pager->onPage.Invoke(3);
    pager->onPage.Invoke(4);
    pager->onClose.Invoke();
    EXPECT_EQ(page->got, (std::vector<int>{3, 99, 4, 99}));
    EXPECT_EQ(runtime, (std::vector<int>{3}));
    EXPECT_EQ(page->closes, 1);
    // A dead target is skipped.
    e.Destroy(page->gameObject());
    // Lets the destruction take effect; page must not be used from here on.
    e.Step();
    pager->onClose.Invoke();
    SUCCEED();
}

} // namespace
} // namespace engine
