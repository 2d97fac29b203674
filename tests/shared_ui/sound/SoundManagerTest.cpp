/*
 * Plays and stops sounds through SoundManager's PlayType codes and checks the outcome on the
 * sources and in the audio log. PlayCode starts a sound, while StopCode and FadeOutCode end it, at
 * once or over time. The tests follow the state these calls share: the currentPlay list,
 * currentBGM, the fade handles, the loop flag and the clip indices in the store. Indices and the
 * loop flag have to be set before the code that uses them. Time moves only when a test runs frames
 * or seconds, so checks before that see the immediate effect.
 */
#include "shared_ui/sound/SoundFixture.h"

#include "core/events/EventBag.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {
namespace {

using engine::AudioEvent;

// Leaves Up() to each test, unlike SoundCodesTest, so a test can still change the scene before the
// manager starts.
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
    // The indices must be in the store before the codes are played. None of them is 0, so a
    // manager that ignored the store and took the first clip would fail.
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
        // One-shots stay out of currentPlay, which lists sources started by codes such as BGM_Main
        // or Sound_EffectReel.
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
    // 56 + 6 = 62 frames, so the one-second end of the fade lies between this check and the last.
    e.RunFrames(6); // 1.05 s in
    EXPECT_FALSE(src(mgr->mainBgm).isPlaying());
    // The volume is put back to full after the stop, so the next play of this source is not
    // silent.
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
    EXPECT_EQ(InCurrent(mgr->mainBgm), 0);
    EXPECT_EQ(InCurrent(mgr->fsBgm), 1);
}

// Brings the manager up first. Stops and Plays count the log entries of one clip, so a test can
// tell a second start from a source that simply plays on.
class SoundCodesTest : public testing::SoundFixture {
protected:
    SoundCodesTest() { Up(); }
    [[nodiscard]] int Stops(const std::string& clip) { return audioLog().Count(AudioEvent::Stop, clip); }
    [[nodiscard]] int Plays(const std::string& clip) { return audioLog().Count(AudioEvent::Play, clip); }
};

TEST_F(SoundCodesTest, BigWinStopsTheFreeSpinMusicAtOnceAndStartsFromTheTop) {
    SoundManager::PlayCode(PlayType::BGM_FS);
    e.RunFrames(30);
    src(mgr->bigWin).SetTime(4); // a leftover position from an earlier play
    SoundManager::PlayCode(PlayType::BGM_BigWin);
    EXPECT_FALSE(src(mgr->fsBgm).isPlaying());
    EXPECT_EQ(InCurrent(mgr->fsBgm), 0);
    EXPECT_TRUE(src(mgr->bigWin).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->bigWin).time(), 0);
    EXPECT_FLOAT_EQ(src(mgr->bigWin).volume(), 1);
    // Win music cuts the current music and does not become the current music itself.
    EXPECT_FALSE(mgr->currentBGM);
    // Played again while it plays: nothing new starts.
    SoundManager::PlayCode(PlayType::BGM_BigWin);
    EXPECT_EQ(Plays("bigWin"), 1);
}

TEST_F(SoundCodesTest, MegaAndUltraWinFadeInFromSilenceOverOneSecond) {
    for (PlayType code : {PlayType::BGM_MegaWin, PlayType::BGM_UltraWin}) {
        const auto& win = code == PlayType::BGM_MegaWin ? mgr->megaWin : mgr->ultraWin;
        SoundManager::PlayCode(PlayType::BGM_Main);
        e.RunFrames(5);
        SoundManager::PlayCode(code);
        EXPECT_FALSE(src(mgr->mainBgm).isPlaying()) << PlayTypeName(code); // cut without a fade
        EXPECT_TRUE(src(win).isPlaying());
        EXPECT_LT(src(win).volume(), 0.05f);
        EXPECT_EQ(InCurrent(win), 2) << "the code and the fade-in each list it";
        e.RunFrames(29);
        EXPECT_NEAR(src(win).volume(), 0.5f, 0.03f) << PlayTypeName(code);
        e.RunFrames(35);
        EXPECT_FLOAT_EQ(src(win).volume(), 1);
        EXPECT_FALSE(mgr->fadeinCor);
        // Silences this win before the next pass; still playing, it would mix with the checks of
        // the next code.
        SoundManager::StopCode(PlayType::None);
    }
}

