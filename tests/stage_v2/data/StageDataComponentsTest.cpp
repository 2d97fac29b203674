#include "stage_v2/StageV2Components.h"

#include <string>

#include <gtest/gtest.h>

#include "core/containers/ContainerFields.h"

#include "core/CoreComponents.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/data/Layout.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

class StageDataComponents : public Lib::testing::GlobalDataFixture {
protected:
    StageDataComponents() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene_v2::RegisterStageV2Components();
        (void)gd();
    }
};

TEST_F(StageDataComponents, StageSceneCarriesTheHubsSceneValuesAndItsLayout) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Stage", "components": [
        {"type": "StageSceneData", "fields": {"gameId": 600, "optFastSpin": true, "optFastSymbolInterval": 3,
          "optBonusEndWaitTime": 2.5, "FSPopup": {"ref": "Stage/FSPopup"},
          "nsVerText": [{"ref": "Stage/Ver", "component": "Text"}]}},
        {"type": "Layout", "fields": {"backgrounds": [{"ref": "Stage/Back", "component": "Transform"}],
          "layoutObj": [{"ref": "Stage/reelParent", "component": "Transform"}], "reelObj": []}}],
        "children": [{"name": "Tools", "components": [{"type": "Cheat", "fields": {"cheatObjects": [{"ref": "Stage/Dev"}]}}]},
                     {"name": "FSPopup"}, {"name": "Ver", "components": [{"type": "Text"}]}, {"name": "Back"},
                     {"name": "reelParent"}, {"name": "Dev"}]})",
                                                     "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* hub = made.value()->GetComponent<StageSceneData>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameId, 600);
    EXPECT_TRUE(hub->optFastSpin);
    EXPECT_TRUE(hub->optFastNextSpin); // not in the description: its default
    EXPECT_EQ(hub->optFastSymbolInterval, 3);
    EXPECT_FLOAT_EQ(hub->optBonusEndWaitTime, 2.5f);
    EXPECT_EQ(hub->FSPopup.get(), made.value()->FindChild("FSPopup"));
    ASSERT_EQ(hub->nsVerText.size(), 1u);
    EXPECT_NE(hub->nsVerText[0].get(), nullptr);
    auto* layout = made.value()->GetComponent<Layout>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->layoutObj.size(), 1u);
    EXPECT_EQ(layout->layoutObj[0]->gameObject()->name(), "reelParent");
    e.Step();
    EXPECT_FALSE(made.value()->FindChild("Dev")->activeSelf());
    EXPECT_EQ(made.value()->FindChild("Tools"), nullptr); // the hider went away
}

// The hub's picture map comes from the scene in its stored form: the plots look their card numbers and
// letters up in it by name. A stored form that does not hold together is refused with the field named.
TEST_F(StageDataComponents, StageSceneTakesItsPictureMapFromTheScene) {
    Lib::ImageDictionary pictures;
    const auto named = [](const char* name) {
        engine::Sprite sprite;
        sprite.name = name;
        return sprite;
    };
    pictures.Add("1", named("Plot/one"));
    pictures.Add("b", named("Plot/letter_b"));
    engine::WriteContext w;
    const engine::Json stored = engine::FieldCodec<Lib::ImageDictionary>::Write(pictures, w);
    const auto scene = [](const engine::Json& form) {
        return engine::Json{{"name", "Stage"},
                            {"components", {{{"type", "StageSceneData"}, {"fields", {{"imageDic", form}}}}}}}
            .dump();
    };
    auto made = engine::SceneLoader::InstantiateText(scene(stored), "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* hub = made.value()->GetComponent<StageSceneData>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->imageDic.ContainsKey("b"));
    EXPECT_EQ(hub->imageDic["b"].name, "Plot/letter_b");
    EXPECT_EQ(hub->imageDic["1"].name, "Plot/one");
    EXPECT_FALSE(hub->imageDic.ContainsKey("2"));

    engine::Json broken = stored;
    broken["_hashCodes"][0] = broken["_hashCodes"][0].get<int>() ^ 1;
    auto refused = engine::SceneLoader::InstantiateText(scene(broken), "stage", nullptr);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("imageDic"), std::string::npos) << refused.error();
}

