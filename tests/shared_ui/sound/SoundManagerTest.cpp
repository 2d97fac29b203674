#include "shared_ui/sound/SoundFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {
namespace {

using engine::AudioEvent;

class SoundManagerTest : public testing::SoundFixture {};

TEST_F(SoundManagerTest, MakesItsEffectSourceWhenTheSceneLeavesItEmpty) {
    Up();
    ASSERT_TRUE(mgr->soundSource);
    EXPECT_EQ(mgr->soundSource->gameObject(), root);
    EXPECT_EQ(mgr->gData.get(), &gd());
}

// Each one-shot code plays its clip over whatever plays on the effect source; the clip indices of
// codes 128, 129 and 131 come from the store.
TEST_F(SoundManagerTest, OneShotCodesPlayTheirClip) {
    struct Row {
        PlayType code;
        const char* clip;
    };
    Up();
    gd().bonusWav = 2;
    gd().plotWav = 1;
    gd().symbolWav = 1;
    for (const Row& r : {Row{PlayType::Sound_Bonus, "bonus2"}, Row{PlayType::Sound_Plot, "plot1"},
                         Row{PlayType::Sound_Select, "selectButton"}, Row{PlayType::Sound_Symbol, "symbol1"},
                         Row{PlayType::Sound_5ofKind, "fiveofKind"}, Row{PlayType::Sound_ReelStop, "reelStop"},
                         Row{PlayType::Sound_Hit, "hit"}, Row{PlayType::Sound_CoinGet, "coinGet"},
                         Row{PlayType::Sound_LevelUp, "levelUp"}, Row{PlayType::Sound_Wheel, "wheel"},
                         Row{PlayType::Sound_ChipGet, "chipGet"}, Row{PlayType::Sound_CoinCount, "coinCounting"}}) {
        audioLog().Clear();
        SoundManager::PlayCode(r.code);
        EXPECT_EQ(OneShots("Sound"), std::vector<std::string>{r.clip}) << PlayTypeName(r.code);
        EXPECT_TRUE(mgr->currentPlay.empty()) << PlayTypeName(r.code);
    }
}

TEST_F(SoundManagerTest, FreeSpinMusicFadesTheMainMusicOverOneSecondAndStartsAtFullVolume) {
    Up();
    SoundManager::PlayCode(PlayType::BGM_Main);
    ASSERT_TRUE(src(mgr->mainBgm).isPlaying());
    e.RunFrames(10);
    SoundManager::PlayCode(PlayType::BGM_FS);
    EXPECT_TRUE(src(mgr->fsBgm).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->fsBgm).volume(), 1);
    EXPECT_EQ(mgr->currentBGM, mgr->fsBgm);
    e.RunFrames(29);
    EXPECT_NEAR(src(mgr->mainBgm).volume(), 0.5f, 0.02f);
    e.RunFrames(27); // 0.95 s in
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying());
    e.RunFrames(6); // 1.05 s in
    EXPECT_FALSE(src(mgr->mainBgm).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
    EXPECT_EQ(InCurrent(mgr->mainBgm), 0);
    EXPECT_EQ(InCurrent(mgr->fsBgm), 1);
}

} // namespace
} // namespace Tarvo::Lib