TEST_F(SoundCodesTest, WinEndPlaysFromItsStartOutsideTheList) {
    // Started early so that it is 1 s in when the code arrives; a position of 0 afterwards then
    // shows a restart.
    src(mgr->winEnd).Play();
    e.RunFor(1);
    SoundManager::PlayCode(PlayType::BGM_WinEnd);
    EXPECT_TRUE(src(mgr->winEnd).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->winEnd).time(), 0);
    EXPECT_EQ(InCurrent(mgr->winEnd), 0);
}

TEST_F(SoundCodesTest, BonusMusicAndReelEffectStartAtFullVolumeInTheList) {
    src(mgr->bonusBgm).SetVolume(0.2f);
    SoundManager::PlayCode(PlayType::BGM_Bonus);
    EXPECT_TRUE(src(mgr->bonusBgm).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->bonusBgm).volume(), 1);
    EXPECT_EQ(mgr->currentBGM, mgr->bonusBgm);
    src(mgr->reelEffect).SetVolume(0.3f);
    SoundManager::PlayCode(PlayType::Sound_EffectReel);
    EXPECT_TRUE(src(mgr->reelEffect).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->reelEffect).volume(), 1);
    EXPECT_EQ(InCurrent(mgr->reelEffect), 1);
    SoundManager::StopCode(PlayType::Sound_EffectReel);
    EXPECT_FALSE(src(mgr->reelEffect).isPlaying());
    EXPECT_EQ(InCurrent(mgr->reelEffect), 0);
    EXPECT_TRUE(src(mgr->bonusBgm).isPlaying());
}

TEST_F(SoundCodesTest, BonusStartStopsEverythingAndLeavesTheListAfterItsLength) {
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::Sound_EffectReel);
    SoundManager::PlayCode(PlayType::BGM_BonusStart);
    EXPECT_FALSE(src(mgr->mainBgm).isPlaying());
    EXPECT_FALSE(src(mgr->reelEffect).isPlaying());
    EXPECT_EQ(mgr->currentPlay.size(), 1u);
    EXPECT_EQ(mgr->currentBGM, mgr->bonusStart);
    EXPECT_TRUE(src(mgr->bonusStart).isPlaying());
    e.RunFor(0.5);
    src(mgr->bonusStart).Stop(); // stopped early: the check still takes it out at its length
    // The entry is still there at 0.5 + 1.4 = 1.9 s and gone at 2.1 s. It leaves by the clock and
    // not by the playing state, which was already off at 0.5 s.
    e.RunFor(1.4);
    EXPECT_EQ(InCurrent(mgr->bonusStart), 1);
    e.RunFor(0.2);
    EXPECT_EQ(InCurrent(mgr->bonusStart), 0);
}

TEST_F(SoundCodesTest, BonusEndIsTheSameJingleWithItsOwnSource) {
    SoundManager::PlayCode(PlayType::BGM_Bonus);
    SoundManager::PlayCode(PlayType::BGM_BonusEnd);
    EXPECT_FALSE(src(mgr->bonusBgm).isPlaying());
    EXPECT_TRUE(src(mgr->bonusEnd).isPlaying());
    // The entry is there at 2.45 s and gone at 2.55 s, which brackets the length of this jingle.
    e.RunFor(2.45);
    EXPECT_EQ(InCurrent(mgr->bonusEnd), 1);
    e.RunFor(0.1);
    EXPECT_EQ(InCurrent(mgr->bonusEnd), 0);
}

TEST_F(SoundCodesTest, StoppingTheBonusStartJingleFadesItOverOneSecond) {
    SoundManager::PlayCode(PlayType::BGM_BonusStart);
    SoundManager::StopCode(PlayType::BGM_BonusStart);
    // The current music is cleared at once, while the sound itself still fades for a second.
    EXPECT_FALSE(mgr->currentBGM);
    EXPECT_TRUE(mgr->fadeoutCor);
    e.RunFrames(30);
    EXPECT_NEAR(src(mgr->bonusStart).volume(), 0.5f, 0.03f);
    e.RunFrames(32);
    EXPECT_FALSE(src(mgr->bonusStart).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->bonusStart).volume(), 1);
}

