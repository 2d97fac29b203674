/*
 * Loads containers and game records from scene JSON into component fields, then writes or copies
 * them back and compares. Scenes are built as JSON and instantiated through SceneLoader; some
 * tests call FieldCodec directly to read or write a container without a scene. A load that meets
 * bad data returns an error naming the source and the place of the fault, instead of a half-filled
 * object. An Engine lives for the length of each test, and where a scene is used its component
 * type is registered before instantiation.
 */
#include "core/containers/ContainerFields.h"
#include "core/containers/ImageArrayDictionary.h"
#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "core/containers/IntArray3D.h"
#include "core/containers/IntDictionary.h"
#include "core/containers/SceneObjectArray2D.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/stage/StageAdd.h"
#include "core/records/user/User.h"

#include "core/json/JsonFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"

#include <gtest/gtest.h>

namespace Tarvo::Lib {
namespace {

// A stage part holding every kind of storable container.
struct PayTable : engine::Component {
    IntArray2D line;
    IntArray3D pays;
    IntDictionary jackpots;
    SceneObjectArray2D marks;
};

// The names given here are the keys under "fields" in a scene, and they also appear in load
// errors, as in T.PayTable.jackpots. Renaming one breaks both the scenes and the expected messages
// below.
void Register() {
    engine::ComponentRegistry::Global().Register<PayTable>("PayTable", [](engine::ComponentBuilder<PayTable>& b) {
        b.Field("line", &PayTable::line)
            .Field("pays", &PayTable::pays)
            .Field("jackpots", &PayTable::jackpots)
            .Field("marks", &PayTable::marks);
    });
}

TEST(ContainerFields, StoredFormsLoadAndCopyExactly) {
    engine::Engine e;
    Register();
    // A map filled in code, written to its stored form and read back without a rehash.
    IntDictionary filled;
    filled.Add(100, 5000);
    filled.Add(200, 7000);
    filled.Remove(100);
    filled.Add(300, 9000); // reuses the freed slot
    engine::WriteContext w;
    // Slot 0 now holds 300 and slot 1 holds 200, so the stored form covers a map whose slots no
    // longer follow the order of adding.
    const engine::Json stored = engine::FieldCodec<IntDictionary>::Write(filled, w);

    engine::Json scene = engine::Json::parse(R"({"name": "Table", "components": [{"type": "PayTable", "fields": {
        "line": {"col": [1, 1, 1, 0, 2]},
        "pays": {"col": [{"col": [0, 0, 5, 20]}, null, {"col": [1]}]},
        "marks": {"col": [{"ref": "Table/Mark"}, null]}}}],
        "children": [{"name": "Mark"}]})");
    // The stored map is a computed value, so it is put into the parsed scene here; it must be in
    // place before Instantiate reads the fields.
    scene["components"][0]["fields"]["jackpots"] = stored;
    auto made = engine::SceneLoader::Instantiate(scene, "table", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* t = made.value()->GetComponent<PayTable>();
    EXPECT_EQ(t->line.Item(4), 2);
    EXPECT_EQ(t->line.Item(9), 0); // past the end reads the default
    EXPECT_EQ(t->pays.Item(0)->Item(3), 20);
    EXPECT_EQ(t->pays.Item(1), nullptr); // a stored row that is missing
    EXPECT_EQ(t->pays.Item(2)->Item(0), 1);
    EXPECT_EQ(t->jackpots.Item(300), 9000);
    EXPECT_EQ(t->jackpots.Item(200), 7000);
    EXPECT_FALSE(t->jackpots.ContainsKey(100));
    // The scene text lists Mark after the component that refers to it, so the reference has to
    // resolve to a child defined later. Its path begins with the root's own name.
    EXPECT_EQ(t->marks.Item(0).get(), made.value()->FindChild("Mark"));

    // A live copy carries them too, with the inner reference moved to the copy.
    auto copy = engine::SceneLoader::Instantiate(made.value(), nullptr);
    ASSERT_TRUE(copy) << copy.error();
    auto* c = copy.value()->GetComponent<PayTable>();
    EXPECT_EQ(c->jackpots.Item(300), 9000);
    EXPECT_EQ(c->pays.Item(0)->Item(2), 5);
    // Had the reference been copied as it stood, it would still point at Mark in the first scene;
    // the copy's own child is expected.
    EXPECT_EQ(c->marks.Item(0).get(), copy.value()->FindChild("Mark"));
}