TEST_F(StageDataComponents, StageSceneNamesWhereItsPartsHang) {
    const char* anchors[] = {
        "reelBackParent",      "reelBackFSParent", "reelHighlightBackParent", "reelParent",          "gaugeParent",
        "skinFSParent",        "gaugeFSParent",    "slotHighlightParent",     "reelHighlightParent", "lineParent",
        "clickSpinAreaParent", "jackpotParent",    "spinBarParent",           "plotParent",          "topParent",
        "slotActionParent"};
    std::string fields, children;
    for (const char* a : anchors) {
        fields += std::string(fields.empty() ? "" : ", ") + "\"" + a + "\": {\"ref\": \"Stage/" + a +
                  "\", \"component\": \"Transform\"}";
        children += std::string(children.empty() ? "" : ", ") + "{\"name\": \"" + a + "\"}";
    }
    auto made = engine::SceneLoader::InstantiateText(
        R"({"name": "Stage", "components": [{"type": "StageSceneData", "fields": {)" + fields + "}}], \"children\": [" +
            children + "]}",
        "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* hub = made.value()->GetComponent<StageSceneData>();
    ASSERT_NE(hub, nullptr);
    const engine::Ref<engine::Transform> StageSceneData::*members[] = {&StageSceneData::reelBackParent,
                                                                       &StageSceneData::reelBackFSParent,
                                                                       &StageSceneData::reelHighlightBackParent,
                                                                       &StageSceneData::reelParent,
                                                                       &StageSceneData::gaugeParent,
                                                                       &StageSceneData::skinFSParent,
                                                                       &StageSceneData::gaugeFSParent,
                                                                       &StageSceneData::slotHighlightParent,
                                                                       &StageSceneData::reelHighlightParent,
                                                                       &StageSceneData::lineParent,
                                                                       &StageSceneData::clickSpinAreaParent,
                                                                       &StageSceneData::jackpotParent,
                                                                       &StageSceneData::spinBarParent,
                                                                       &StageSceneData::plotParent,
                                                                       &StageSceneData::topParent,
                                                                       &StageSceneData::slotActionParent};
    for (std::size_t i = 0; i < std::size(anchors); ++i) {
        const engine::Transform* t = (hub->*members[i]).get();
        ASSERT_NE(t, nullptr) << anchors[i];
        EXPECT_EQ(t->gameObject()->name(), anchors[i]);
    }
}

// Every key of `part` is in `whole` with the same value; objects are compared key by key, arrays entry by
// entry (the written form also names the members left at their defaults).
bool HoldsPart(const engine::Json& whole, const engine::Json& part, std::string& where) {
    if (part.is_array() && whole.is_array() && part.size() == whole.size()) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            std::string entry = where + "[" + std::to_string(i) + "]";
            if (!HoldsPart(whole[i], part[i], entry)) {
                where = entry;
                return false;
            }
        }
        return true;
    }
    if (!part.is_object()) {
        if (whole == part) return true;
        where += " = " + whole.dump() + ", expected " + part.dump();
        return false;
    }
    if (!whole.is_object()) return false;
    for (auto it = part.begin(); it != part.end(); ++it) {
        if (!whole.contains(it.key())) {
            where += "." + it.key() + " missing";
            return false;
        }
        where += "." + it.key();
        if (!HoldsPart(whole[it.key()], it.value(), where)) return false;
        where.resize(where.size() - it.key().size() - 1);
    }
    return true;
}

constexpr const char* kRuleFields = R"({
  "jsonRule_Engine": {"title": "sample", "initOption": {"flagOption": 16, "jackpotOption": {"progressive": 1, "saveMoney": [0.1, 2.5]}},
    "rule": {"ns": {"reel": {"top": 1, "bottom": 1, "stripSlotCnt": [3, 3, 3], "slotCnt": [20, 24, 28], "spinType": [1, 2]},
                    "symbol": {"flag": {"wildPay": 1}, "cnt": 9},
                    "gen": {"first": [2, 8], "firstEnd": [128], "second": [], "secondEnd": [65536],
                            "firstValue": [{"col": [-1, 0, -1]}, {"col": [0, 3]}], "firstEndValue": [{"col": null}],
                            "firstSymbolCnt": [{"col": [4, 2, 1]}, {"col": [1]}, {"col": [0, 0, 6]}]},
                    "jackpotHit": 4},
             "fs": {"reel": {"top": 0}},
             "bonusFS": {"type": 9, "totalMoney": true, "wildMulti": 1.5, "bonus": "pick", "lockSymbol": [7]}}},
  "jsonRule_Line": {"lineNS": [{"col": [1, 1, 1]}, {"col": [0, 0, 0]}, {"col": [2, 1, 0]}]},
  "jsonRule_Pay": {"payNS": {"bonusType": 1, "bonus": [0, 0, 5], "scatter": {"type": 3, "pay": [0, 0, 2], "TB": [1], "fsCount": 8},
                             "wild": {"multi": 2, "pay": [1]}, "symbol": [{"col": [0, 0, 0, 5]}, {"col": null}], "jackpot": [0, 2, 5]},
                   "payFS": null},
  "jsonRule_Symbol": {"bonusId": 8, "scatterId": 9, "wildId": [1], "jackpotId": [10, 11], "collectId": [],
                      "changeId": {"id": 3, "result": [4, 5]},
                      "symbols": [{"id": 0, "extraId": [0]}, {"id": 1, "extraId": [0, 1], "type": 1, "hitType": 2}]},
  "optFsSelect": [{"fsCnt": 8, "var": 2}, {"fsCnt": 15, "var": 1.5}]})";