// A failed pick raises the music stop as an event of its own: the bonus music fades out over one second.
TEST_F(SoundCodesTest, TheMusicStopEventFadesTheCurrentMusic) {
    SoundManager::PlayCode(PlayType::BGM_Bonus);
    ASSERT_EQ(mgr->currentBGM, mgr->bonusBgm);
    EventBag::Invoke(EnumEvent::EvSn_StopBGM);
    EXPECT_FALSE(mgr->currentBGM);
    EXPECT_TRUE(mgr->fadeoutCor);
    e.RunFrames(30);
    EXPECT_NEAR(src(mgr->bonusBgm).volume(), 0.5f, 0.03f);
    e.RunFrames(32);
    EXPECT_FALSE(src(mgr->bonusBgm).isPlaying());
    EXPECT_EQ(InCurrent(mgr->bonusBgm), 0);
}

// The stop table: what each code stops, whether at once or by a fade, and for how long.
TEST_F(SoundCodesTest, StopCodesStopWhatTheirRowSays) {
    struct Row {
        PlayType code;
        bool fadeout;
        const char* source; // what plays before the stop
        float atOnce;       // volume right after the stop (-1: stopped at once)
        float stoppedBy;    // seconds until it has stopped
    };
    // stoppedBy is the length of the fade plus 0.05 s. For 1.05 the loop checks at 0.95 s that the
    // sound still plays and at 1.05 s that it has stopped, so a fade of one second passes while
    // one of 0.9 s or 1.1 s fails.
    const Row rows[] = {
        {PlayType::None, false, "mainBgm", -1, 0},
        {PlayType::None, true, "fsBgm", -1, 0},
        {PlayType::BGM_Main, false, "mainBgm", 1, 1.05f},
        {PlayType::BGM_FS, true, "fsBgm", 1, 1.05f},
        {PlayType::BGM_Bonus, false, "bonusBgm", 1, 1.05f},
        {PlayType::BGM_BigWin, false, "bigWin", 1, 1.05f},
        {PlayType::BGM_WinEnd, true, "bigWin", 1, 1.05f},
        {PlayType::Sound_Plot, false, "plot", -1, 0},
        {PlayType::Sound_Plot, true, "plot", 1, 0.55f},
        {PlayType::Sound_CoinCount, false, "plot", 1, 2.05f},
        {PlayType::Sound_EffectReel, false, "reelEffect", -1, 0},
    };
    for (const Row& r : rows) {
        // Clears the previous row; without it a source from that row could still be playing or
        // fading.
        SoundManager::StopCode(PlayType::None);
        e.RunFrames(1);
        engine::AudioSource* s = nullptr;
        const std::string what = r.source;
        if (what == "plot") {
            // The loop flag makes the clip play on the effect source itself and go on past its two
            // seconds. It is cleared after each clip, so each plot row sets it again. The
            // Sound_CoinCount row uses this sound too, since its stop acts on the same source.
            SoundManager::loop() = true;
            gd().plotWav = 1;
            SoundManager::PlayCode(PlayType::Sound_Plot);
            s = mgr->soundSource.get();
        } else if (what == "mainBgm") {
            SoundManager::PlayCode(PlayType::BGM_Main);
            s = mgr->mainBgm.get();
        } else if (what == "fsBgm") {
            SoundManager::PlayCode(PlayType::BGM_FS);
            s = mgr->fsBgm.get();
        } else if (what == "bonusBgm") {
            SoundManager::PlayCode(PlayType::BGM_Bonus);
            s = mgr->bonusBgm.get();
        } else if (what == "bigWin") {
            SoundManager::PlayCode(PlayType::BGM_BigWin);
            s = mgr->bigWin.get();
        } else {
            SoundManager::PlayCode(PlayType::Sound_EffectReel);
            s = mgr->reelEffect.get();
        }
        ASSERT_TRUE(s && s->isPlaying()) << what;
        // Opened after the sound was started, so the warning found below comes from the stop.
        engine::LogCapture warnings;
        if (r.fadeout) SoundManager::FadeOutCode(r.code);
        else SoundManager::StopCode(r.code);
        EXPECT_TRUE(warnings.Contains(engine::LogType::Warning, PlayTypeName(r.code))) << PlayTypeName(r.code);
        const std::string label = PlayTypeName(r.code) + (r.fadeout ? " fade" : " stop");
        if (r.atOnce < 0) {
            EXPECT_FALSE(s->isPlaying()) << label;
            continue;
        }
        EXPECT_TRUE(s->isPlaying()) << label;
        EXPECT_NEAR(s->volume(), r.atOnce, 0.05f) << label;
        e.RunFor(r.stoppedBy - 0.1f);
        EXPECT_TRUE(s->isPlaying()) << label << " stopped too soon";
        e.RunFor(0.1f);
        EXPECT_FALSE(s->isPlaying()) << label;
        // Later sounds share these sources, so a volume left at the end of a fade would make them
        // silent.
        EXPECT_FLOAT_EQ(s->volume(), 1) << label;
    }
}

