// The sound manager over time: the idle fade, the main music's return, pause and resume around popups,
// click groups, the big-win skip and the sound switch.

#include "shared_ui/sound/SoundFixture.h"

#include "core/store/IPopup.h"
#include "engine/audio/AudioListener.h"
#include "engine/presentation/SceneDump.h"
#include "shared_ui/sound/SoundButton.h"

namespace Tarvo::Lib {
namespace {

using engine::AudioEvent;

// Up() runs in the constructor, and googletest builds a new fixture object for each test, so every
// test here starts with the manager already up.
class SoundFlowTest : public testing::SoundFixture {
protected:
    SoundFlowTest() { Up(); }
};

TEST_F(SoundFlowTest, IdleFadeTakesTwoSecondsWaitsTenAndStops) {
    // Timeline counted from EvSn_WaitMainBGM: the volume falls from 1 to 0 over the first 2 s, the
    // source plays on silently until 12 s and then stops. The checks fall at 1, 2.05, 11.85 and
    // 12.15 s, so they lie close around the end of each step.
    SoundManager::PlayCode(PlayType::BGM_Main);
    e.RunFor(3);
    EventBag::Invoke(EnumEvent::EvSn_WaitMainBGM);
    e.RunFor(1);
    EXPECT_NEAR(src(mgr->mainBgm).volume(), 0.5f, 0.03f);
    e.RunFor(1.05);
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 0);
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying());
    e.RunFor(9.8);
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying()) << "silent but still playing through the wait";
    e.RunFor(0.3);
    EXPECT_FALSE(src(mgr->mainBgm).isPlaying());
    // The volume goes back to 1 with the stop; left at 0, the next play would be silent.
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
    EXPECT_EQ(InCurrent(mgr->mainBgm), 0);
    EXPECT_FALSE(mgr->fadeoutCor);
    // After the stop, the next main music starts from its beginning.
    audioLog().Clear();
    SoundManager::PlayCode(PlayType::BGM_Main);
    EXPECT_EQ(audioLog().Count(AudioEvent::Play, "mainBgm"), 1);
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).time(), 0);
}

// Code 1 in either step of the idle fade: the music plays on at full volume from where it was.
TEST_F(SoundFlowTest, MainMusicDuringTheIdleFadeComesBackWhereItWas) {
    // 1 s falls in the two-second fade, at about half volume; 6 s falls 4 s into the silent wait.
    for (double into : {1.0, 6.0}) {
        // Stops what the last pass left playing, so that this pass starts the music afresh.
        SoundManager::StopCode(PlayType::None);
        SoundManager::PlayCode(PlayType::BGM_Main);
        e.RunFor(2);
        EventBag::Invoke(EnumEvent::EvSn_WaitMainBGM);
        e.RunFor(into);
        const float before = src(mgr->mainBgm).time();
        audioLog().Clear();
        SoundManager::PlayCode(PlayType::BGM_Main);
        EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1) << into;
        EXPECT_EQ(audioLog().Count(AudioEvent::Play, "mainBgm"), 0) << into;
        EXPECT_FLOAT_EQ(src(mgr->mainBgm).time(), before) << into;
        EXPECT_FALSE(mgr->fadeoutCor) << into;
        // Twelve seconds reach past the idle stop in both cases: 1 + 12 = 13 s and 6 + 12 = 18 s
        // after the fade began.
        e.RunFor(12);
        EXPECT_TRUE(src(mgr->mainBgm).isPlaying()) << into << ": the fade is gone for good";
        EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1) << into;
    }
}