TEST(ContainerFields, ADamagedStoredMapFailsTheLoad) {
    engine::Engine e;
    Register();
    // The fields contradict each other in several ways: three buckets stand beside arrays of
    // length 1, bucket 1 names slot 5 although the count is 1, and key 1 is stored with hash 7.
    // The checks therefore ask for the words "stored map" and not for a particular field.
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "T", "components": [{"type": "PayTable", "fields": {
        "jackpots": {"_buckets": [0, 5, -1], "_hashCodes": [7], "_next": [-1], "_count": 1, "_keys": [1], "_values": [2]}}}]})",
                                                     "bad-table.json", nullptr);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("bad-table.json"), std::string::npos);
    EXPECT_NE(made.error().find("stored map"), std::string::npos) << made.error();
    // A misspelled member must fail the load. If it were skipped, line would stay empty and read
    // as zeros with no sign of the mistake.
    auto unknown = engine::SceneLoader::InstantiateText(
        R"({"name": "T", "components": [{"type": "PayTable", "fields": {"line": {"cols": [1]}}}]})", "t", nullptr);
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("unknown member 'cols'"), std::string::npos) << unknown.error();
}

TEST(ContainerFields, ATipMapKeepsEachTipsPictures) {
    engine::Engine e;
    ImageArrayDictionary tips;
    tips.Add(100, TipSprite(2));
    tips.Add(200, TipSprite());
    engine::WriteContext w;
    const engine::Json stored = engine::FieldCodec<ImageArrayDictionary>::Write(tips, w);
    // Key 200 sits in slot 1, the second one handed out. A TipSprite built without a size stores
    // null for its sprites, not an empty array, and the last check wants that difference to
    // survive a round trip.
    EXPECT_EQ(stored["_values"][1], engine::Json::parse(R"({"sprites": null})")) << stored.dump();
    ImageArrayDictionary back;
    engine::LoadContext ctx;
    engine::FieldCodec<ImageArrayDictionary>::Read(back, stored, ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(back.Item(100).Count(), 2);
    EXPECT_EQ(back.Item(200).Count(), 0);
    EXPECT_EQ(engine::FieldCodec<ImageArrayDictionary>::Write(back, w), stored);
}

// A part holding the game's own records, each read and written through its one field list.
struct PlayerPanel : engine::Component {
    UserExt ext;
    std::vector<StageAdd500> adds;
    DailyMissionReward reward;
};

void RegisterPanel() {
    engine::ComponentRegistry::Global().Register<PlayerPanel>(
        "PlayerPanel", [](engine::ComponentBuilder<PlayerPanel>& b) {
            b.Field("ext", &PlayerPanel::ext).Field("adds", &PlayerPanel::adds).Field("reward", &PlayerPanel::reward);
        });
}

// Wraps the fields in a scene with one object and one component. The extra pair of braces makes
// "components" an array holding a single object, which the test below reads back with index 0.
engine::Json Panel(const engine::Json& fields) {
    return {{"name", "Panel"}, {"components", {{{"type", "PlayerPanel"}, {"fields", fields}}}}};
}

TEST(ContainerFields, GameRecordsSitInScenesInTheirStoredForm) {
    engine::Engine e;
    RegisterPanel();
    UserExt ext;
    ext.name = "lucky";
    ext.sPack = "us1";
    ext.ownItem["dw"] = 2;
    ext.ownItem["bw"] = 1; // kept after "dw", as added
    // 5000000000 is above the 32-bit limit of 2147483647, so these values must stay 64-bit through
    // JSON and back. The counts in ownItem are narrower: the next test expects 3000000000 to be
    // refused there.
    ext.miSet[200] = 5000000000;
    ext.miSet[0] = 7;
    ext.miCom = std::vector<std::int64_t>{1, 2};
    StageAdd500 add;
    add.rtSelCnt = {3, 4};
    add.wResult = {{1, 9000000000}, {2, 5}};
    add.wStIdx = 2;
    DailyMissionReward reward;
    reward.stepReward = {0.1f, 2.5f};
    reward.completeCnt = {1, 3};
    // The scene form of each record is its stored JSON form.
    auto stored = [](const auto& record) { return engine::Json::parse(JsonFields::Text(JsonFields::ToJson(record))); };
    // The expected fields come from the records' own JSON code, passed through text to become
    // engine::Json. That makes the comparison at the end independent of how the scene code writes
    // records.
    const engine::Json fields = {
        {"ext", stored(ext)}, {"adds", {stored(StageAdd500{}), stored(add)}}, {"reward", stored(reward)}};

    auto made = engine::SceneLoader::Instantiate(Panel(fields), "panel.json", nullptr);
    ASSERT_TRUE(made) << made.error();
    const auto* panel = made.value()->GetComponent<PlayerPanel>();
    EXPECT_EQ(panel->ext.name, ext.name);
    EXPECT_EQ(panel->ext.sPack, ext.sPack);
    EXPECT_EQ(panel->ext.miSet.Get(200, 0), 5000000000);
    EXPECT_EQ(panel->ext.ownItem.Get("bw", 0), 1);
    EXPECT_EQ(panel->ext.miCom, ext.miCom);
    ASSERT_EQ(panel->adds.size(), 2u);
    // A default record stands before the filled one, so values of the second element that ended up
    // in the first would show here.
    EXPECT_EQ(panel->adds[0], StageAdd500{});
    EXPECT_EQ(panel->adds[1], add);
    EXPECT_EQ(panel->reward, reward);
    // Describing the loaded object must give back the very fields put in, which also catches a
    // member that loads but is not written.
    EXPECT_EQ(engine::SceneLoader::Describe(made.value())["components"][0]["fields"], fields);
}

TEST(ContainerFields, ABadValueInsideARecordFailsNamingItsPath) {
    engine::Engine e;
    RegisterPanel();
    // Good data stands before the bad value in several cases, so the path has to point at the
    // exact spot: the empty record in adds loads, and the error names adds[1]. Map entries appear
    // by key, as in miSet[x], and list entries by index.
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"ext": {"miSet": {"0": 1, "x": 2}}})", "Panel.PlayerPanel.ext.miSet[x]: not a valid key"},
        {R"({"ext": {"ownItem": {"dw": 3000000000}}})",
         "Panel.PlayerPanel.ext.ownItem[dw]: number 3000000000 out of range"},
        {R"({"ext": {"miGet": [1]}})", "Panel.PlayerPanel.ext.miGet: a record map must be an object, found an array"},
        {R"({"adds": [{}, {"wResult": [{"bm": "x"}]}]})",
         "Panel.PlayerPanel.adds[1].wResult[0].bm: expected a number, found a string"},
        {R"({"reward": {"dow": 1, "stepReward": [0.5, true]}})",
         "Panel.PlayerPanel.reward.stepReward[1]: expected a number, found a bool"},
        {R"({"reward": {"dayOfWeek": 1}})",
         "Panel.PlayerPanel.reward.dayOfWeek: unknown member 'dayOfWeek' of a record"},
    };
    for (const auto& c : cases) {
        auto made = engine::SceneLoader::Instantiate(Panel(engine::Json::parse(c.fields)), "panel.json", nullptr);
        ASSERT_FALSE(made) << c.fields;
        // The whole message is compared, including the source name in front, so rewording an error
        // in the loader means changing the table above.
        EXPECT_EQ(made.error(), std::string("panel.json: ") + c.message) << c.fields;
    }
}

