/*
 * Loads components whose fields are nested records from JSON text, then checks the values read,
 * the text written back, live copies and the errors for bad input. Each record names its members
 * once in a Fields template, and the same list serves reading, writing and copying. The fixture
 * owns the engine and registers the holder component, while Holder wraps a piece of field JSON in
 * an object with two children for references to point at. A parameterized suite reuses that
 * fixture for descriptions that must fail.
 */
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// The numbers are spelled out because the written form stores them: a changed value would break
// the round trip through kFields.
enum class Reel { Left = 0, Middle = 1, Right = 2 };

// Rule records as a stage part keeps them: each lists its fields once.
struct Step {
    // Eight bits wide on purpose: -128 and 127 must load, and the bad cases try -129 and 128, just
    // past either end.
    std::int8_t count = 0;
    Reel reel = Reel::Left;
    Ref<GameObject> mark;

    // S and V are left open so one list can serve different visitors and a const or mutable
    // record. The comma operator runs the calls from left to right, which fixes the order in which
    // members are visited.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("count", s.count), v("reel", s.reel), v("mark", s.mark);
    }
};

// Covers the nested shapes a record can hold: plain values, a list of records and an optional
// record, where an empty optional is written as null.
struct Rule {
    int level = 0;
    std::string name;
    float chance = 0;
    std::vector<Step> steps;
    std::optional<Step> bonus;

    // Declared out of alphabetical order, so reads in declaration order show.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("level", s.level), v("name", s.name), v("chance", s.chance), v("steps", s.steps), v("bonus", s.bonus);
    }
};

} // namespace
} // namespace enginetest

// A specialization can't be declared inside enginetest, so both namespaces close here and open
// again below. It has to come before the first use that would instantiate the template for Reel.
template <>
struct engine::EnumNames<enginetest::Reel> {
    static const std::vector<std::pair<std::string, enginetest::Reel>>& names() {
        // Built on the first call and kept for the whole run, so the returned reference stays
        // valid.
        static const std::vector<std::pair<std::string, enginetest::Reel>> n = {
            {"Left", enginetest::Reel::Left}, {"Middle", enginetest::Reel::Middle}, {"Right", enginetest::Reel::Right}};
        return n;
    }
};

namespace enginetest {
namespace {

struct RuleHolder : Component {
    // Level 7 and "seven" differ from Rule's own defaults of 0 and an empty name, so a test can
    // tell a value left alone from one reset to a fresh Rule.
    Rule rule{7, "seven", 0, {}, std::nullopt};
    std::vector<Rule> rules;
};

struct FieldLists : ::testing::Test {
    // Constructed before the fixture's constructor body and anew for each test, so objects left by
    // one test are never seen by the next.
    Engine e;
    FieldLists() {
        ComponentRegistry::Global().Register<RuleHolder>("RuleHolder", [](ComponentBuilder<RuleHolder>& b) {
            b.Field("rule", &RuleHolder::rule).Field("rules", &RuleHolder::rules);
        });
    }

