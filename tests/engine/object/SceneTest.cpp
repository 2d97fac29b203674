/*
 * Tests scene loading end to end: JSON text goes in through the scene manager or SceneLoader, and
 * the tests check the live objects, error texts, journal entries and callback events that come
 * out. The fixture registers the test component types under string names, and these names are what
 * the JSON refers to. Registered field tables then turn JSON values into struct members, and
 * references are matched to objects of the built tree. The component registry and the settings are
 * shared by the whole process, so tests that change a setting clear it again at the point where
 * its effect should end. Loads queued through LoadScene or LoadSceneAsync take effect in a later
 * engine frame, so those tests step the engine before checking.
 */
#include "engine/object/Recorder.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace enginetest {
namespace {

using namespace engine;

// The values leave a gap on purpose of the range tests: 2 loads as Bell, while 3 lies between Bell
// and Seven yet must be refused because it is no member.
enum class Suit { Cherry = 1, Bell = 2, Seven = 7 };

// A plain record, not a component. It is read as an element of Everything::table, through the
// RecordFields specialisation below.
struct PayEntry {
    int symbol = 0;
    std::vector<long long> pays;
};

} // namespace
} // namespace enginetest

// C++ wants a specialisation of an engine template in a namespace that encloses engine, so the
// test namespaces close above and reopen after RecordFields. The names listed here are the
// spellings scene text may use: "Seven" gives Suit::Seven, and "Plum" is an error.
template <>
struct engine::EnumNames<enginetest::Suit> {
    static const std::vector<std::pair<std::string, enginetest::Suit>>& names() {
        // A function-local static is built on the first call and then kept, so the returned
        // reference stays valid after the call.
        static const std::vector<std::pair<std::string, enginetest::Suit>> n = {
            {"Cherry", enginetest::Suit::Cherry}, {"Bell", enginetest::Suit::Bell}, {"Seven", enginetest::Suit::Seven}};
        return n;
    }
};

// Ties the JSON keys of a PayEntry to its members, so {"symbol": 4, "pays": [0, 5, 50]} fills one
// element of a table.
template <>
struct engine::RecordFields<enginetest::PayEntry> {
    static void Fields(FieldTable<enginetest::PayEntry>& f) {
        f.Field("symbol", &enginetest::PayEntry::symbol).Field("pays", &enginetest::PayEntry::pays);
    }
};

namespace enginetest {
namespace {

// A small component with one field and one method. Scene references use it as a typed target, and
// the SendMessage test counts its hits.
struct Target : Component {
    int hits = 0;
    void Hit() { ++hits; }
};

// A component with every kind of field a scene can hold.
struct Everything : Component {
    int count = 0;
    long long money = 0;
    float speed = 0;
    double ratio = 0;
    bool flag = false;
    std::string label;
    Suit suit = Suit::Cherry;
    Suit suitByNumber = Suit::Cherry;
    Vector3 offset{};
    Color tint{};
    std::vector<int> strip;
    std::vector<PayEntry> table;
    Ref<GameObject> other;
    Ref<Target> target;
    std::vector<Ref<GameObject>> cells;
};

// Runs from the fixture's constructor against the process-wide registry, so with several tests in
// one process the same names are registered again. A type added here has to tolerate that too.
void RegisterTestTypes() {
    auto& r = ComponentRegistry::Global();
    r.Register<Target>("Target",
                       [](ComponentBuilder<Target>& b) { b.Field("hits", &Target::hits).Method("Hit", &Target::Hit); });
    r.Register<Everything>("Everything", [](ComponentBuilder<Everything>& b) {
        // The key strings are what scene text and error paths use, as in "A.Everything.count".
        // Renaming one means changing the JSON and the expected messages below.
        b.Field("count", &Everything::count)
            .Field("money", &Everything::money)
            .Field("speed", &Everything::speed)
            .Field("ratio", &Everything::ratio)
            .Field("flag", &Everything::flag)
            .Field("label", &Everything::label)
            .Field("suit", &Everything::suit)
            .Field("suitByNumber", &Everything::suitByNumber)
            .Field("offset", &Everything::offset)
            .Field("tint", &Everything::tint)
            .Field("strip", &Everything::strip)
            .Field("table", &Everything::table)
            .Field("other", &Everything::other)
            .Field("target", &Everything::target)
            .Field("cells", &Everything::cells);
    });
    // Recorder is registered by name alone, with no builder, so it can be named in a description
    // but gets no fields from this call.
    r.Register<Recorder>("Recorder");
}

// The Stage component refers to Reels, Reel0 and Reel1, which stand later in the text as its
// descendants, so a loader can settle such references only once the tree exists. Values are picked
// to show losses: 5000000000 does not fit 32 bits, "suit" is given by name but "suitByNumber" as
// 2, "offset" leaves out z, and "cells" holds a null.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Stage", "tag": "MainCanvas",
     "transform": {"position": [1, 2, 0], "rotation": 90, "scale": [2, 2, 1]},
     "components": [
       {"type": "Everything", "fields": {
          "count": 3, "money": 5000000000, "speed": 0.25, "ratio": 0.1, "flag": true, "label": "lucky",
          "suit": "Seven", "suitByNumber": 2, "offset": {"x": 1, "y": -1}, "tint": [1, 0.5, 0, 1],
          "strip": [1, 2, 3], "table": [{"symbol": 4, "pays": [0, 5, 50]}],
          "other": {"ref": "Stage/Reels/Reel1"},
          "target": {"ref": "Stage/Reels", "component": "Target"},
          "cells": [{"ref": "Stage/Reels/Reel0"}, null]}}],
     "children": [
       {"name": "Reels", "components": [{"type": "Target"}],
        "children": [{"name": "Reel0"}, {"name": "Reel1", "active": false}]}
     ]}
  ]
})";

