// A plot's saved state with a value its tables do not hold (a kind, an index or a count out of range, an
// entry of the wrong type): the returning player's stage still loads, the import is reported as refused,
// the plot starts as a new player's does, and the stage plays on without paying a game for it.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/errors/ErrorCapture.h"
#include "core/json/JsonText.h"
#include "core/records/user/UserStageData.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;

struct ForgedCase {
    const char* name;
    int stage;
    const char* patch; // merged into the saved "custom" value
    const char* key;   // the forged key, which the fresh plot does not keep as forged
};

// The script's part of the report's plot line ("..., custom {...}").
Json Custom(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Lib::JsonText::ParseOrDiscarded(plot.substr(at + 9));
}

class PlotImportSession : public SessionFixture, public ::testing::WithParamInterface<ForgedCase> {
protected:
    // Merges `patch` into the "custom" value of every plot text the stored stage state holds; how many it
    // changed.
    int Forge(int stage, const Json& patch) {
        platform::Preferences prefs((home_ / "prefs.db").string());
        auto record = Lib::JsonText::ParseOrDiscarded(prefs.GetString(Lib::UserStageData::PrefsKey(stage)));
        if (record.is_discarded()) return 0;
        Json state = Lib::JsonText::ParseOrDiscarded(record["rClass"][0].value("sState", std::string()));
        if (state.is_discarded()) return 0;
        int changed = 0;
        const auto walk = [&](auto&& self, Json& node) -> void {
            if (node.is_object()) {
                for (auto& [key, value] : node.items()) {
                    if (key == "ps" && value.is_string() && !value.get<std::string>().empty()) {
                        Json plot = Lib::JsonText::ParseOrDiscarded(value.get<std::string>());
                        if (plot.is_object() && plot.contains("custom") && plot["custom"].is_object()) {
                            plot["custom"].merge_patch(patch);
                            value = plot.dump();
                            ++changed;
                        }
                    } else {
                        self(self, value);
                    }
                }
            } else if (node.is_array()) {
                for (Json& e : node) self(self, e);
            }
        };
        walk(walk, state);
        record["rClass"][0]["sState"] = state.dump();
        prefs.SetString(Lib::UserStageData::PrefsKey(stage), record.dump());
        EXPECT_TRUE(prefs.Save());
        return changed;
    }
};

TEST_P(PlotImportSession, AForgedValueIsRefusedAndThePlotStartsFreshAndPlays) {
    const ForgedCase& c = GetParam();
    {
        StageSession& s = Start(3, false, c.stage);
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        s.Engine().SetPaused(true);
        session_.reset();
    }
    const Json patch = Lib::JsonText::Parse(c.patch);
    ASSERT_GT(Forge(c.stage, patch), 0) << "no saved plot text to forge";

    Lib::testing::StandingErrorCapture errors;
    StageSession& back = Start(3, true, c.stage);
    ASSERT_NE(back.Hub(), nullptr);
    EXPECT_FALSE(back.Hub()->startError);
    std::vector<std::string> lines;
    for (const std::string& report : errors.reports())
        if (report.find("plot import error") != std::string::npos) lines.push_back(report);
    ASSERT_FALSE(lines.empty()) << "the forged value was taken";
    EXPECT_NE(lines.front().find("stage " + std::to_string(c.stage)), std::string::npos) << lines.front();
    // The plot plays on as a new one: nothing of the forged value is kept and no game is paid for it.
    std::int64_t coins = back.Coins();
    for (int k = 0; k < 3; ++k) {
        auto r = back.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        EXPECT_FALSE(r->bonus) << "spin " << k + 1 << " played a game";
        EXPECT_EQ(r->coins, coins - r->stake + r->win + r->plotPaid) << "spin " << k + 1;
        coins = r->coins;
        const Json custom = Custom(r->plot);
        if (custom.is_object() && custom.contains(c.key))
            EXPECT_NE(custom[c.key], patch[c.key]) << "spin " << k + 1 << ": " << custom.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forged, PlotImportSession,
    ::testing::Values(
        ForgedCase{
            "NobleKindBeyondTheTable", 1800,
            R"({"nobles": [{"index": 9, "coin": 100, "time": 5.0, "pos": {"x": 0, "y": 0, "z": 0}, "order": 0}]})",
            "nobles"},
        ForgedCase{"FoodEntryOfTheWrongType", 1500, R"({"food": [{"id": "shrimp"}]})", "food"},
        ForgedCase{"NestedHitLine", 700, R"({"hitlines": [[1]]})", "hitlines"},
        ForgedCase{"FiveLettersAndMore", 700, R"({"bonuscount": 9})", "bonuscount"},
        ForgedCase{"MoreGuestsThanATrainHolds", 600, R"({"guestcount": 999})", "guestcount"},
        ForgedCase{"PetKindBeyondTheTable", 1100, R"({"currentPet": 7})", "currentPet"},
        ForgedCase{"SevenPetsCollected", 1100, R"({"collectedPet": [0, 1, 2, 0, 1, 2, 0]})", "collectedPet"},
        ForgedCase{"MoreSafesThanACycle", 1200, R"({"safeCnt": 99})", "safeCnt"},
        ForgedCase{"BanditGaugeBeyondFull", 800, R"({"banditcount": 999})", "banditcount"},
        ForgedCase{"InningBeyondTheLast", 200, R"({"inning": 99})", "inning"},
        ForgedCase{"EscapesPastAnyWolfStep", 100, R"({"failcount": 999})", "failcount"},
        ForgedCase{"GuestKindBeyondTheTable", 300, R"({"currentGuest": [9, -1]})", "currentGuest"}),
    [](const ::testing::TestParamInfo<ForgedCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace Tarvo::StageScene_v2::testing
