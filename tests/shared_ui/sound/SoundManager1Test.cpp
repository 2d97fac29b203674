/*
 * Raises EventBag events at a SoundManager1 and checks what its audio sources do in answer. The
 * fixture builds a root object with the manager and child sources whose clips have known lengths,
 * activates it and empties the audio log. A test then raises events, lets engine time pass with
 * e.RunFor where needed, and reads the sources, currentPlay, currentBGM and the held flags. Checks
 * made before time runs cover what an event does at once; fades and the removal of finished
 * jingles show afterwards.
 */
#include "shared_ui/SharedUiFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "shared_ui/sound/SoundManager1.h"

namespace Tarvo::Lib {
namespace {

using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;

class SoundManager1Test : public testing::SharedUiFixture {
protected:
    SoundManager1Test() {
        root = engine::GameObject::Create("Sound1");
        // The root stays inactive until every field below is filled, so whatever the manager does
        // on activation already finds its sources and clips.
        root->SetActive(false);
        mgr = root->AddComponent<SoundManager1>();
        sceneSource = Source("fromScene", 1);
        mgr->soundSource = sceneSource;
        mgr->nsBgm = Source("nsBgm", 30, true);
        mgr->fsBgm = Source("fsBgm", 30, true);
        mgr->bonusBgm = Source("bonusBgm", 30, true);
        mgr->bigWin = Source("bigWin", 10);
        mgr->megaWin = Source("megaWin", 10);
        mgr->ultraWin = Source("ultraWin", 10);
        mgr->winEnd = Source("winEnd", 3);
        mgr->bonusStart = Source("bonusStart", 2);
        mgr->bonusEnd = Source("bonusEnd", 2);
        mgr->reelEffect = Source("reelEffect", 1, true);
        mgr->reelStop = {"reelStop", 0.2f};
        mgr->hit = {"hit", 1};
        mgr->coinGet = {"coinGet", 1};
        mgr->fiveofKind = {"fiveofKind", 1};
        mgr->selectButton = {"selectButton", 1};
        mgr->symbolWav = {{"symbol0", 1}, {"symbol1", 1}};
        mgr->bonusWav = {{"bonus0", 1}, {"bonus1", 1}};
        mgr->plotWav = {{"plot0", 1}, {"plot1", 1}, {"plot2", 1}};
        root->SetActive(true);
        // Drops whatever the setup logged, so a test sees the entries of its own events alone.
        audioLog().Clear();
    }
    // Makes a source on its own child of the root. playOnAwake is off so that activating the root
    // starts no sound by itself.
    AudioSource* Source(const std::string& name, float length, bool loop = false) {
        auto* s = engine::GameObject::Create(name, root)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->SetClip({name, length});
        return s;
    }
    static void Raise(EnumEvent e) { EventBag::Invoke(e); }
    [[nodiscard]] int InCurrent(const engine::Ref<AudioSource>& r) const {
        return static_cast<int>(std::count(mgr->currentPlay.begin(), mgr->currentPlay.end(), r));
    }
    engine::GameObject* root = nullptr;
    SoundManager1* mgr = nullptr;
    AudioSource* sceneSource = nullptr;
};

TEST_F(SoundManager1Test, AlwaysMakesItsOwnEffectSource) {
    ASSERT_TRUE(mgr->soundSource);
    EXPECT_NE(mgr->soundSource.get(), sceneSource);
    // The fixture's sources sit on child objects, so finding this one on the root itself shows
    // that the manager added it.
    EXPECT_EQ(mgr->soundSource->gameObject(), root);
}

// Each event of the table that plays a one-shot, with its clip.
TEST_F(SoundManager1Test, OneShotEventsPlayTheirClipOverWhatPlays) {
    struct Row {
        EnumEvent event;
        const char* clip;
    };
    // Indices other than 0 show that the store is read: a fixed first clip would give symbol0
    // where symbol1 is expected.
    gd().symbolWav = 1;
    gd().bonusWav = 1;
    gd().plotWav = 2;
    for (const Row& r : {Row{EnumEvent::EvSn_ReelStop, "reelStop"}, Row{EnumEvent::EvSn_Hit, "hit"},
                         Row{EnumEvent::EvSn_CoinGet, "coinGet"}, Row{EnumEvent::EvSn_5ofKind, "fiveofKind"},
                         Row{EnumEvent::EvSn_SymbolWav, "symbol1"}, Row{EnumEvent::EvSn_BonusWav, "bonus1"},
                         Row{EnumEvent::EvSn_SelectButton, "selectButton"}, Row{EnumEvent::EvSn_PlotWav, "plot2"}}) {
        audioLog().Clear();
        Raise(r.event);
        ASSERT_EQ(audioLog().entries().size(), 1u) << r.clip;
        EXPECT_EQ(audioLog().entries()[0].event, AudioEvent::OneShot);
        EXPECT_EQ(audioLog().entries()[0].clip, r.clip);
        EXPECT_EQ(audioLog().entries()[0].source, "Sound1");
    }
}

TEST_F(SoundManager1Test, AFailedPickFadesTheMainMusicAndTheMainMusicEventBringsItBack) {
    Raise(EnumEvent::EvSn_NSBGM);
    e.RunFor(2);
    Raise(EnumEvent::EvSn_StopBGM);
    EXPECT_TRUE(mgr->fadeoutHeld);
    e.RunFor(0.5);
    // Half of the one-second fade has run, so about 1 - 0.5 = 0.5 is left; the tolerance allows
    // for frame steps.
    EXPECT_NEAR(mgr->nsBgm->volume(), 0.5f, 0.03f);
    const float at = mgr->nsBgm->time();
    Raise(EnumEvent::EvSn_NSBGM);
    EXPECT_FALSE(mgr->fadeoutHeld);
    EXPECT_FLOAT_EQ(mgr->nsBgm->volume(), 1);
    EXPECT_FLOAT_EQ(mgr->nsBgm->time(), at) << "it plays on where it was";
    // Two seconds is longer than the fade, so a fade that had survived the event would have
    // stopped the music by now.
    e.RunFor(2);
    EXPECT_TRUE(mgr->nsBgm->isPlaying());
    // Left alone the fade takes one second and takes the music out of the list.
    Raise(EnumEvent::EvSn_StopBGM);
    // 0.9 s lies just before the end of the fade, and 0.9 + 0.2 = 1.1 s just after it.
    e.RunFor(0.9);
    EXPECT_TRUE(mgr->nsBgm->isPlaying());
    e.RunFor(0.2);
    EXPECT_FALSE(mgr->nsBgm->isPlaying());
    EXPECT_EQ(InCurrent(mgr->nsBgm), 0);
    EXPECT_EQ(mgr->currentBGM, mgr->nsBgm) << "the stop keeps the current music's name";
}

TEST_F(SoundManager1Test, TwoStopsFadeTheSameSourceTwice) {
    Raise(EnumEvent::EvSn_BonusBGM);
    Raise(EnumEvent::EvSn_StopBGM);
    EXPECT_FALSE(mgr->fadeoutHeld) << "only the main music's fade is held";
    Raise(EnumEvent::EvSn_StopBGM);
    // Both fades lower the same volume, so it falls twice as fast: 1 - 2 * 0.25 = 0.5. At 0.6 s
    // the music has stopped, where a single fade would still have 0.4 s to go.
    e.RunFor(0.25);
    EXPECT_NEAR(mgr->bonusBgm->volume(), 0.5f, 0.04f);
    e.RunFor(0.35);
    EXPECT_FALSE(mgr->bonusBgm->isPlaying());
}

TEST_F(SoundManager1Test, FreeSpinMusicFadesTheMainMusicWithoutHoldingTheFade) {
    Raise(EnumEvent::EvSn_NSBGM);
    Raise(EnumEvent::EvSn_FSBGM);
    EXPECT_FALSE(mgr->fadeoutHeld);
    EXPECT_TRUE(mgr->fsBgm->isPlaying());
    EXPECT_EQ(mgr->currentBGM, mgr->fsBgm);
    e.RunFor(1.1);
    EXPECT_FALSE(mgr->nsBgm->isPlaying());
}

TEST_F(SoundManager1Test, WinMusicEscalatesAndTheWinEndStopsAllThree) {
    Raise(EnumEvent::EvSn_NSBGM);
    Raise(EnumEvent::EvSn_BigWin);
    EXPECT_FALSE(mgr->nsBgm->isPlaying());
    EXPECT_FALSE(mgr->currentBGM);
    EXPECT_TRUE(mgr->bigWin->isPlaying());
    // No time runs between these events, so each smaller win has to stop inside the event that
    // starts the bigger one.
    Raise(EnumEvent::EvSn_MegaWin);
    EXPECT_FALSE(mgr->bigWin->isPlaying());
    EXPECT_EQ(InCurrent(mgr->bigWin), 0);
    EXPECT_TRUE(mgr->megaWin->isPlaying());
    Raise(EnumEvent::EvSn_UltraWin);
    EXPECT_FALSE(mgr->megaWin->isPlaying());
    EXPECT_TRUE(mgr->ultraWin->isPlaying());
    Raise(EnumEvent::EvSn_WinEnd);
    EXPECT_FALSE(mgr->ultraWin->isPlaying());
    EXPECT_TRUE(mgr->winEnd->isPlaying());
    EXPECT_TRUE(mgr->winEndHeld);
    e.RunFor(3.1);
    EXPECT_EQ(InCurrent(mgr->winEnd), 0) << "the check takes the jingle out after its length";
    // The next big win plays again.
    Raise(EnumEvent::EvSn_BigWin);
    EXPECT_TRUE(mgr->bigWin->isPlaying());
}

TEST_F(SoundManager1Test, WinCloseStopsTheJingleAndItsCheck) {
    Raise(EnumEvent::EvSn_WinEnd);
    e.RunFor(1);
    Raise(EnumEvent::EvSn_WinClose);
    EXPECT_FALSE(mgr->winEnd->isPlaying());
    EXPECT_FALSE(mgr->winEndHeld);
    Raise(EnumEvent::EvSn_WinEnd);
    EXPECT_TRUE(mgr->winEnd->isPlaying()) << "closed, so the next win end plays";
}

TEST_F(SoundManager1Test, BonusStartStopsEverythingAndReelEffectComesAndGoes) {
    Raise(EnumEvent::EvSn_NSBGM);
    Raise(EnumEvent::EvSn_EffectReel);
    EXPECT_EQ(InCurrent(mgr->reelEffect), 1);
    Raise(EnumEvent::EvSn_EffectReelStop);
    EXPECT_FALSE(mgr->reelEffect->isPlaying());
    EXPECT_EQ(InCurrent(mgr->reelEffect), 0);
    Raise(EnumEvent::EvSn_BonusStart);
    EXPECT_FALSE(mgr->nsBgm->isPlaying());
    EXPECT_EQ(mgr->currentBGM, mgr->bonusStart);
    // One entry means the music was taken out and the jingle put in; the jingle's length of 2 s
    // then empties the list by 2.1 s.
    ASSERT_EQ(mgr->currentPlay.size(), 1u);
    e.RunFor(2.1);
    EXPECT_TRUE(mgr->currentPlay.empty());
    Raise(EnumEvent::EvSn_BonusEnd);
    EXPECT_TRUE(mgr->bonusEnd->isPlaying());
    EXPECT_EQ(mgr->currentBGM, mgr->bonusEnd);
}

TEST_F(SoundManager1Test, FollowsTheSoundSwitch) {
    // A value other than 1 shows that switching on restores the stored volume and not full volume.
    gd().volume = 0.6f;
    Raise(EnumEvent::EvSn_SoundOff);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    Raise(EnumEvent::EvSn_SoundOn);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
}

TEST_F(SoundManager1Test, TheCodeEventsOfTheNewerManagerAreNotHeard) {
    // The manager is active here, so a count of 0 means it does not listen to these two events at
    // all.
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvSn_Play), 0);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvSn_Pause), 0);
    mgr->EventUnregister();
    // Both events were answered in the tests above, so 0 now shows that unregistering took the
    // listeners off.
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvSn_StopBGM), 0);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvSn_SoundOn), 0);
}

} // namespace
} // namespace Tarvo::Lib
