// Each plot's saved "custom" value goes through its record: texts the stages saved read back and write
// again byte for byte, and a key of the wrong type costs only that key, named in the log with its stage.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "engine/base/Log.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/stage100/Plot100.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "stage_v2/plots/stage1200/Plot1200.h"
#include "stage_v2/plots/stage1500/Plot1500.h"
#include "stage_v2/plots/stage1800/Plot1800.h"
#include "stage_v2/plots/stage200/Plot200.h"
#include "stage_v2/plots/stage300/Plot300.h"
#include "stage_v2/plots/stage600/Plot600.h"
#include "stage_v2/plots/stage700/Plot700.h"
#include "stage_v2/plots/stage800/Plot800.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Json = nlohmann::ordered_json;

struct SavedCase {
    const char* name;
    int stage;
    const char* text;      // as the stage saved it
    const char* badKey;    // a key set to a text in the second test
    const char* keptValue; // what that key holds after the read: the record's value from before
    // Reads `saved` into a fresh record of the stage, first filled from `before`, and writes the record.
    std::function<std::string(const Json& before, const Json& saved)> readWrite;
};

template <class T>
std::function<std::string(const Json&, const Json&)> Through(int stage) {
    return [stage](const Json& before, const Json& saved) {
        T record{};
        PlotSaved::Read(before, record, stage);
        PlotSaved::Read(saved, record, stage);
        return PlotSaved::Write(record).dump();
    };
}

class PlotSaved_ : public ::testing::TestWithParam<SavedCase> {};

TEST_P(PlotSaved_, ASavedTextReadsBackAndWritesAgainByteForByte) {
    const SavedCase& c = GetParam();
    engine::LogCapture log;
    EXPECT_EQ(c.readWrite(Json(), Lib::JsonText::Parse(c.text)), c.text);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_P(PlotSaved_, AKeyOfTheWrongTypeIsSkippedNamedAndTheOtherKeysAreRead) {
    const SavedCase& c = GetParam();
    const Json text = Lib::JsonText::Parse(c.text);
    // The record holds another value first: the skipped key keeps it, every other key takes the text's.
    Json before = text;
    before[c.badKey] = Lib::JsonText::Parse(c.keptValue);
    Json bad = text;
    bad[c.badKey] = "forged";
    engine::LogCapture log;
    Json expected = text;
    expected[c.badKey] = Lib::JsonText::Parse(c.keptValue);
    EXPECT_EQ(c.readWrite(before, bad), expected.dump());
    const std::string where = "stage " + std::to_string(c.stage) + " plot custom." + c.badKey;
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, where)) << where;
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

