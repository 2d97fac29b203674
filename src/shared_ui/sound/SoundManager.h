#pragma once
// The scene's one sound manager: every sound of the game is chosen by a type code (PlayType). A part
// writes the code into SoundManager::type() (and for codes 128, 129 and 131 a clip index into
// GlobalData::bonusWav, plotWav or symbolWav; loop() for a looped clip; skipTime() before
// EvSn_SkipBigwin) and raises EvSn_Play or EvSn_Stop; the manager acts before the raise returns, so the
// fields may be overwritten right after. PlayCode, StopCode and FadeOutCode do both steps in one call.
//
// The manager also plays button clicks (by click group, else the default click), follows the sound
// switch and volume (the listener's master volume), mutes the current play while a popup covers a stage,
// fades the main music out after an idle spin and jumps the win music when the big-win screen is
// skipped. It does nothing per frame of its own: only fades and waits run, as routines on its object.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/containers/SoundDictionary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Button.h"
#include "shared_ui/sound/PlayType.h"

namespace Tarvo::Lib {

class GlobalData;

class SoundManager : public engine::Component {
public:
    SoundManager() = default;

    // --- Class-wide hand-over fields (kept on the current engine; a new engine starts afresh) ---
    // The code of the next EvSn_Play or EvSn_Stop; keeps its last value.
    [[nodiscard]] static PlayType& type();
    // The button of the next EvSn_Button; none plays the default click. Cleared after each click.
    [[nodiscard]] static engine::Ref<engine::Button>& button();
    // The next PlayClip loops; cleared after each PlayClip.
    [[nodiscard]] static bool& loop();
    // Where EvSn_SkipBigwin puts the win music, seconds.
    [[nodiscard]] static float& skipTime();

    // Write the code and raise EvSn_Play, EvSn_Stop or EvSn_FadeOut.
    static void PlayCode(PlayType code);
    static void StopCode(PlayType code);
    static void FadeOutCode(PlayType code);

    // --- Scene fields, in declaration order ---
    engine::Ref<GlobalData> gData;
    float fadeOutRate = 1; // volume per second of a fade given rate 0
    engine::Ref<engine::AudioSource> mainBgm, fsBgm, bonusBgm, bigWin, megaWin, ultraWin, winEnd, bonusStart, bonusEnd,
        reelEffect;
    // The effect source of one-shot and looped clips; made on this object when the scene leaves it empty.
    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> buttonSource; // clicks: never paused
    engine::AudioClip reelStop, hit, coinGet, coinCounting, chipGet, fiveofKind, levelUp, wheel, wheelStop;
    std::vector<engine::AudioClip> symbolWav, bonusWav;
    engine::AudioClip selectButton;
    std::vector<engine::AudioClip> plotWav;
    engine::AudioClip buttonClip; // the default click
    SoundDictionary buttonGroup;  // which buttons play which click clip

    // Built from buttonGroup as the manager comes up: each button's clips, in group order.
    std::vector<std::pair<engine::Ref<engine::Button>, std::vector<engine::AudioClip>>> buttonSound;
    // The sources counted as playing; a source may stand in it twice, each removal takes one entry.
    std::vector<engine::Ref<engine::AudioSource>> currentPlay;
    engine::Ref<engine::AudioSource> currentBGM; // what stop, pause and resume act on
    // The held fade-out and fade-in. A fade of a source other than the main music stays held after it
    // ends, until the main music's next start lets it go.
    struct HeldRoutine {
        engine::RoutineHandle handle;
        bool held = false;
        [[nodiscard]] explicit operator bool() const { return held; }
    };
    HeldRoutine fadeoutCor, fadeinCor;

    // --- Event handlers ---
    void EventRegister();
    void EventUnregister();
    void SoundOn();
    void Volume();
    void SoundOff();
    void EvSn_Play();
    void Stop(bool fadeout);
    void EvSn_Pause();
    void EvSn_Resume();
    void EvSn_WaitMainBGM();
    void EvSn_Button();
    void EvSn_SkipBigwin();

    // --- Public operations ---
    void PlayClip(const engine::AudioClip& clip);
    void StopAll();
    void StopClip(bool fadeout);
    void StopCoinCount();
    [[nodiscard]] engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, float rate);
    [[nodiscard]] engine::Routine FadeIn(engine::Ref<engine::AudioSource> source, float rate);
    [[nodiscard]] engine::Routine CheckBGM(engine::Ref<engine::AudioSource> source);
    [[nodiscard]] engine::Routine CheckSound(engine::Ref<engine::AudioSource> source);

    // One per code (the play and stop tables).
    void EvSn_NSBGM();
    void EvSn_FSBGM();
    void EvSn_BonusStart();
    void EvSn_BonusBGM();
    void EvSn_BonusEnd();
    void EvSn_BigWin();
    void EvSn_MegaWin();
    void EvSn_UltraWin();
    void EvSn_WinEnd();
    void EvSn_ReelStop();
    void EvSn_Hit();
    void EvSn_CoinGet();
    void EvSn_EffectReel();
    void EvSn_5ofKind();
    void EvSn_SymbolWav();
    void EvSn_BonusWav();
    void EvSn_PlotWav();
    void EvSn_SelectButton();
    void EvSn_LevelUp();
    void WheelPlay();
    void WheelStop();
    void ChipGet();
    void CoinCount();
    void EvSn_StopBGM();
    void EvSn_WinClose();
    void EvSn_EffectReelStop();

    // Whether a source stands in currentPlay.
    [[nodiscard]] bool IsCurrent(const engine::Ref<engine::AudioSource>& source) const;

protected:
    void Awake() override;

private:
    void OnStop() { Stop(false); }
    void OnFadeOut() { Stop(true); }
    [[nodiscard]] engine::Routine WaitMainBGM();
    void AddCurrent(const engine::Ref<engine::AudioSource>& source) { currentPlay.push_back(source); }
    // Takes one entry of the source out; false when it stood in none.
    bool RemoveCurrent(const engine::Ref<engine::AudioSource>& source);
    void StopFadeout();
    void PlayJingle(const engine::Ref<engine::AudioSource>& jingle);
    void StopMainOrFs();
    void PlayWinFadeIn(const engine::Ref<engine::AudioSource>& win);
    void PlayIndexed(const std::vector<engine::AudioClip>& clips, int index);
    void AddButton(const engine::Ref<engine::Button>& b, const engine::AudioClip& clip);

    bool registered_ = false;
};

} // namespace Tarvo::Lib
