#include "stage_kernel/StageState.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/StageStateLevel.h"

namespace Tarvo::StageKernel {
namespace {

using Level = StageStateLevel<FreeSpinState>;

// Saved texts of the common form: every key in its place, as a stage without its own keys keeps them.
const std::vector<std::string> kSavedTexts = {
    // A fresh record.
    R"({"tm":"","uid":0,"nstep":0,"tbm":0,"gtlv":0,"hcnt":0,"scnt":0,"spcnt":null,"ls":null,"lc":null,"lr":null,)"
    R"("bonusPay":0,"ga":0,"fc":0,"zcw":0,"zcu":0,"ps":"","pre":0,"cur":0,"fs":null,"bs":null,"gaugestr":""})",
    // Free spins with locked cells and reels, the zero-cancel counters at their widths.
    R"({"tm":"2026-12-27T10:30:00.000Z","uid":7,"nstep":-1,"tbm":0,"gtlv":2,"hcnt":4,"scnt":9,"spcnt":[1,2,3,4],)"
    R"("ls":[[-1,3,-1],[0,-1,11]],"lc":null,"lr":[true,false,false],"bonusPay":120,"ga":3,"fc":1,)"
    R"("zcw":1099511627776,"zcu":18446744073709551615,"ps":"{\"lv\":2}","pre":1,"cur":257,)"
    R"("fs":{"cnt":3,"max":10,"co":500},"bs":null,"gaugestr":""})",
    // A bonus game under way, with its picks and a gauge text.
    R"({"tm":"2026-01-02T03:04:05.006Z","uid":12,"nstep":0,"tbm":5,"gtlv":0,"hcnt":0,"scnt":0,"spcnt":null,)"
    R"("ls":null,"lc":[[0,2],[1]],"lr":null,"bonusPay":40,"ga":0,"fc":0,"zcw":0,"zcu":0,"ps":"","pre":257,"cur":2049,)"
    R"("fs":null,"bs":{"id":3,"lv":2,"pay":40,"max":5,"end":false,"sel":[[1,2],[3]],"lp":[[4,0],null],"cp":[1],)"
    R"("co":60,"oco":0,"mu":1.5,"bb":true,"lco":[10,20]},"gaugestr":"g:3"})",
};

TEST(KernelStageState, SavedTextsReadBackByteForByte) {
    for (const std::string& text : kSavedTexts) {
        SCOPED_TRACE(text);
        const auto level = ParseStageState<Level>(text);
        ASSERT_TRUE(level.ok()) << level.error();
        EXPECT_EQ(StageStateText(*level), text);
    }
}

TEST(KernelStageState, ReadsEveryPartIntoItsField) {
    const auto level = ParseStageState<Level>(kSavedTexts[1]);
    ASSERT_TRUE(level.ok()) << level.error();
    EXPECT_EQ(level->uid, 7);
    EXPECT_EQ(level->nstep, -1);
    EXPECT_EQ(level->cur, Lib::EnumStageSceneState::Es_FS | Lib::EnumStageSceneState::Es_Play);
    EXPECT_EQ(level->zcu, 18446744073709551615ull);
    EXPECT_EQ(level->lr, (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(level->fs.has_value());
    EXPECT_EQ(*level->fs, (FreeSpinState{3, 10, 500}));
    EXPECT_FALSE(level->bs.has_value());
    EXPECT_EQ(level->ps, R"({"lv":2})");

    const auto bonus = ParseStageState<Level>(kSavedTexts[2]);
    ASSERT_TRUE(bonus.ok()) << bonus.error();
    ASSERT_TRUE(bonus->bs.has_value());
    EXPECT_EQ(bonus->bs->sel, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_FALSE(bonus->bs->lp[1].has_value());
    EXPECT_FLOAT_EQ(bonus->bs->mu, 1.5f);
}

TEST(KernelStageState, AnUnreadableTextSaysWhyAndGivesNoRecord) {
    struct Case {
        const char* text;
        std::vector<std::string> said; // each must be in the reason
    };
    for (const Case& c : {Case{R"({"uid":7,)", {"not JSON"}}, Case{"[1,2]", {"object"}},
                          Case{R"({"lr":[true,1]})", {"lr", "bool"}}, Case{R"({"fs":{"cnt":"three"}})", {"fs.cnt"}},
                          Case{R"({"zcw":-1})", {"zcw"}}, Case{R"({"bs":{"sel":[1]}})", {"bs", "sel"}}}) {
        SCOPED_TRACE(c.text);
        const auto level = ParseStageState<Level>(c.text);
        ASSERT_FALSE(level.ok());
        for (const std::string& s : c.said) EXPECT_NE(level.error().find(s), std::string::npos) << level.error();
    }
}

TEST(KernelStageState, TheSaveTimeIsUtcToTheMillisecond) {
    EXPECT_EQ(StageStateTime(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(StageStateTime(1798362605006), "2026-12-27T09:10:05.006Z");
}

// Written over what a save held before, longer or shorter, the stamp and the text are whole.
TEST(KernelStageState, WrittenOverAnOlderSaveTheStampAndTextAreTheirOwn) {
    for (const char* before : {"", "2026-12-27T09:10:05.006Z and more left behind", "10000-01-01T00:00:00.000Z"}) {
        SCOPED_TRACE(before);
        for (const std::int64_t ms : std::initializer_list<std::int64_t>{1798362605006, 253402300800000}) {
            std::string stamp = before;
            StageStateTime(ms, stamp);
            EXPECT_EQ(stamp, StageStateTime(ms));
        }
    }
    Level level;
    level.uid = 7;
    level.lr = std::vector<bool>{true, false};
    const std::string text = StageStateText(level);
    for (std::optional<std::string> stored :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(text + text)}) {
        StoreStageStateText(level, stored);
        EXPECT_EQ(stored, text);
    }
}

TEST(KernelStageState, AGuardedStepGivesTheErrorOfWhatItRaised) {
    EXPECT_EQ(Guarded([]() -> std::optional<std::string> { return std::nullopt; }), std::nullopt);
    EXPECT_EQ(Guarded([]() -> std::optional<std::string> { return std::string("no lock symbol"); }), "no lock symbol");
    EXPECT_EQ(Guarded([]() -> std::optional<std::string> { throw std::runtime_error("bonus: no level 4"); }),
              "bonus: no level 4");
    EXPECT_EQ(Guarded([]() -> std::optional<std::string> { throw 42; }), "unknown error");
}

// A save asked for while one runs is dropped, and the flag is down again after it, even when it threw.
TEST(KernelStageState, ASaveAskedForDuringASaveIsDropped) {
    bool saving = false;
    int saves = 0;
    SaveOnce(saving, [&] {
        ++saves;
        EXPECT_TRUE(saving);
        SaveOnce(saving, [&] { ++saves; });
    });
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(saving);
    EXPECT_THROW(SaveOnce(saving, [] { throw std::runtime_error("disk full"); }), std::runtime_error);
    EXPECT_FALSE(saving);
    SaveOnce(saving, [&] { ++saves; });
    EXPECT_EQ(saves, 2);
    saving = true; // one under way elsewhere
    SaveOnce(saving, [&] { ++saves; });
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(saving);
}

} // namespace
} // namespace Tarvo::StageKernel
