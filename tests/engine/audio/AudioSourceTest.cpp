/*
 * Plays clips that are just a name and a length, so playback is a position moving with the
 * engine's time, and checks what the sources and the audio log report. Each test makes an Engine
 * before anything else, then acts on a source or the listener, moves time on with RunFor or Step,
 * and looks at the result. AudioSystem::Current() and AudioClipTable::Current() are read while
 * that Engine is alive. Positions are mostly compared with a tolerance.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Needs a live Engine in the calling test. The source is handed back as a plain pointer that the
// tests never delete, and its object's name, "Sound", is what the log gives as the source.
AudioSource* MakeSource(const char* clip, float length, bool loop = false) {
    GameObject* go = GameObject::Create("Sound");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(AudioClip{clip, length});
    s->loop = loop;
    return s;
}

TEST(AudioSource, PlaysForTheClipLengthOrLoops) {
    struct Case {
        bool loop;
        double runFor;
        bool playing;
        float time;
    };
    // The clip lasts 1 second. Looping wraps the position, so 3.5 seconds in it stands at 0.5;
    // without looping, 1.05 seconds is past the end and the position is back at 0.
    const Case cases[] = {
        {false, 0.5, true, 0.5f}, {false, 1.05, false, 0}, {true, 1.25, true, 0.25f}, {true, 3.5, true, 0.5f}};
    for (const Case& c : cases) {
        // A new Engine for each case starts a new log, which the counts of 0 or 1 below depend on.
        Engine e;
        AudioSource* s = MakeSource("bgm_main", 1, c.loop);
        s->Play();
        e.RunFor(c.runFor);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.loop << " " << c.runFor;
        EXPECT_NEAR(s->time(), c.time, 0.02f) << c.loop << " " << c.runFor;
        const AudioLog& log = AudioSystem::Current().audioLog();
        // A loop that wraps round is not an end: after 3.5 passes there is still no End entry.
        EXPECT_EQ(log.Count(AudioEvent::End), c.playing ? 0 : 1);
    }
}

TEST(AudioSource, TheLogRecordsEveryChangeInOrder) {
    Engine e;
    AudioSource* s = MakeSource("coin_get", 2);
    s->SetVolume(0.5f);
    // Both volumes are set before Play because the entry holds the volume at that moment: 0.5 for
    // the source times 0.5 for the listener gives 0.25.
    AudioListener::SetVolume(0.5f);
    s->Play();
    e.RunFor(0.5);
    s->Pause();
    e.RunFor(1);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f); // paused time stands
    s->UnPause();
    s->PlayOneShot(AudioClip{"button", 0.2f}, 0.5f);
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    e.RunFor(0.3);
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    s->Stop();
    const auto& entries = AudioSystem::Current().audioLog().entries();
    // Setting the volumes adds no entry, and neither does the one-shot running out by itself.
    ASSERT_EQ(entries.size(), 5u);
    const AudioEvent expected[] = {AudioEvent::Play, AudioEvent::Pause, AudioEvent::UnPause, AudioEvent::OneShot,
                                   AudioEvent::Stop};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(entries[i].event, expected[i]) << i;
    EXPECT_EQ(entries[0].clip, "coin_get");
    EXPECT_EQ(entries[0].source, "Sound");
    EXPECT_FLOAT_EQ(entries[0].effectiveVolume, 0.25f);
    EXPECT_EQ(entries[3].clip, "button");
    // The one-shot's scale of 0.5 times the source's 0.5. The listener's volume is not in this
    // figure; it counts only in effectiveVolume.
    EXPECT_FLOAT_EQ(entries[3].volume, 0.25f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, PlayOnAwakeAndTheGameTimeScaleDoNotStopSound) {
    Engine e;
    AudioClipTable::Current().Add({"bgm_bonus", 10});
    GameObject* go = GameObject::Create("Bgm");
    // Inactive while it is put together, so that the clip is already set when activation starts it
    // playing.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(*AudioClipTable::Current().Find("bgm_bonus"));
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // A scale of 0 stops game time, yet the sound still moves on by a full second.
    Time::SetTimeScale(0);
    e.RunFor(1);
    EXPECT_NEAR(s->time(), 1, 0.02f);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, ListenerPauseHoldsEverySource) {
    Engine e;
    AudioSource* s = MakeSource("bgm_main", 10);
    s->Play();
    AudioListener::SetPause(true);
    e.RunFor(1);
    EXPECT_FLOAT_EQ(s->time(), 0);
    AudioListener::SetPause(false);
    // Two seconds have run since Play, but only the one after the listener's pause counts.
    e.RunFor(1);
    EXPECT_NEAR(s->time(), 1, 0.02f);
}

TEST(AudioSource, NothingPlaysWithoutAClipOrWhileInactive) {
    Engine e;
    GameObject* go = GameObject::Create("Silent");
    auto* s = go->AddComponent<AudioSource>();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->SetClip({"x", 1});
    go->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // A Play that cannot start leaves no trace in the log either.
    EXPECT_TRUE(AudioSystem::Current().audioLog().entries().empty());
}

TEST(AudioClipTable, MetadataLoadsWholeOrNotAtAll) {
    struct Case {
        const char* text;
        int count; // -1: refused
    };
    const Case cases[] = {
        {R"({"clips": [{"name": "a", "length": 1.5}, {"name": "b", "length": 2}]})", 2},
        {R"({"name": "solo", "length": 0.25})", 1},
        {R"({"clips": [{"name": "ok", "length": 1}, {"name": "bad"}]})", -1},
        {R"({"clips": [{"name": "neg", "length": -1}]})", -1},
        {R"({"clips": {}})", -1},
        {"not json", -1},
    };
    for (const Case& c : cases) {
        Engine e;
        auto loaded = AudioClipTable::Current().LoadJson(c.text, "clips.json");
        if (c.count < 0) {
            EXPECT_FALSE(loaded.ok()) << c.text;
            EXPECT_NE(loaded.error().find("clips.json"), std::string::npos) << loaded.error();
            // In the third case "ok" is valid and comes before the bad clip; it must not stay
            // behind in the table.
            EXPECT_EQ(AudioClipTable::Current().size(), 0u) << c.text;
        } else {
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            EXPECT_EQ(loaded.value(), c.count);
        }
    }
}

// A stop cuts the one-shots too (a wheel's turning sound ends with its stop), and a pause holds them.
TEST(AudioSource, StopCutsOneShotsAndPauseHoldsThem) {
    Engine e;
    // This clip is never played, so the pause and stop below act on a source that has only
    // one-shots.
    AudioSource* s = MakeSource("unused", 2);
    s->PlayOneShot(AudioClip{"wheel", 1.0f});
    s->Pause();
    e.RunFor(2);
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    s->UnPause();
    // The clip lasts 1 second and the 2 paused seconds did not count, so half of it is left.
    e.RunFor(0.5);
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    s->Stop();
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    const AudioLog& log = AudioSystem::Current().audioLog();
    EXPECT_EQ(log.Count(AudioEvent::Stop, "wheel"), 1);
    EXPECT_EQ(log.Count(AudioEvent::Pause), 1);
}

// The frame step walks only the sources that sound: idle ones cost nothing per frame.
TEST(AudioSource, OnlySoundingSourcesAreStepped) {
    Engine e;
    std::vector<AudioSource*> idle;
    for (int i = 0; i < 100; ++i) idle.push_back(MakeSource("idle", 1));
    AudioSource* music = MakeSource("bgm", 0.5f);
    e.Step();
    AudioSystem& sys = AudioSystem::Current();
    EXPECT_EQ(sys.steppedCount(), 0u);
    music->Play();
    idle[3]->PlayOneShot(AudioClip{"click", 0.1f});
    // Play and PlayOneShot put a source on the list at once, without waiting for a step.
    EXPECT_EQ(sys.steppedCount(), 2u);
    e.RunFor(0.2); // the click has ended
    EXPECT_EQ(sys.steppedCount(), 1u);
    music->Pause();
    e.Step();
    EXPECT_EQ(sys.steppedCount(), 0u);
    const float at = music->time();
    music->UnPause();
    e.RunFor(0.1);
    EXPECT_NEAR(music->time(), at + 0.1f, 0.02f) << "back on the list, it runs on";
    // 0.2 seconds before the pause, 0.1 after it and these 0.5 pass the clip's 0.5, so it ends and
    // leaves the list.
    e.RunFor(0.5);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sys.steppedCount(), 0u);
    EXPECT_EQ(AudioSystem::Current().audioLog().Count(AudioEvent::End, "bgm"), 1);
}

} // namespace
} // namespace engine