TEST_F(SoundFlowTest, MainMusicDuringTheFreeSpinFadeStopsTheFreeSpinMusicAtOnce) {
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::BGM_FS);
    // Halfway through the one-second fade the main music still plays, so it can be turned up again
    // and need not start over.
    e.RunFor(0.5);
    ASSERT_TRUE(src(mgr->mainBgm).isPlaying());
    SoundManager::PlayCode(PlayType::BGM_Main);
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
    EXPECT_FALSE(src(mgr->fsBgm).isPlaying());
    EXPECT_EQ(InCurrent(mgr->fsBgm), 0);
    EXPECT_EQ(mgr->currentBGM, mgr->mainBgm);
    e.RunFor(2);
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
}

// A fade of the bonus music stays held after it ends, so the main music still cuts the free-spin music.
TEST_F(SoundFlowTest, AFinishedBonusFadeStillLetsTheMainMusicCutTheFreeSpinMusic) {
    SoundManager::PlayCode(PlayType::BGM_Bonus);
    SoundManager::PlayCode(PlayType::BGM_FS);
    e.RunFor(1.5);
    EXPECT_FALSE(src(mgr->bonusBgm).isPlaying());
    // The handle stays set although the fade is over, and that is enough for the next BGM_Main to
    // cut the free-spin music. The idle fade, in contrast, leaves it clear when it stops.
    EXPECT_TRUE(mgr->fadeoutCor);
    SoundManager::PlayCode(PlayType::BGM_Main);
    EXPECT_FALSE(src(mgr->fsBgm).isPlaying());
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying());
}

TEST_F(SoundFlowTest, NoMainMusicSetMeansCodeOneDoesNothing) {
    mgr->mainBgm = nullptr;
    SoundManager::PlayCode(PlayType::BGM_FS);
    SoundManager::PlayCode(PlayType::BGM_Main);
    EXPECT_TRUE(src(mgr->fsBgm).isPlaying());
    EXPECT_EQ(mgr->currentBGM, mgr->fsBgm);
    // The idle fade needs the main music as well, so without it no fade is started.
    EventBag::Invoke(EnumEvent::EvSn_WaitMainBGM);
    EXPECT_FALSE(mgr->fadeoutCor);
}

// A small component that can go on the store's popup stack. Both overrides are empty because the
// tests look at how the sound answers the push and the removal, not at the popup itself.
struct Popup : engine::Component, IPopup {
    void ClosePopup() override {}
    void DisablePopup() override {}
};

// A popup in a stage pauses the current play only: clicks and the win end jingle sound on; closing the
// last popup resumes one frame later at full volume.
TEST_F(SoundFlowTest, APopupInAStagePausesTheCurrentPlayOnly) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::Sound_Wheel);
    // Started directly and not through PlayCode, so it is not in currentPlay and the pause passes
    // over it.
    src(mgr->winEnd).Play();
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<Popup>();
    gd().PushPopup(popup);
    // Pausing sets the volume to 0 as well as holding the position, so the resume has to put both
    // right.
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 0);
    EXPECT_TRUE(src(mgr->mainBgm).isPaused());
    EXPECT_TRUE(src(mgr->soundSource).isPaused());
    EXPECT_TRUE(src(mgr->winEnd).isPlaying());
    const float at = src(mgr->mainBgm).time();
    e.RunFor(1);
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).time(), at);
    audioLog().Clear();
    SoundManager::button() = nullptr;
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EXPECT_EQ(OneShots("Sound/buttonSource"), std::vector<std::string>{"click"});

    gd().PopupRemove(true);
    EXPECT_TRUE(src(mgr->mainBgm).isPaused()) << "the resume comes a frame later";
    e.RunFrames(2);
    EXPECT_FALSE(src(mgr->mainBgm).isPaused());
    EXPECT_TRUE(src(mgr->mainBgm).isPlaying());
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
    EXPECT_FALSE(src(mgr->soundSource).isPaused());
}