TEST_F(StageDataComponents, RuleRecordsLoadFromTheSceneAndWriteBackAsTheyCame) {
    const engine::Json fields = engine::Json::parse(kRuleFields);
    engine::Json scene = {{"name", "Stage"}, {"components", {{{"type", "StageSceneData"}, {"fields", fields}}}}};
    auto made = engine::SceneLoader::Instantiate(scene, "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* hub = made.value()->GetComponent<StageSceneData>();
    ASSERT_NE(hub, nullptr);
    const RuleItem& ns = hub->jsonRule_Engine.rule.ns;
    EXPECT_EQ(hub->jsonRule_Engine.initOption.flagOption, EnumInitFlag::NoFS);
    EXPECT_EQ(ns.reel.stripSlotCnt, (std::vector<int>{3, 3, 3}));
    ASSERT_EQ(ns.gen.first.size(), 2u);
    EXPECT_EQ(static_cast<int>(ns.gen.first[1]), 8);
    EXPECT_EQ(ns.gen.firstValue[0].Item(1), 0);
    EXPECT_FALSE(ns.gen.firstEndValue[0].col.has_value()); // a row never written
    EXPECT_EQ(hub->jsonRule_Engine.rule.bonusFS.type, EnumBonusFSType::Lock);
    EXPECT_EQ(hub->jsonRule_Line.lineNS[2].Item(0), 2);
    EXPECT_EQ(hub->jsonRule_Pay.payNS.symbol[0].Item(3), 5);
    EXPECT_FALSE(hub->jsonRule_Pay.payFS.has_value());
    EXPECT_EQ(hub->jsonRule_Symbol.jackpotId, (std::vector<int>{10, 11}));
    ASSERT_TRUE(hub->jsonRule_Symbol.changeId.has_value());
    EXPECT_EQ(hub->jsonRule_Symbol.symbols[1].type, EnumSymbolType::Wild);
    ASSERT_EQ(hub->optFsSelect.size(), 2u);
    EXPECT_EQ(hub->optFsSelect[1], (StageSceneData::FsSelect{15, 1.5f}));

    const engine::Json written = engine::SceneLoader::Describe(made.value());
    const engine::Json& back = written["components"][0]["fields"];
    std::string where = "fields";
    EXPECT_TRUE(HoldsPart(back, fields, where)) << where;
    // The written form loads to the same records and writes the same text again.
    auto again = engine::SceneLoader::Instantiate(written, "stage", nullptr);
    ASSERT_TRUE(again) << again.error();
    auto* hub2 = again.value()->GetComponent<StageSceneData>();
    EXPECT_EQ(hub2->jsonRule_Engine, hub->jsonRule_Engine);
    EXPECT_EQ(hub2->jsonRule_Pay, hub->jsonRule_Pay);
    EXPECT_EQ(hub2->jsonRule_Symbol, hub->jsonRule_Symbol);
    EXPECT_EQ(hub2->optFsSelect, hub->optFsSelect);
    EXPECT_EQ(engine::SceneLoader::Describe(again.value())["components"], written["components"]);
}

TEST_F(StageDataComponents, UnknownRuleMemberFailsNamingItsPath) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Stage", "components": [{"type": "StageSceneData",
        "fields": {"jsonRule_Engine": {"rule": {"ns": {"reel": {"tops": 1}}}}}}]})",
                                                     "stage", nullptr);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("jsonRule_Engine.rule.ns.reel.tops"), std::string::npos) << made.error();
}

TEST(StageDataCodec, BoolListsAndSymbolRolesGoThroughTheSceneCodec) {
    engine::LoadContext ctx;
    engine::WriteContext w;
    std::vector<bool> flags;
    engine::FieldCodec<std::vector<bool>>::Read(flags, engine::Json::parse("[true, false, 1, 0]"), ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(engine::FieldCodec<std::vector<bool>>::Write(flags, w),
              engine::Json::parse("[true, false, true, false]"));
    std::vector<EnumSymbolRole> roles;
    engine::FieldCodec<std::vector<EnumSymbolRole>>::Read(roles, engine::Json::parse("[2, 131072]"), ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(engine::FieldCodec<std::vector<EnumSymbolRole>>::Write(roles, w), engine::Json::parse("[2, 131072]"));
    engine::FieldCodec<std::vector<bool>>::Read(flags, engine::Json::parse("[true, \"x\"]"), ctx);
    EXPECT_TRUE(ctx.failed());
}

} // namespace
} // namespace Tarvo::StageScene_v2
