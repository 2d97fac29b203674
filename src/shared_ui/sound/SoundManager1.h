#pragma once
// The older sound manager that a scene may carry in place of SoundManager: one event per sound
// (EvSn_NSBGM to EvSn_PlotWav) instead of a type code, one-shot clips only, and win music that escalates
// (mega replaces big, ultra replaces mega, the win end stops all three). It has no pause, resume, idle
// fade, skip or clicks; in the live game only the sound switch and the failed pick's EvSn_StopBGM reach it.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {

class GlobalData;

class SoundManager1 : public engine::Component {
public:
    SoundManager1() = default;

    engine::Ref<GlobalData> gData;
    float fadeOutRate = 1;
    engine::Ref<engine::AudioSource> nsBgm, fsBgm, bonusBgm, bigWin, megaWin, ultraWin, winEnd, bonusStart, bonusEnd,
        reelEffect;
    engine::Ref<engine::AudioSource> soundSource; // always made anew on this object as it comes up
    engine::AudioClip reelStop, hit, coinGet, fiveofKind;
    std::vector<engine::AudioClip> symbolWav, bonusWav;
    engine::AudioClip selectButton;
    std::vector<engine::AudioClip> plotWav;

    std::vector<engine::Ref<engine::AudioSource>> currentPlay;
    engine::Ref<engine::AudioSource> currentBGM;
    // Held routines: the fade of the main music and the check of the win end jingle.
    engine::RoutineHandle fadeoutCor, winEndCor;
    bool fadeoutHeld = false, winEndHeld = false;

    void EventRegister();
    void EventUnregister();
    void SoundOn();
    void Volume();
    void SoundOff();
    void EvSn_NSBGM();
    void EvSn_FSBGM();
    void EvSn_BonusBGM();
    void EvSn_ReelStop();
    void EvSn_StopBGM();
    void EvSn_Hit();
    void EvSn_CoinGet();
    void EvSn_EffectReel();
    void EvSn_EffectReelStop();
    void EvSn_BigWin();
    void EvSn_MegaWin();
    void EvSn_UltraWin();
    void EvSn_WinEnd();
    void EvSn_WinClose();
    void EvSn_5ofKind();
    void EvSn_SymbolWav();
    void EvSn_BonusStart();
    void EvSn_BonusWav();
    void EvSn_BonusEnd();
    void EvSn_SelectButton();
    void EvSn_PlotWav();

    [[nodiscard]] engine::Routine FadeOut(engine::Ref<engine::AudioSource> source);
    [[nodiscard]] engine::Routine CheckBGM(engine::Ref<engine::AudioSource> source);
    [[nodiscard]] engine::Routine CheckSound(engine::Ref<engine::AudioSource> source);

    [[nodiscard]] bool IsCurrent(const engine::Ref<engine::AudioSource>& source) const;

protected:
    void Awake() override;

private:
    void OneShot(const engine::AudioClip& clip);
    void OneShotOf(const std::vector<engine::AudioClip>& clips, int index);
    // Adds and plays the source unless it stands in the list already.
    void StartIfNew(const engine::Ref<engine::AudioSource>& source);
    void StopAndRemove(const engine::Ref<engine::AudioSource>& source);
    bool RemoveCurrent(const engine::Ref<engine::AudioSource>& source);
    void PlayJingle(const engine::Ref<engine::AudioSource>& jingle);
};

} // namespace Tarvo::Lib