// The journal is declared before the engine and so is destroyed after it. Recorder components keep
// writing to the journal they were given by address, so swapping the two members would leave them
// with a dangling pointer while the engine shuts down.
struct Scenes : ::testing::Test {
    Journal j;
    Engine e;
    Scenes() { RegisterTestTypes(); }
};

// Loads kScene and checks each field against the text. ASSERT is used where a later line would
// dereference a null pointer or index past the end; the other checks go on after a failure.
TEST_F(Scenes, EveryFieldKindLoads) {
    auto r = e.scenes().LoadSceneFromText({kScene, "test:stage", -1}, "Stage", LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    GameObject* stage = GameObject::Find("Stage");
    ASSERT_NE(stage, nullptr);
    auto* ev = stage->GetComponent<Everything>();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->count, 3);
    EXPECT_EQ(ev->money, 5000000000LL);
    EXPECT_FLOAT_EQ(ev->speed, 0.25f);
    EXPECT_DOUBLE_EQ(ev->ratio, 0.1);
    EXPECT_TRUE(ev->flag);
    EXPECT_EQ(ev->label, "lucky");
    EXPECT_EQ(ev->suit, Suit::Seven);
    // The text gives the number 2, which is Bell's value.
    EXPECT_EQ(ev->suitByNumber, Suit::Bell);
    // The text sets only x and y, so z must keep the 0 from the member's initialiser.
    EXPECT_EQ(ev->offset, (Vector3{1, -1, 0}));
    EXPECT_EQ(ev->tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(ev->strip, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(ev->table.size(), 1u);
    EXPECT_EQ(ev->table[0].pays, (std::vector<long long>{0, 5, 50}));
    // Reel1 is inactive in the text, and the reference must reach it all the same. Pointers are
    // compared, so an equal-looking object elsewhere would not pass.
    EXPECT_EQ(ev->other.get(), stage->FindChild("Reels/Reel1"));
    EXPECT_EQ(ev->target.get(), stage->FindChild("Reels")->GetComponent<Target>());
    ASSERT_EQ(ev->cells.size(), 2u);
    EXPECT_EQ(ev->cells[0].get(), stage->FindChild("Reels/Reel0"));
    // A null element keeps its place in the list as an empty reference; it is not dropped, which
    // is why the size above is 2.
    EXPECT_FALSE(ev->cells[1]);
    EXPECT_EQ(stage->tag(), "MainCanvas");
    EXPECT_FALSE(stage->FindChild("Reels/Reel1")->activeSelf());
    EXPECT_FLOAT_EQ(stage->transform()->localRotation(), 90);
    EXPECT_EQ(stage->transform()->localScale(), (Vector3{2, 2, 1}));
}

// One broken scene: the name becomes part of the test's name, the text is loaded, and the message
// is a piece that the error must contain, not the whole error.
struct BadCase {
    const char* name;
    std::string text;
    std::string message;
};
// GoogleTest finds this overload by the argument's namespace and uses it to show the parameter.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadDescriptions : public Scenes, public ::testing::WithParamInterface<BadCase> {};

// A live object is created before the load, and the load is of the Single kind, which would
// normally replace it. The failed load must therefore be rejected before anything is unloaded or
// left behind.
TEST_P(BadDescriptions, FailWithFileAndPathAndLeaveNothing) {
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>(&j, "kept");
    auto r = e.scenes().LoadSceneFromText({GetParam().text, "stage_100.json", -1}, "Bad", LoadSceneMode::Single);
    ASSERT_FALSE(r);
    // Both the source's name and the case's own message must be in the error, so that a reader can
    // find the file as well as the spot in it.
    EXPECT_NE(r.error().find("stage_100.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
    // Nothing of the bad scene stays, and the loaded scene was not unloaded.
    EXPECT_EQ(e.roots().size(), 1u);
    // The whole journal is compared, so an OnDisable or OnDestroy of the kept object would show up
    // as an extra entry.
    EXPECT_EQ(j, (Journal{"kept.Awake", "kept.OnEnable"}));
    EXPECT_EQ(e.scenes().sceneCount(), 1);
}

// Wraps a field object in a scene with root A, child B and one Everything on A. The argument is
// pasted in as it is, so it must be a JSON value of its own. With this tree "A/B" resolves to an
// object without a Target, and "A/C" resolves to nothing.
std::string WithFields(const std::string& fields) {
    return R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Everything", "fields": )" +
           fields + "}]}]}";
}

// The number cases sit past a limit: 5000000000 is above the int maximum 2147483647, 9.3e18 is
// above the long long maximum of about 9.22e18, and layer 4294967296 is 2^32, which would turn
// into 0 if cut to 32 bits. NestedTooDeep has 300 arrays inside the objects array and the root
// object, 302 levels against a limit of 256. The last argument makes test names from the case
// names, so these must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescriptions,
    ::testing::Values(
        BadCase{"NotJson", "{objects: [", "not a JSON document"},
        BadCase{"NoObjects", R"({"things": []})", "\"objects\" array"},
        BadCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "unknown component type 'Nope'"},
        BadCase{"UnknownField", WithFields(R"({"cnt": 1})"), "A.Everything.cnt: unknown field 'cnt' of Everything"},
        BadCase{"WrongKind", WithFields(R"({"count": "three"})"), "A.Everything.count: expected a number"},
        BadCase{"FractionForInt", WithFields(R"({"count": 1.5})"), "expected a whole number"},
        BadCase{"IntOutOfRange", WithFields(R"({"count": 5000000000})"), "out of range"},
        BadCase{"UnknownEnumName", WithFields(R"({"suit": "Plum"})"), "unknown enum member 'Plum'"},
        BadCase{"DanglingReference", WithFields(R"({"other": {"ref": "A/C"}})"), "reference 'A/C' does not resolve"},
        BadCase{"ReferenceWithoutComponent", WithFields(R"({"target": {"ref": "A/B"}})"),
                "has no component of the field's type"},
        BadCase{"BadElementInArray", WithFields(R"({"strip": [1, "x"]})"), "strip[1]: expected a number"},
        BadCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key 'colour'"},
        BadCase{"HugeNumberForInt", WithFields(R"({"count": 1e300})"),
                "A.Everything.count: number 1e+300 out of range"},
        BadCase{"HugeNumberForLong", WithFields(R"({"money": 9.3e18})"),
                "A.Everything.money: number 9.3e+18 out of range"},
        BadCase{"NegativeForUnsignedIndex",
                WithFields(R"({"target": {"ref": "A", "component": "Target", "index": -1}})"),
                "reference index must be a whole number"},
        BadCase{"EnumOutsideMembers", WithFields(R"({"suitByNumber": 3})"),
                "A.Everything.suitByNumber: enum value 3 is not a member"},
        BadCase{"IdNotANumber", WithFields(R"({"other": {"id": ["a", 1, 2]}})"), "only for copies of live objects"},
        BadCase{"LiveIdInAFile", WithFields(R"({"other": {"id": [1, 1, 1]}})"), "only for copies of live objects"},
        BadCase{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                "A: layer 4294967296 out of range"},
        BadCase{"NestedTooDeep", R"({"objects": [)" + std::string(300, '[') + std::string(300, ']') + "]}",
                "nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one Single load and one Additive load through objects, callbacks and journal. The Single
// load must take OldThing away but spare GlobalData, which was marked with DontDestroyOnLoad
// beforehand.
TEST_F(Scenes, SingleLoadReplacesScenesAndKeepsDontDestroyOnLoad) {
    auto* global = GameObject::Create("GlobalData");
    global->AddComponent<Recorder>(&j, "global");
    e.DontDestroyOnLoad(global);
    auto* old = GameObject::Create("OldThing");
    old->AddComponent<Recorder>(&j, "old");
    std::vector<std::string> events;
    // Both callbacks append to the same list, so the comparison at the end checks the order
    // between loading and unloading, not just that each happened.
    e.scenes().AddSceneLoaded([&](const Scene& s, LoadSceneMode m) {
        events.push_back("loaded " + s.name + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
    e.scenes().AddSceneUnloaded([&](const Scene& s) { events.push_back("unloaded " + s.name); });

    const std::string lobby = R"({"objects": [{"name": "Lobby", "components": [{"type": "Recorder"}]}]})";
    // A source answers with the text of a name it knows and with nullopt for others. It captures
    // the lobby text by reference, so that string has to live as long as the source is asked.
    auto src = [&lobby](const std::string& name) -> std::optional<SceneText> {
        if (name == "Lobby") return SceneText{lobby, "bundle:lobby", -1};
        if (name == "100") return SceneText{R"({"objects": [{"name": "Stage100"}]})", "bundle:100", -1};
        return std::nullopt;
    };
    e.scenes().AddSceneSource(src);
    auto op = e.scenes().LoadScene("Lobby");
    EXPECT_FALSE(op.isDone());
    EXPECT_TRUE(GameObject::Find("OldThing")); // the load happens at the start of the next frame
    e.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(GameObject::Find("OldThing"));
    EXPECT_TRUE(GameObject::Find("Lobby"));
    EXPECT_TRUE(GameObject::Find("GlobalData"));
    EXPECT_EQ(e.scenes().GetActiveScene().name, "Lobby");

    // Additive leaves the Lobby scene in place, so two scenes are counted afterwards.
    e.scenes().LoadScene("100", LoadSceneMode::Additive);
    e.Step();
    EXPECT_TRUE(GameObject::Find("Lobby"));
    EXPECT_TRUE(GameObject::Find("Stage100"));
    EXPECT_EQ(e.scenes().sceneCount(), 2);
    // The unload is requested here, and its effect is checked after the next step.
    e.scenes().UnloadSceneAsync("100");
    e.Step();
    EXPECT_FALSE(GameObject::Find("Stage100"));
    // For the Single load the old scene's unload is reported before the new scene's load. The
    // Additive load adds no unload event, and the last entry comes from the explicit unload of
    // "100".
    EXPECT_EQ(events,
              (std::vector<std::string>{"unloaded ", "loaded Lobby single", "loaded 100 additive", "unloaded 100"}));
    EXPECT_NE(std::find(j.begin(), j.end(), "old.OnDestroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "global.OnDestroy"), j.end());
}

// Finds the old scene's hub from its Awake, as a scene singleton would.
struct HubProbe : Component {
    // Static because the test cannot reach the instance before its Awake runs. -1 means that Awake
    // has not run, so the final check for 0 fails both when the old hub was seen and when the
    // probe never woke.
    static inline int sawOld = -1;
    void Awake() override { sawOld = GameObject::Find("OldHub") != nullptr ? 1 : 0; }
};

TEST_F(Scenes, OldSceneIsGoneBeforeTheNewOneWakes) {
    ComponentRegistry::Global().Register<HubProbe>("HubProbe");
    GameObject::Create("OldHub");
    // Reset because a static keeps its value between runs in the same process.
    HubProbe::sawOld = -1;
    auto r = e.scenes().LoadSceneFromText(
        {R"({"objects": [{"name": "New", "components": [{"type": "HubProbe"}]}]})", "mem", -1}, "New",
        LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(HubProbe::sawOld, 0);
}

// Holding activation back keeps the load unfinished for as many frames as are run: progress stops
// at 0.9, isDone stays false and no object can be found.
TEST_F(Scenes, HeldActivationStopsAtNinetyPercent) {
    e.scenes().AddSceneSource([](const std::string& n) -> std::optional<SceneText> {
        if (n == "Lobby") return SceneText{R"({"objects": [{"name": "Lobby"}]})", "mem", -1};
        return std::nullopt;
    });
    auto op = e.scenes().LoadSceneAsync("Lobby");
    // This has to come before the first frame is run, since an unheld load may finish in it.
    op.SetAllowSceneActivation(false);
    e.RunFrames(3);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_FALSE(GameObject::Find("Lobby"));
    // Once released, one more step is enough to complete the load.
    op.SetAllowSceneActivation(true);
    e.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(GameObject::Find("Lobby"));
}

TEST_F(Scenes, MissingSceneIsAClearError) {
    // The capture must exist before the step, because the failure shows up when the queued load is
    // carried out.
    LogCapture log;
    auto op = e.scenes().LoadScene("Nowhere");
    e.Step();
    // A failed load also counts as done, so code that waits for isDone comes to an end and then
    // has to look at failed.
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_TRUE(log.Contains(LogType::Error, "scene 'Nowhere' is not in any bundle"));
}

// The reference says "Highlight/Frame" although the new object is called "Highlight(Clone)" and
// hangs under Cells. Template paths therefore start at the template's own root name, not at the
// clone's name or its place in the scene.
TEST_F(Scenes, InstantiateTemplateWakesOnceTheTreeStands) {
    const Json tmpl = Json::parse(R"({"name": "Highlight", "components": [{"type": "Everything", "fields": {
        "other": {"ref": "Highlight/Frame"}}}], "children": [{"name": "Frame", "components": [{"type": "Recorder"}]}]})");
    auto* parent = GameObject::Create("Cells");
    auto made = SceneLoader::Instantiate(tmpl, "template:Highlight", parent);
    ASSERT_TRUE(made) << made.error();
    GameObject* go = made.value();
    EXPECT_EQ(go->name(), "Highlight(Clone)");
    EXPECT_EQ(go->parent(), parent);
    EXPECT_EQ(go->GetComponent<Everything>()->other.get(), go->FindChild("Frame"));
    EXPECT_TRUE(go->FindChild("Frame")->GetComponent<Recorder>()->isActiveAndEnabled());
}

// Template sources are asked in the order they were added, and the first one with an answer ends
// the search.
TEST_F(Scenes, TemplatesByPathComeFromTheFirstSourceThatHasThem) {
    std::vector<std::string> asked;
    // The returned number identifies this source for RemoveTemplateSource below.
    const int first = e.scenes().AddTemplateSource([&asked](const std::string& path) -> std::optional<SceneText> {
        asked.push_back("first:" + path);
        if (path != "prefabs/Coin") return std::nullopt;
        return SceneText{R"({"name": "Coin"})", "first:" + path, -1};
    });
    e.scenes().AddTemplateSource([&asked](const std::string& path) -> std::optional<SceneText> {
        asked.push_back("second:" + path);
        return SceneText{R"({"name": "Other"})", "second:" + path, -1};
    });
    auto coin = SceneLoader::InstantiateResource("prefabs/Coin", nullptr);
    ASSERT_TRUE(coin) << coin.error();
    EXPECT_EQ(coin.value()->name(), "Coin(Clone)");
    auto other = SceneLoader::InstantiateResource("prefabs/Bell", nullptr);
    ASSERT_TRUE(other) << other.error();
    EXPECT_EQ(other.value()->name(), "Other(Clone)");
    // Coin was found in the first source, so the second was not asked about it. Bell was refused
    // by the first and then passed on.
    EXPECT_EQ(asked, (std::vector<std::string>{"first:prefabs/Coin", "first:prefabs/Bell", "second:prefabs/Bell"}));
    e.scenes().RemoveTemplateSource(first);
    // With the first source gone, the same path now gets the second source's answer.
    EXPECT_EQ(SceneLoader::InstantiateResource("prefabs/Coin", nullptr).value()->name(), "Other(Clone)");
}

// With no template source added, "prefabs/Coin" is looked up as resources/prefabs/Coin.json under
// the data_dir setting. Paths that lead out of the resources folder must fail just like names that
// do not exist.
TEST_F(Scenes, TemplatesByPathWithNoSourceComeFromTheBuiltInFolderOnly) {
    testsupport::ScratchDir data("tarvo-templates");
    std::filesystem::create_directories(data.path / "resources" / "prefabs");
    // The stream is a temporary, so it is closed and the text written out by the end of this
    // statement, before the loader reads the file.
    std::ofstream(data.path / "resources" / "prefabs" / "Coin.json") << R"({"name": "Coin"})";
    std::ofstream(data.path / "Secret.json") << R"({"name": "Secret"})"; // beside the folder, not in it
    Settings::Set("data_dir", data.path.string());
    auto coin = SceneLoader::InstantiateResource("prefabs/Coin", nullptr);
    ASSERT_TRUE(coin) << coin.error();
    EXPECT_EQ(coin.value()->name(), "Coin(Clone)");
    // The first two paths would both arrive at the Secret.json written above if ".." were
    // followed. The others include an absolute path, a path ending in a slash and a plain missing
    // name.
    for (const char* path : {"../Secret", "prefabs/../../Secret", "/etc/hostname", "prefabs/", "", "prefabs/Nope"}) {
        auto r = SceneLoader::InstantiateResource(path, nullptr);
        ASSERT_FALSE(r) << path;
        // The error is the same for each of these paths, so it does not tell whether a file exists
        // outside the folder.
        EXPECT_EQ(r.error(), "template '" + std::string(path) + "' is not in the resources or any loaded bundle");
    }
    // Confirms that no clone of the outside file was made along the way.
    EXPECT_EQ(GameObject::Find("Secret(Clone)"), nullptr);
    Settings::Clear("data_dir");
}

// The source has one reference to an object outside its tree and two to objects within it. In the
// copy the outer one must still point to the same object, while the inner ones must point to the
// copy's own children.
TEST_F(Scenes, InstantiateLiveCopyRemapsInnerReferencesOnly) {
    auto* outside = GameObject::Create("Outside");
    auto* src = GameObject::Create("Cell");
    auto* inner = GameObject::Create("Inner", src);
    GameObject::Create("Inner", src); // a twin name: copies go by child index
    auto* ev = src->AddComponent<Everything>();
    auto* t = inner->AddComponent<Target>();
    t->hits = 7;
    ev->other = outside;
    ev->target = t;
    // Child 1 is the second "Inner". A lookup by name could land on child 0, so this reference
    // tells matching by index from matching by name.
    ev->cells = {Ref<GameObject>(src->GetChild(1))};
    // 2^40 is 1099511627776, too big for 32 bits, so a narrowing step in the copy would show.
    ev->money = 1LL << 40;
    src->transform()->SetLocalPosition({3, 4, 0});

    auto made = SceneLoader::Instantiate(src, nullptr);
    ASSERT_TRUE(made) << made.error();
    GameObject* copy = made.value();
    auto* cev = copy->GetComponent<Everything>();
    EXPECT_EQ(cev->other.get(), outside);
    EXPECT_EQ(cev->target.get(), copy->GetChild(0)->GetComponent<Target>());
    EXPECT_NE(cev->target.get(), t);
    // The value 7 was set at run time, so the copy takes the current state of the component, not
    // its defaults.
    EXPECT_EQ(cev->target->hits, 7);
    EXPECT_EQ(cev->cells[0].get(), copy->GetChild(1));
    EXPECT_EQ(cev->money, 1LL << 40);
    EXPECT_EQ(copy->transform()->localPosition(), (Vector3{3, 4, 0}));
}

// Whole numbers written as floats are checked as doubles: at the edge of the field's range and past it.
TEST_F(Scenes, FloatTextForIntegerFieldsIsRangeChecked) {
    // The field text to load, and whether the load should succeed.
    struct Case {
        const char* fields;
        bool loads;
    };
    // The int limits are 2147483647 and -2147483648, so each case one step further out must fail.
    // The long long maximum, 2^63 - 1, has no exact double and rounds up to 2^63, so comparing
    // with "not greater than the maximum as a double" would let 2^63 through. The minimum, -2^63,
    // is exact and is allowed.
    const Case cases[] = {
        {R"({"count": 2147483647.0})", true},
        {R"({"count": 2147483648.0})", false},
        {R"({"count": -2147483648.0})", true},
        {R"({"count": -2147483649.0})", false},
        {R"({"money": 9.2233720368547758e18})", false}, // 2^63: the double nearest the maximum is past it
        {R"({"money": 9.2233720368547748e18})", true},  // 2^63 - 1024, the largest double below it
        {R"({"money": -9.2233720368547758e18})", true}, // -2^63
        {R"({"money": 4.0e18})", true},
        {R"({"count": -1e300})", false},
    };
    for (const Case& c : cases) {
        auto made = SceneLoader::InstantiateText(R"({"name": "A", "components": [{"type": "Everything", "fields": )" +
                                                     std::string(c.fields) + "}]}",
                                                 "t.json", nullptr);
        // The loader's error is added to the output only if the load failed, since a successful
        // result has no error to show.
        EXPECT_EQ(static_cast<bool>(made), c.loads) << c.fields << (made ? "" : ": " + made.error());
    }
}

// The nesting limit is checked on the text before it is parsed and on a description handed in as JSON,
// so neither the loader, its error texts nor a copy of the description recurse past it.
TEST_F(Scenes, NestingIsLimitedBeforeTheLoaderRecurses) {
    // Lowers the limit so that it can be tested with short texts. It applies to the whole process
    // until it is cleared.
    Settings::Set("scene_max_depth", "3");
    // Objects and arrays each count as a level: object A is 1, its children array 2 and object B
    // 3. In the text below, the empty components array inside B makes 4, so even an empty
    // container counts.
    const std::string atLimit = R"({"name": "A", "children": [{"name": "B"}]})";                     // 3 levels
    const std::string pastLimit = R"({"name": "A", "children": [{"name": "B", "components": []}]})"; // 4
    EXPECT_TRUE(SceneLoader::InstantiateText(atLimit, "t.json", nullptr));
    EXPECT_TRUE(SceneLoader::Instantiate(Json::parse(atLimit), "t.json", nullptr));
    auto text = SceneLoader::InstantiateText(pastLimit, "deep.json", nullptr);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "deep.json: nested deeper than 3 levels (setting scene_max_depth)");
    // The same description handed over already parsed must give the same error as the text did,
    // word for word.
    auto json = SceneLoader::Instantiate(Json::parse(pastLimit), "deep.json", nullptr);
    ASSERT_FALSE(json);
    EXPECT_EQ(json.error(), text.error());
    // Back to the default, which the message checked below shows to be 256.
    Settings::Clear("scene_max_depth");

    // Far past the default: an error, not a stack overflow.
    std::string deep;
    // Each round opens an object and an array, so 50000 rounds nest 100000 levels. The closing
    // loop makes it well-formed JSON, so depth is the one thing to object to.
    for (int i = 0; i < 50000; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 50000; ++i) deep += "]}";
    // Counted first because the successful loads above have left roots behind.
    const std::size_t roots = e.roots().size();
    auto made = SceneLoader::InstantiateText(deep, "bundle:templates/deep.json", nullptr);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("nested deeper than 256 levels"), std::string::npos) << made.error();
    EXPECT_EQ(e.roots().size(), roots);
}

// A description from a file or a bundle cannot reach live objects by id; only a live copy writes ids.
TEST_F(Scenes, LiveIdsResolveOnlyInLiveCopies) {
    auto* outside = GameObject::Create("Outside");
    auto* src = GameObject::Create("Cell");
    src->AddComponent<Everything>()->other = outside;
    const Json described = SceneLoader::Describe(src);
    // Makes sure the description really holds a live id; otherwise the refusal below could have
    // another cause.
    ASSERT_TRUE(described["components"][0]["fields"]["other"].contains("id"));
    // This overload takes a description and a source name, and treats it as coming from a file
    // even though it was made from a live object a moment ago.
    auto fromJson = SceneLoader::Instantiate(described, "bundle:templates/cell.json", nullptr);
    ASSERT_FALSE(fromJson);
    EXPECT_NE(
        fromJson.error().find("bundle:templates/cell.json: Cell.Everything.other: a reference by live id is only"),
        std::string::npos)
        << fromJson.error();
    // The overload taking a live object accepts the same reference, and the copy points to the
    // same outside object.
    auto copy = SceneLoader::Instantiate(src, nullptr);
    ASSERT_TRUE(copy) << copy.error();
    EXPECT_EQ(copy.value()->GetComponent<Everything>()->other.get(), outside);
}

// Two engines each keep a component for one game name: a scene of a scope builds that scope's type, a
// scene without one the unscoped type, and a live copy stays of its type.
struct ReelOne : Component {
    // ReelOne and ReelTwo have the same field, so the field's value cannot tell which was built;
    // the tests ask for the C++ type instead.
    int stops = 0;
};
struct ReelTwo : Component {
    int stops = 0;
};
struct Watcher : Component {
    // Typed to ReelOne, so the reference fits only if "ScopedReel" is understood as the v1 type.
    Ref<ReelOne> reel;
};

// A name such as "v1:ScopedReel" is split at the colon into scope "v1" and name "ScopedReel", so
// it can stand beside the unscoped "ScopedReel". Watcher exists under v1 alone, which the last
// failing case below depends on.
void RegisterScopedTypes() {
    auto& r = ComponentRegistry::Global();
    r.Register<ReelTwo>("ScopedReel", [](ComponentBuilder<ReelTwo>& b) { b.Field("stops", &ReelTwo::stops); });
    r.Register<ReelOne>("v1:ScopedReel", [](ComponentBuilder<ReelOne>& b) { b.Field("stops", &ReelOne::stops); });
    r.Register<Watcher>("v1:Watcher", [](ComponentBuilder<Watcher>& b) { b.Field("reel", &Watcher::reel); });
}

TEST_F(Scenes, AScopedSceneBuildsItsEnginesTypeUnderTheSharedName) {
    RegisterScopedTypes();
    const ComponentType* scoped = ComponentRegistry::Global().Find("v1:ScopedReel");
    ASSERT_NE(scoped, nullptr);
    EXPECT_EQ(scoped->name, "ScopedReel");
    EXPECT_EQ(scoped->scope, "v1");
    EXPECT_EQ(ComponentRegistry::Global().Find("ScopedReel", "v1"), scoped);
    // Scope v2 has no type of this name, so the lookup falls back to the unscoped one. The next
    // line shows the same for Target under v1.
    EXPECT_EQ(ComponentRegistry::Global().Find("ScopedReel", "v2"), ComponentRegistry::Global().Find("ScopedReel"));
    EXPECT_EQ(ComponentRegistry::Global().Find("Target", "v1"), ComponentRegistry::Global().Find("Target"));

    // The scope applies to the component types and also to the "component" name in the Watcher's
    // reference. Target has no v1 version and must still load through the fallback.
    constexpr const char* kOne = R"({"scope": "v1", "objects": [
      {"name": "Machine", "components": [{"type": "ScopedReel", "fields": {"stops": 3}}, {"type": "Target"},
                                         {"type": "Watcher", "fields": {"reel": {"ref": "Machine", "component": "ScopedReel"}}}]}]})";
    auto r = e.scenes().LoadSceneFromText({kOne, "v1 stage", -1}, "One", LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    GameObject* machine = GameObject::Find("Machine");
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->GetComponent<ReelOne>(), nullptr);
    EXPECT_EQ(machine->GetComponent<ReelTwo>(), nullptr);
    EXPECT_EQ(machine->GetComponent<ReelOne>()->stops, 3);
    // Within the scene the reference by shared name leads to the ReelOne on the same object.
    EXPECT_EQ(machine->GetComponent<Watcher>()->reel.get(), machine->GetComponent<ReelOne>());
    EXPECT_NE(machine->GetComponent<Target>(), nullptr);

    // A copy keeps the scoped type, though the copy's description carries no scope of its own.
    auto copy = SceneLoader::Instantiate(machine, nullptr);
    ASSERT_TRUE(copy) << copy.error();
    ASSERT_NE(copy.value()->GetComponent<ReelOne>(), nullptr);
    EXPECT_EQ(copy.value()->GetComponent<ReelOne>()->stops, 3);
    EXPECT_EQ(copy.value()->GetComponent<Watcher>()->reel.get(), copy.value()->GetComponent<ReelOne>());

    // The "v2 stage" given with this text below is just a source name. The text itself has no
    // scope, so ScopedReel must come out as ReelTwo.
    constexpr const char* kTwo = R"({"objects": [{"name": "Machine2", "components": [{"type": "ScopedReel"}]}]})";
    r = e.scenes().LoadSceneFromText({kTwo, "v2 stage", -1}, "Two", LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    EXPECT_NE(GameObject::Find("Machine2")->GetComponent<ReelTwo>(), nullptr);

    // A scope that is not a plain name, and a scoped type named from an unscoped scene, fail clearly.
    for (const char* bad : {R"({"scope": 1, "objects": []})", R"({"scope": "v1:x", "objects": []})",
                            R"({"objects": [{"name": "M", "components": [{"type": "Watcher"}]}]})"}) {
        // The first two texts have an empty objects list, so only the scope can make them fail:
        // one is a number, the other contains a colon. The third names a type known under v1 from
        // a scene without a scope.
        auto failed = e.scenes().LoadSceneFromText({bad, "bad stage", -1}, "Bad", LoadSceneMode::Single);
        EXPECT_FALSE(failed) << bad;
    }
}

// Three levels of registered fields: a lamp, a lantern that is one, a beacon that is a lantern. Each
// field's setter notes itself, so the order of reads shows.
Journal* gFieldJournal = nullptr;

// Holds a "shared" member that Beacon declares again, to test what happens when base and derived
// type register the same key.
struct Lamp : Component {
    int glow = 0, shared = 0;
};
struct Lantern : Lamp {
    int beam = 0;
};
// This shared hides Lamp's, so a Beacon carries two separate integers of that name, and the base
// one is reached through a Lamp pointer.
struct Beacon : Lantern {
    int flash = 0, shared = 0;
};

// Registers an int field whose setter stores the value and then adds its key to the journal, if
// one is set. The setter keeps the key as a bare pointer, so it must outlive the registration; the
// string literals used here do.
template <class T>
void Noted(ComponentBuilder<T>& b, const char* key, int T::*member) {
    // The word template is needed because b's type depends on T; without it the compiler would
    // read the < as a comparison.
    b.template Property<int>(
        key, [member](const T& t) { return t.*member; },
        [member, key](T& t, const int& v) {
            t.*member = v;
            if (gFieldJournal) gFieldJournal->push_back(key);
        });
}

// Each type registers just the fields it declares, and the last argument names its base, giving
// the chain Beacon, Lantern, Lamp. Both Lamp and Beacon register "shared".
void RegisterLampTypes() {
    auto& r = ComponentRegistry::Global();
    r.Register<Lamp>("Lamp", [](ComponentBuilder<Lamp>& b) {
        Noted<Lamp>(b, "glow", &Lamp::glow);
        Noted<Lamp>(b, "shared", &Lamp::shared);
    });
    r.Register<Lantern>(
        "Lantern", [](ComponentBuilder<Lantern>& b) { Noted<Lantern>(b, "beam", &Lantern::beam); }, "Lamp");
    r.Register<Beacon>(
        "Beacon",
        [](ComponentBuilder<Beacon>& b) {
            Noted<Beacon>(b, "flash", &Beacon::flash);
            Noted<Beacon>(b, "shared", &Beacon::shared);
        },
        "Lantern");
}

// The deepest base reads first and the type's own fields last, whatever the keys' order; a key both
// know is the type's own; a key none knows is named against the deepest base.
TEST_F(Scenes, FieldsOfBasesReadFirstAndUnknownKeysNameTheDeepestBase) {
    RegisterLampTypes();
    Journal reads;
    // The journal is a local, so the global pointer is set just around the load and put back to
    // null straight after. Otherwise a later setter would write to a destroyed vector.
    gFieldJournal = &reads;
    auto made = SceneLoader::InstantiateText(
        R"({"name": "Pier", "components": [{"type": "Beacon", "fields":
            {"beam": 2, "flash": 3, "glow": 1, "shared": 4}}]})",
        "pier.json", nullptr);
    gFieldJournal = nullptr;
    ASSERT_TRUE(made) << made.error();
    // The text lists beam, flash, glow, shared, but the reads go Lamp, Lantern, Beacon. "shared"
    // appears once and last, because Beacon's version takes the key from Lamp's.
    EXPECT_EQ(reads, (Journal{"glow", "beam", "flash", "shared"}));
    const auto* beacon = made.value()->GetComponent<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->glow, 1);
    EXPECT_EQ(beacon->beam, 2);
    EXPECT_EQ(beacon->flash, 3);
    EXPECT_EQ(beacon->shared, 4);
    // The cast is needed to get past the hiding member. The 0 shows that the value 4 went to
    // Beacon's field and left Lamp's alone.
    EXPECT_EQ(static_cast<const Lamp*>(beacon)->shared, 0);

    struct Bad {
        const char* fields;
        const char* error;
    };
    // Unknown keys are reported against Lamp, the end of the base chain, though the path says
    // Beacon. Where two values are bad, the one read first is reported: glow before flash, as Lamp
    // comes before Beacon, and beam before flash, as Lantern does. The last case is not an object
    // at all, and there the message names Beacon itself.
    const Bad cases[] = {
        {R"({"beam": 2, "zzz": 1})", "pier.json: Pier.Beacon.zzz: unknown field 'zzz' of Lamp"},
        {R"({"aaa": 1, "flash": 3})", "pier.json: Pier.Beacon.aaa: unknown field 'aaa' of Lamp"},
        {R"({"flash": "x", "glow": "y"})", "pier.json: Pier.Beacon.glow: expected a number, found a string"},
        {R"({"beam": [1], "flash": "x"})", "pier.json: Pier.Beacon.beam: expected a number, found an array"},
        {R"([1])", "pier.json: Pier.Beacon: fields of Beacon must be an object"},
    };
    for (const Bad& c : cases) {
        auto bad = SceneLoader::InstantiateText(
            std::string(R"({"name": "Pier", "components": [{"type": "Beacon", "fields": )") + c.fields + "}]}",
            "pier.json", nullptr);
        ASSERT_FALSE(bad) << c.fields;
        EXPECT_EQ(bad.error(), c.error) << c.fields;
    }
}