TEST_F(SoundFlowTest, ResumeBringsTheCurrentMusicBackMidFadeWhileAnotherFadeGoesOn) {
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::BGM_FS); // the main music fades, the free-spin music is current
    e.RunFor(0.2);
    SoundManager::StopCode(PlayType::BGM_FS); // and now the free-spin music fades too
    SoundManager::PlayCode(PlayType::BGM_Bonus);
    e.RunFor(0.2);
    EventBag::Invoke(EnumEvent::EvSn_Pause);
    EventBag::Invoke(EnumEvent::EvSn_Resume);
    EXPECT_FLOAT_EQ(src(mgr->bonusBgm).volume(), 1);
    // This source is partway through its own fade; a resume that reset every source would have put
    // it back at 1 too.
    const float fs = src(mgr->fsBgm).volume();
    EXPECT_LT(fs, 1);
    e.RunFor(0.2);
    EXPECT_LT(src(mgr->fsBgm).volume(), fs) << "the fading source keeps fading";
}

TEST_F(SoundFlowTest, OutsideAStageAPopupLeavesTheSoundAlone) {
    // The push is the same as in the stage test; the scene state is what keeps the pause away.
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    SoundManager::PlayCode(PlayType::BGM_Main);
    gd().PushPopup(engine::GameObject::Create("Popup")->AddComponent<Popup>());
    EXPECT_FALSE(src(mgr->mainBgm).isPaused());
    EXPECT_FLOAT_EQ(src(mgr->mainBgm).volume(), 1);
}

// Each row: the button tapped, the clips its click plays.
TEST_F(SoundFlowTest, AButtonPlaysTheClipsOfEveryGroupThatHoldsIt) {
    struct Row {
        const char* path;
        std::vector<std::string> clips;
    };
    EXPECT_EQ(both->GetComponent<SoundButton>() != nullptr, true);
    // GetComponent tells whether a relay is there, not how many there are, so the components are
    // counted one by one.
    int relays = 0;
    for (auto* c : both->gameObject()->components())
        if (dynamic_cast<SoundButton*>(c)) ++relays;
    EXPECT_EQ(relays, 1) << "one relay however many groups hold the button";
    EXPECT_EQ(plain->GetComponent<SoundButton>(), nullptr);
    for (const Row& r :
         {Row{"Canvas/Both", {"clickA", "clickB"}}, Row{"Canvas/OnlyA", {"clickA"}}, Row{"Canvas/Plain", {}}}) {
        audioLog().Clear();
        e.input().TapObject(r.path);
        // The tap takes effect in the next step, so the log is read after it.
        e.Step();
        EXPECT_EQ(OneShots("Sound/buttonSource"), r.clips) << r.path;
        EXPECT_FALSE(SoundManager::button()) << "cleared after the click";
    }
    // Popups and buttons without a relay raise the click with no button: the default click.
    audioLog().Clear();
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EXPECT_EQ(OneShots("Sound/buttonSource"), std::vector<std::string>{"click"});
}

TEST_F(SoundFlowTest, SkipJumpsTheWinMusicThatPlays) {
    SoundManager::skipTime() = 3.5f;
    EventBag::Invoke(EnumEvent::EvSn_SkipBigwin); // nothing plays: nothing to jump
    EXPECT_FLOAT_EQ(src(mgr->bigWin).time(), 0);
    SoundManager::PlayCode(PlayType::BGM_BigWin);
    e.RunFor(0.5);
    EventBag::Invoke(EnumEvent::EvSn_SkipBigwin);
    EXPECT_FLOAT_EQ(src(mgr->bigWin).time(), 3.5f);
    // Leaves the ultra win as the one win music that plays next. The stop also puts the big win
    // back at 0, which the last check relies on.
    SoundManager::StopCode(PlayType::None);
    SoundManager::PlayCode(PlayType::BGM_UltraWin);
    // Changed after the music has started, which shows that the skip time is read when the event
    // arrives.
    SoundManager::skipTime() = 7.25f;
    EventBag::Invoke(EnumEvent::EvSn_SkipBigwin);
    EXPECT_FLOAT_EQ(src(mgr->ultraWin).time(), 7.25f);
    EXPECT_FLOAT_EQ(src(mgr->bigWin).time(), 0);
}