    // Takes the text of a whole JSON object and splices it in as the component's fields. The
    // children's order matters: "H/#0" resolves to Mark0 and "H/#1" to Mark1.
    static Json Holder(const std::string& fields) {
        return Json::parse(R"({"name": "H", "children": [{"name": "Mark0"}, {"name": "Mark1"}],
            "components": [{"type": "RuleHolder", "fields": )" +
                           fields + "}]}");
    }
};

// Every key present and in its written form (enums by number, references by index path).
constexpr const char* kFields = R"({
  "rule": {"level": 3, "name": "wild", "chance": 0.1,
           "steps": [{"count": 2, "reel": 2, "mark": {"ref": "H/#1"}}, {"count": -128, "reel": 0, "mark": null}],
           "bonus": {"count": 127, "reel": 1, "mark": {"ref": "H/#0"}}},
  "rules": [{"level": 1, "name": "", "chance": 2.5, "steps": [], "bonus": null},
            {"level": -4, "name": "b", "chance": 0.0, "steps": [{"count": 0, "reel": 1, "mark": {"ref": "H"}}], "bonus": null}]
})";

TEST_F(FieldLists, ARecordFieldLoadsAndWritesBackIdentically) {
    auto made = SceneLoader::Instantiate(Holder(kFields), "rules.json", nullptr);
    ASSERT_TRUE(made) << made.error();
    GameObject* h = made.value();
    h->SetName("H"); // an instance is named "H(Clone)"; written references name their root
    auto* holder = h->GetComponent<RuleHolder>();
    EXPECT_EQ(holder->rule.level, 3);
    EXPECT_FLOAT_EQ(holder->rule.chance, 0.1f);
    ASSERT_EQ(holder->rule.steps.size(), 2u);
    EXPECT_EQ(holder->rule.steps[0].reel, Reel::Right);
    // The index in the path counts from zero, so "H/#1" is the second child. A reference may point
    // at a child of the object being loaded, or at the root itself, as rules[1] does below.
    EXPECT_EQ(holder->rule.steps[0].mark.get(), h->FindChild("Mark1"));
    EXPECT_EQ(holder->rule.steps[1].count, -128);
    ASSERT_TRUE(holder->rule.bonus.has_value());
    EXPECT_EQ(holder->rule.bonus->mark.get(), h->FindChild("Mark0"));
    ASSERT_EQ(holder->rules.size(), 2u);
    EXPECT_EQ(holder->rules[1].steps[0].mark.get(), h);

    // Compared as parsed JSON rather than text, so spacing in kFields has no effect. Equality also
    // needs null for the empty mark and bonus, and enums as numbers.
    const Json written = SceneLoader::Describe(h)["components"][0]["fields"];
    EXPECT_EQ(written, Json::parse(kFields)) << written.dump();

    // A live copy reads the same list; references inside the records move to the copy.
    auto copy = SceneLoader::Instantiate(h, nullptr);
    ASSERT_TRUE(copy) << copy.error();
    // Without this the copy's references would be written from its clone name and differ from
    // those in the first description.
    copy.value()->SetName("H");
    auto* copied = copy.value()->GetComponent<RuleHolder>();
    EXPECT_EQ(copied->rule.steps[0].mark.get(), copy.value()->FindChild("Mark1"));
    EXPECT_EQ(copied->rules[1].steps[0].mark.get(), copy.value());
    EXPECT_EQ(SceneLoader::Describe(copy.value())["components"][0]["fields"], written);
}

// Three steps cover an enum by name, by number and left out. The empty object still adds an
// element, whose reel stays at Step's default, Left.
TEST_F(FieldLists, EnumsInRecordsReadByNameOrNumberAndAMissingKeyKeepsItsValue) {
    auto made = SceneLoader::Instantiate(
        Holder(
            R"({"rule": {"steps": [{"reel": "Right"}, {"reel": 1}, {}]}, "rules": [{"bonus": {"reel": "Middle"}}]})"),
        "rules.json", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* holder = made.value()->GetComponent<RuleHolder>();
    ASSERT_EQ(holder->rule.steps.size(), 3u);
    EXPECT_EQ(holder->rule.steps[0].reel, Reel::Right);
    EXPECT_EQ(holder->rule.steps[1].reel, Reel::Middle);
    EXPECT_EQ(holder->rule.steps[2].reel, Reel::Left);
    EXPECT_EQ(holder->rule.level, 7); // not in the description: the component's own value stays
    EXPECT_EQ(holder->rule.name, "seven");
    EXPECT_EQ(holder->rules[0].bonus->reel, Reel::Middle);

    // Null for a whole record leaves the component's value as it was, unlike null for a list,
    // which empties it.
    auto nulled = SceneLoader::Instantiate(Holder(R"({"rule": null})"), "rules.json", nullptr);
    ASSERT_TRUE(nulled) << nulled.error();
    EXPECT_EQ(nulled.value()->GetComponent<RuleHolder>()->rule.level, 7);
}

// Both lists start with elements, so an empty result can only come from reading the null. The
// std::vector<bool> is tested beside a plain list because it packs its bits and hands out proxies
// instead of bool references.
struct FlagHolder : Component {
    std::vector<bool> flags{true, false};
    std::vector<int> counts{1, 2};
};

// A null list reads as an empty one, for lists of flags as for any other list.
TEST_F(FieldLists, ANullListOfFlagsReadsAsEmpty) {
    ComponentRegistry::Global().Register<FlagHolder>("FlagHolder", [](ComponentBuilder<FlagHolder>& b) {
        b.Field("flags", &FlagHolder::flags).Field("counts", &FlagHolder::counts);
    });
    const auto holder = [](const std::string& fields) {
        return Json::parse(R"({"name": "F", "components": [{"type": "FlagHolder", "fields": )" + fields + "}]}");
    };
    auto nulled = SceneLoader::Instantiate(holder(R"({"flags": null, "counts": null})"), "flags.json", nullptr);
    ASSERT_TRUE(nulled) << nulled.error();
    EXPECT_TRUE(nulled.value()->GetComponent<FlagHolder>()->flags.empty());
    EXPECT_TRUE(nulled.value()->GetComponent<FlagHolder>()->counts.empty());

    auto listed = SceneLoader::Instantiate(holder(R"({"flags": [false, true, true]})"), "flags.json", nullptr);
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(listed.value()->GetComponent<FlagHolder>()->flags, (std::vector<bool>{false, true, true}));

    // The failure names object, component and field, so the path starts at F, the root of this
    // description.
    auto bad = SceneLoader::Instantiate(holder(R"({"flags": 3})"), "flags.json", nullptr);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("F.FlagHolder.flags: expected an array, found a number"), std::string::npos)
        << bad.error();
}

// One description that must fail: a test name, the field JSON given to Holder and the text the
// error must contain. The pointers refer to string literals, which outlive the parameter objects.
struct BadRecord {
    const char* name;
    const char* fields;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.name; }

// Inherits the engine and the registration from FieldLists, so each case loads into an engine of
// its own.
class BadRecords : public FieldLists, public ::testing::WithParamInterface<BadRecord> {};

// The error must carry the source label passed to Instantiate as well as the path to the bad
// member. No root may remain in the engine afterwards, so a load that fails deep inside a record
// leaves no partly built H behind.
TEST_P(BadRecords, FailTheLoadNamingThePath) {
    auto made = SceneLoader::Instantiate(Holder(GetParam().fields), "rules.json", nullptr);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("rules.json: "), std::string::npos) << made.error();
    EXPECT_NE(made.error().find(GetParam().message), std::string::npos) << made.error();
    EXPECT_EQ(e.roots().size(), 0u);
}