// Stored maps that once corrupted memory or hung: each refuses the load with its field named, and a read
// into a filled map leaves it as it was.
TEST(ContainerFields, DamagedStoredMapsAreRefusedWithTheirField) {
    engine::Engine e;
    Register();
    IntDictionary good; // 1 and 4 chained in bucket 1 (slot 1 then 0), slot 2 freed
    // Capacity stays 3, and 1 and 4 both leave 1 when divided by 3. The saved form has _next =
    // [-1, 0, -1], _count 3, _freeList 2 and _freeCount 1; each case below alters one of these
    // fields.
    for (int k : {1, 4, 2}) good.Add(k, k * 10);
    good.Remove(2);
    engine::WriteContext w;
    const engine::Json stored = engine::FieldCodec<IntDictionary>::Write(good, w);
    struct Case {
        const char* name;
        const char* key;
        engine::Json value;
        const char* field;
    };
    // With _freeList at -1 no slot is free, yet _freeCount says one. A free count of 4 exceeds the
    // 3 slots handed out, and 0 ignores the freed slot 2. With _next = [1, 0, -1], slots 0 and 1
    // point at each other, so a search of bucket 1 for a missing key would not end. Slot 0 still
    // holds key 1, and handing it out again would overwrite a live entry.
    const Case cases[] = {
        {"empty free list, free count 1", "_freeList", -1, "_freeCount"},
        {"free count past the count", "_freeCount", 4, "_freeCount"},
        {"free count short of the free list", "_freeCount", 0, "_freeCount"},
        {"chain that loops", "_next", {1, 0, -1}, "_next"},
        {"free list naming a live slot", "_freeList", 0, "_freeList"},
    };
    for (const Case& c : cases) {
        engine::Json scene = engine::Json::parse(R"({"name": "T", "components": [{"type": "PayTable"}]})");
        // Starting from the good form again keeps one case's damage out of the next.
        engine::Json damaged = stored;
        damaged[c.key] = c.value;
        scene["components"][0]["fields"]["jackpots"] = damaged;
        auto made = engine::SceneLoader::Instantiate(scene, "stage.json", nullptr);
        ASSERT_FALSE(made) << c.name;
        EXPECT_NE(made.error().find("stage.json: T.PayTable.jackpots: stored map field " + std::string(c.field) + ":"),
                  std::string::npos)
            << c.name << ": " << made.error();

        // The form has to be checked as a whole before the target is touched; a read that replaced
        // field by field would lose key 7 before noticing the damage.
        IntDictionary kept;
        kept.Add(7, 70);
        engine::LoadContext ctx;
        engine::FieldCodec<IntDictionary>::Read(kept, damaged, ctx);
        EXPECT_TRUE(ctx.failed()) << c.name;
        EXPECT_EQ(kept.Keys(), std::vector<int>{7}) << c.name;
        EXPECT_EQ(kept.Item(7), 70) << c.name;
    }
}

} // namespace
} // namespace Tarvo::Lib