TEST_F(SoundFlowTest, ClosingTheWinFadesItWhileTheWinEndPlaysOut) {
    SoundManager::PlayCode(PlayType::BGM_MegaWin);
    // The fade-in has reached about 0.3 here. The close must stop it, or it would raise the volume
    // while the fade-out lowers it.
    e.RunFor(0.3);
    SoundManager::PlayCode(PlayType::BGM_WinEnd);
    SoundManager::StopCode(PlayType::BGM_WinEnd);
    EXPECT_FALSE(mgr->fadeinCor) << "the fade-in is stopped";
    const float v = src(mgr->megaWin).volume();
    e.RunFor(0.1);
    EXPECT_LT(src(mgr->megaWin).volume(), v);
    e.RunFor(0.5);
    EXPECT_FALSE(src(mgr->megaWin).isPlaying());
    EXPECT_EQ(InCurrent(mgr->megaWin), 0);
    EXPECT_TRUE(src(mgr->winEnd).isPlaying());
}

TEST_F(SoundFlowTest, TheSwitchSetsTheMasterVolume) {
    gd().volume = 0.8f;
    EventBag::Invoke(EnumEvent::EvSn_SoundOff);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    // EvSn_SoundOff mutes without this flag, but EvSn_Volume goes by it, so the test sets it by
    // hand before raising the volume event.
    gd().soundOn = false;
    EventBag::Invoke(EnumEvent::EvSn_Volume);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0) << "the volume waits while the switch is off";
    gd().soundOn = true;
    EventBag::Invoke(EnumEvent::EvSn_Volume);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    EventBag::Invoke(EnumEvent::EvSn_SoundOff);
    EventBag::Invoke(EnumEvent::EvSn_SoundOn);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    SoundManager::PlayCode(PlayType::Sound_Hit);
    // The effective volume of a one-shot includes the master volume, hence 0.8 and not 1.
    EXPECT_FLOAT_EQ(audioLog().entries().back().effectiveVolume, 0.8f);
}

// The manager's per-frame work is its running fades and waits; idle sources cost nothing.
TEST_F(SoundFlowTest, IdleSourcesAddNoPerFrameWork) {
    const std::size_t before = e.routines().LiveCount();
    for (int i = 0; i < 50; ++i) Source("idle" + std::to_string(i), 1);
    e.RunFrames(3);
    EXPECT_EQ(e.routines().LiveCount(), before);
    EXPECT_EQ(engine::AudioSystem::Of(e).steppedCount(), 0u) << "nor does the engine step them";
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::BGM_FS);
    EXPECT_EQ(e.routines().LiveCount(), before + 1) << "one fade";
    // This is past the one-second fade, whose routine must be gone again.
    e.RunFor(1.2);
    EXPECT_EQ(e.routines().LiveCount(), before);
}

// The scene dump shows what plays and how loud: the fading main music, the new free-spin music, a click.
TEST_F(SoundFlowTest, TheSceneDumpShowsWhatPlaysAtWhatVolume) {
    SoundManager::PlayCode(PlayType::BGM_Main);
    SoundManager::PlayCode(PlayType::BGM_FS);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    // 29 frames are about 0.48 s, which gives both music positions and a fade volume near 1 - 0.48
    // = 0.52. The search text ends at 0.5, so further digits would still match.
    e.RunFrames(29);
    const std::string dump = engine::SceneDump::Text(root);
    EXPECT_NE(dump.find("mainBgm (0,0) sound=mainBgm@0.48 volume=0.5"), std::string::npos) << dump;
    // The line break right after the position shows that a source at full volume gets no volume
    // part.
    EXPECT_NE(dump.find("fsBgm (0,0) sound=fsBgm@0.48\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("oneShots=click"), std::string::npos) << dump;
}

} // namespace
} // namespace Tarvo::Lib