// List positions in the expected paths count from zero: in the first case steps[0] holds a valid
// 1, so the error names steps[1], where 128 passes the limit of 127. The last argument turns each
// case's name into part of the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecords,
    ::testing::Values(
        BadRecord{"CountPastItsWidth", R"({"rule": {"steps": [{"count": 1}, {"count": 128}]}})",
                  "H.RuleHolder.rule.steps[1].count: number 128 out of range"},
        BadRecord{"CountBelowItsWidth", R"({"rule": {"steps": [{"count": -129}]}})",
                  "H.RuleHolder.rule.steps[0].count: number -129 out of range"},
        BadRecord{"UnknownEnumName", R"({"rule": {"steps": [{"reel": "Top"}]}})",
                  "H.RuleHolder.rule.steps[0].reel: unknown enum member 'Top'"},
        BadRecord{"WrongKind", R"({"rule": {"level": "three"}})", "H.RuleHolder.rule.level: expected a number"},
        BadRecord{"FractionInAListOfRecords", R"({"rules": [{}, {"bonus": {"count": 1.5}}]})",
                  "H.RuleHolder.rules[1].bonus.count: expected a whole number"},
        BadRecord{"UnknownKey", R"({"rule": {"lvl": 1}})", "H.RuleHolder.rule.lvl: unknown member 'lvl' of a record"},
        BadRecord{"NotAnObject", R"({"rule": 5})", "H.RuleHolder.rule: a record must be an object, found a number"},
        BadRecord{"DanglingReference", R"({"rule": {"bonus": {"mark": {"ref": "H/Nope"}}}})",
                  "H.RuleHolder.rule.bonus.mark: reference 'H/Nope' does not resolve"},
        // Read in declaration order: "name" comes before "chance" in the list, after it in the text.
        BadRecord{"FirstDeclaredFaultIsNamed", R"({"rule": {"chance": "x", "name": 5}})",
                  "H.RuleHolder.rule.name: expected a string"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace enginetest