TEST_F(SoundCodesTest, CodesWithoutARowDoNothing) {
    SoundManager::PlayCode(PlayType::BGM_Main);
    audioLog().Clear();
    // None of these values has a row, and each is tried with all three calls.
    for (int code : {6, 11, 127, 142, -1}) {
        SoundManager::PlayCode(static_cast<PlayType>(code));
        SoundManager::StopCode(static_cast<PlayType>(code));
        SoundManager::FadeOutCode(static_cast<PlayType>(code));
    }
    // Longer than a one-second fade, so a fade started by one of these codes would show in the log
    // or the volume.
    e.RunFor(1.5);
    EXPECT_TRUE(audioLog().entries().empty());
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
}

TEST_F(SoundCodesTest, AClipIndexOutsideTheArrayPlaysNothingAndWarns) {
    engine::LogCapture warnings;
    // Index 2 plays bonus2 in another test, so 3 is the first index past the end; the -1 below
    // tries the other side.
    gd().bonusWav = 3;
    SoundManager::PlayCode(PlayType::Sound_Bonus);
    gd().symbolWav = -1;
    SoundManager::PlayCode(PlayType::Sound_Symbol);
    EXPECT_TRUE(audioLog().entries().empty());
    EXPECT_EQ(warnings.Count(engine::LogType::Warning), 2);
}

TEST_F(SoundCodesTest, WheelStopCutsTheTurningSound) {
    SoundManager::PlayCode(PlayType::Sound_Wheel);
    e.RunFor(1);
    // The turning sound has to be stopped before wheelStop starts on the same source; in the other
    // order the stop would cut the new sound too.
    SoundManager::PlayCode(PlayType::Sound_WheelStop);
    EXPECT_EQ(Stops("wheel"), 1);
    EXPECT_EQ(OneShots("Sound"), (std::vector<std::string>{"wheel", "wheelStop"}));
    EXPECT_EQ(mgr->soundSource->oneShotsPlaying(), 1);
}

TEST_F(SoundCodesTest, ALoopedPlotSoundLastsUntilItsOwnStop) {
    SoundManager::loop() = true;
    gd().plotWav = 1;
    SoundManager::PlayCode(PlayType::Sound_Plot);
    EXPECT_FALSE(SoundManager::loop()) << "cleared after each clip";
    // A looped plot sound becomes the source's own clip and not a one-shot, which is why the later
    // coin sound can play over it.
    engine::AudioSource& fx = src(mgr->soundSource);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(fx.loop);
    EXPECT_EQ(fx.clip().name, "plot1");
    e.RunFor(5); // past the clip's two seconds
    SoundManager::PlayCode(PlayType::Sound_CoinGet);
    e.RunFor(5); // a one-shot meanwhile neither replaces nor ends it
    EXPECT_TRUE(fx.loop);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.clip().name, "plot1");
    SoundManager::StopCode(PlayType::Sound_Plot);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(SoundCodesTest, StopAllEmptiesTheList) {
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::BGM_Bonus);
    SoundManager::PlayCode(PlayType::Sound_EffectReel);
    // The main music keeps its place in the list right after the bonus music starts, so the three
    // codes give three entries.
    ASSERT_EQ(mgr->currentPlay.size(), 3u);
    mgr->StopAll();
    EXPECT_TRUE(mgr->currentPlay.empty());
    for (const auto* s : {mgr->mainBgm.get(), mgr->bonusBgm.get(), mgr->reelEffect.get()}) EXPECT_FALSE(s->isPlaying());
}

} // namespace
} // namespace Tarvo::Lib