// A transform's "type" picks the transform and is no field of it; the other keys are fields of that
// type or of its base.
TEST_F(Scenes, TransformTypeIsNoFieldOfTheTransform) {
    RegisterTransformComponent(ComponentRegistry::Global());
    RegisterRectTransform(ComponentRegistry::Global());
    auto made = SceneLoader::InstantiateText(
        R"({"name": "Panel", "transform": {"type": "RectTransform", "rotation": 45, "sizeDelta": [30, 20]}})",
        "panel.json", nullptr);
    ASSERT_TRUE(made) << made.error();
    // The cast gives null if a plain Transform was built, so this checks that "type" really chose
    // the class.
    auto* rect = dynamic_cast<RectTransform*>(made.value()->transform());
    ASSERT_NE(rect, nullptr);
    // "rotation" belongs to the base Transform and "sizeDelta" to RectTransform; one set of keys
    // fills both.
    EXPECT_FLOAT_EQ(rect->localRotation(), 45);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{30, 20}));

    auto bad = SceneLoader::InstantiateText(R"({"name": "Panel", "transform": {"type": "RectTransform", "tipe": 1}})",
                                            "panel.json", nullptr);
    ASSERT_FALSE(bad);
    // The misspelt key is reported against Transform, the base, by the same rule as for Beacon and
    // Lamp.
    EXPECT_EQ(bad.error(), "panel.json: Panel.transform.tipe: unknown field 'tipe' of Transform");
    // Without a "type" the object gets a plain Transform, which has no sizeDelta, so a key that
    // was valid above is now an error.
    auto plain = SceneLoader::InstantiateText(R"({"name": "Panel", "transform": {"sizeDelta": [30, 20]}})",
                                              "panel.json", nullptr);
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error(), "panel.json: Panel.transform.sizeDelta: unknown field 'sizeDelta' of Transform");
}

// Methods are reached by the string they were registered under. SendMessage lets an unknown name
// pass without effect, so hits is 1 after two messages, while InvokeMethod returns whether the
// name was found.
TEST_F(Scenes, RegisteredMethodsAnswerSendMessage) {
    auto* go = GameObject::Create("a");
    auto* t = go->AddComponent<Target>();
    go->SendMessage("Hit");
    go->SendMessage("Missing");
    EXPECT_EQ(t->hits, 1);
    EXPECT_TRUE(t->InvokeMethod("Hit"));
    EXPECT_FALSE(t->InvokeMethod("Nope"));
}

} // namespace
} // namespace enginetest