// Texts the stages saved in seeded runs: fractions kept at double width where the stage stores them so
// (700, 1500, 1800), in their shortest text where it does not (800).
INSTANTIATE_TEST_SUITE_P(
    Stages, PlotSaved_,
    ::testing::Values(
        SavedCase{"Stage100", 100, R"({"failcount":1,"bonusFailcount":2,"isRewind":false})", "failcount", "3",
                  Through<Plot100::Saved>(100)},
        SavedCase{"Stage200", 200,
                  R"({"runner":[3,2],"inning":2,"homePoints":[0,1,0,0],"visitPoints":[0,0,0,0],"homeTurn":true,)"
                  R"("outCount":2,"isBonus":false})",
                  "runner", "[1]", Through<Plot200::Saved>(200)},
        SavedCase{"Stage300", 300,
                  R"({"currentGuest":[0,1],"currentRecipe":[0,2],"firstGuest":1,"bonusIngredientLevel":0,)"
                  R"("spincount0":5,"spincount1":5,"selmulticnt":[1,2,1]})",
                  "spincount0", "7", Through<Plot300::Saved>(300)},
        SavedCase{"Stage600", 600, R"({"guestcount":5,"totalMoney":300,"isBigBonus":false,"isComplete":false})",
                  "isComplete", "true", Through<Plot600::Saved>(600)},
        SavedCase{"Stage700", 700,
                  R"({"bonusspincount":36,"board":[[4,4,2,5,7],[4,6,3,7,9],[6,2,6,6,9],[7,1,3,5,5],[8,4,1,2,7]],)"
                  R"("bonuscount":1,"failcount":1,"getbonus":false,"coinresult":[0.20000000298023224,)"
                  R"(0.30000001192092896,0.0,0.0,0.10000000149011612,0.0,0.0,0.0,0.0,0.0,0.0,0.0],)"
                  R"("itemresults":[4,4,0,0,4,1,1,3,3,3,3,3],"finishAction":true,"savedcoin":6,)"
                  R"("hitlines":[1,8,7,2],"hitcells":[13,19,20,9,21,16,17,3,10,18,7,8,22,5,6,23,12,2,0,11,14]})",
                  "coinresult", "[0.5]", Through<Plot700::Saved>(700)},
        SavedCase{"Stage800", 800,
                  R"({"banditcount":5,"sesamecount":0,"alirock":{"x":-2.0024996,"y":0.0,"z":0.0},)"
                  R"("kasimrock":{"x":6.6750026,"y":0.0,"z":0.0},"kasimmoney":0,"alibonus":true,"bigbonus":0,)"
                  R"("aSelPick":2,"kFailCnt":0})",
                  "kasimrock", R"({"x":1.5,"y":0.0,"z":0.0})", Through<Plot800::Saved>(800)},
        SavedCase{"Stage1100", 1100,
                  R"({"collectedPet":[],"currentPet":0,"growthLevel":2,"currentLevelCount":0,"currentWant":-1,)"
                  R"("currentNeeds":[0,0,0,1,1,1,2,2,2,3,3,3,3]})",
                  "currentPet", "1", Through<Plot1100::Saved>(1100)},
        SavedCase{"Stage1200", 1200,
                  R"({"totalWinCoins":0,"currentRoguePos":1,"currentArrowPos":4,"iscurrentleft":0,)"
                  R"("currentLeftSteps":[3],"currentRightSteps":[0,1,2],"safeCnt":0})",
                  "safeCnt", "2", Through<Plot1200::Saved>(1200)},
        SavedCase{"Stage1500", 1500,
                  R"({"growthLevel":2,"currentCoin":32,"bonusCoin":0,"isFinish":false,"food":[{"id":7,"pos":)"
                  R"({"x":1.362239956855774,"y":-0.039998237043619156,"z":0.0}},{"id":8,"pos":{"x":1.362239956855774,)"
                  R"("y":0.7666678428649902,"z":0.0}}]})",
                  "food", "[]", Through<Plot1500::Saved>(1500)},
        SavedCase{"Stage1800", 1800,
                  R"({"nobles":[{"index":2,"coin":5,"time":77.5,"pos":{"x":2.180000066757202,)"
                  R"("y":0.3485585153102875,"z":0.0},"order":0},{"index":3,"coin":20,"time":43.5,"pos":)"
                  R"({"x":-0.3600025177001953,"y":-0.4858637750148773,"z":0.0},"order":2}],"hitBonus":false,)"
                  R"("coin":0,"noblefree":0,"point":[2.0,4.0,6.0,8.0,10.0]})",
                  "noblefree", "2", Through<Plot1800::Saved>(1800)},
        SavedCase{"Stage1800HitMarks", 1800,
                  R"({"hitpos":[{"x":0.10000000149011612,"y":-3.5,"z":0.0},{"x":12.0,"y":0.0,"z":0.0}]})", "hitpos",
                  R"([{"x":1.0,"y":0.0,"z":0.0}])", Through<Plot1800::SavedGame>(1800)}),
    [](const ::testing::TestParamInfo<SavedCase>& i) { return std::string(i.param.name); });

TEST(PlotSaved, NothingSavedReadsNothingAndWarnsNothing) {
    engine::LogCapture log;
    Plot100::Saved record{4, 5, true};
    EXPECT_EQ(PlotSaved::Read(Json(), record, 100), 0);
    EXPECT_EQ(record.failcount, 4);
    EXPECT_EQ(record.bonusFailcount, 5);
    EXPECT_TRUE(record.isRewind);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST(PlotSaved, AMissingKeyKeepsItsField) {
    Plot600::Saved record{3, 70, true, true};
    EXPECT_EQ(PlotSaved::Read(Lib::JsonText::Parse(R"({"totalMoney":10})"), record, 600), 0);
    EXPECT_EQ(record.guestcount, 3);
    EXPECT_EQ(record.totalMoney, 10);
    EXPECT_TRUE(record.isBigBonus);
    EXPECT_TRUE(record.isComplete);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
