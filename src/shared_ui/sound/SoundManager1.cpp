#include "shared_ui/sound/SoundManager1.h"

#include <algorithm>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "shared_ui/sound/SoundComponents.h"

namespace Tarvo::Lib {

using engine::AudioSource;
using SourceRef = engine::Ref<AudioSource>;

void SoundManager1::Awake() {
    gData = GlobalData::Instance();
    auto* made = gameObject()->AddComponent<AudioSource>();
    made->playOnAwake = false;
    soundSource = made;
    EventRegister();
}

namespace {

struct Listen {
    EnumEvent event;
    void (SoundManager1::*method)();
};

// Every event this manager hears, with its handler.
const Listen kListens[] = {
    {EnumEvent::EvSn_SoundOn, &SoundManager1::SoundOn},
    {EnumEvent::EvSn_Volume, &SoundManager1::Volume},
    {EnumEvent::EvSn_SoundOff, &SoundManager1::SoundOff},
    {EnumEvent::EvSn_NSBGM, &SoundManager1::EvSn_NSBGM},
    {EnumEvent::EvSn_FSBGM, &SoundManager1::EvSn_FSBGM},
    {EnumEvent::EvSn_BonusBGM, &SoundManager1::EvSn_BonusBGM},
    {EnumEvent::EvSn_ReelStop, &SoundManager1::EvSn_ReelStop},
    {EnumEvent::EvSn_StopBGM, &SoundManager1::EvSn_StopBGM},
    {EnumEvent::EvSn_Hit, &SoundManager1::EvSn_Hit},
    {EnumEvent::EvSn_CoinGet, &SoundManager1::EvSn_CoinGet},
    {EnumEvent::EvSn_EffectReel, &SoundManager1::EvSn_EffectReel},
    {EnumEvent::EvSn_EffectReelStop, &SoundManager1::EvSn_EffectReelStop},
    {EnumEvent::EvSn_BigWin, &SoundManager1::EvSn_BigWin},
    {EnumEvent::EvSn_MegaWin, &SoundManager1::EvSn_MegaWin},
    {EnumEvent::EvSn_UltraWin, &SoundManager1::EvSn_UltraWin},
    {EnumEvent::EvSn_WinEnd, &SoundManager1::EvSn_WinEnd},
    {EnumEvent::EvSn_WinClose, &SoundManager1::EvSn_WinClose},
    {EnumEvent::EvSn_5ofKind, &SoundManager1::EvSn_5ofKind},
    {EnumEvent::EvSn_SymbolWav, &SoundManager1::EvSn_SymbolWav},
    {EnumEvent::EvSn_BonusStart, &SoundManager1::EvSn_BonusStart},
    {EnumEvent::EvSn_BonusWav, &SoundManager1::EvSn_BonusWav},
    {EnumEvent::EvSn_BonusEnd, &SoundManager1::EvSn_BonusEnd},
    {EnumEvent::EvSn_SelectButton, &SoundManager1::EvSn_SelectButton},
    {EnumEvent::EvSn_PlotWav, &SoundManager1::EvSn_PlotWav},
};

} // namespace

void SoundManager1::EventRegister() {
    for (const Listen& l : kListens) EventBag::AddListening(l.event, this, l.method);
}

void SoundManager1::EventUnregister() {
    for (const Listen& l : kListens) EventBag::RemoveListening(l.event, this, l.method);
}

bool SoundManager1::IsCurrent(const SourceRef& source) const {
    if (!source) return false;
    return std::any_of(currentPlay.begin(), currentPlay.end(), [&](const SourceRef& s) { return s == source; });
}

bool SoundManager1::RemoveCurrent(const SourceRef& source) {
    if (!source) return false;
    const auto it = std::find_if(currentPlay.begin(), currentPlay.end(),
                                 [&](const SourceRef& s) { return s == source; });
    if (it == currentPlay.end()) return false;
    currentPlay.erase(it);
    return true;
}

void SoundManager1::StartIfNew(const SourceRef& source) {
    AudioSource* s = source.get();
    if (!s || IsCurrent(source)) return;
    currentPlay.push_back(source);
    s->Play();
}

void SoundManager1::StopAndRemove(const SourceRef& source) {
    if (AudioSource* s = source.get()) s->Stop();
    RemoveCurrent(source);
}

void SoundManager1::OneShot(const engine::AudioClip& clip) {
    if (AudioSource* s = soundSource.get()) s->PlayOneShot(clip, 1);
}

void SoundManager1::OneShotOf(const std::vector<engine::AudioClip>& clips, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        engine::Log::Warning("sound clip " + std::to_string(index) + " is outside the " + std::to_string(clips.size()) +
                             " clips");
        return;
    }
    OneShot(clips[static_cast<std::size_t>(index)]);
}

// ----- Switch and volume, as the sound manager -----

void SoundManager1::SoundOn() {
    if (GlobalData* g = gData.get()) engine::AudioListener::SetVolume(g->volume);
}
void SoundManager1::SoundOff() { engine::AudioListener::SetVolume(0); }
void SoundManager1::Volume() {
    if (GlobalData* g = gData.get(); g && g->soundOn) engine::AudioListener::SetVolume(g->volume);
}

// ----- Music -----

void SoundManager1::EvSn_NSBGM() {
    if (fadeoutHeld) {
        StopCoroutine(fadeoutCor);
        fadeoutCor = {};
        fadeoutHeld = false;
        if (AudioSource* ns = nsBgm.get()) ns->SetVolume(1);
    }
    StartIfNew(nsBgm);
    currentBGM = nsBgm;
}

void SoundManager1::EvSn_FSBGM() {
    if (nsBgm && nsBgm->isPlaying()) StartCoroutine(FadeOut(nsBgm));
    else if (bonusBgm && bonusBgm->isPlaying()) StartCoroutine(FadeOut(bonusBgm));
    StartIfNew(fsBgm);
    currentBGM = fsBgm;
}

void SoundManager1::EvSn_BonusBGM() {
    StartIfNew(bonusBgm);
    currentBGM = bonusBgm;
}

void SoundManager1::EvSn_StopBGM() {
    // The current music keeps its name: a second stop fades the same source again.
    const engine::RoutineHandle h = StartCoroutine(FadeOut(currentBGM));
    if (currentBGM && currentBGM == nsBgm) {
        fadeoutCor = h;
        fadeoutHeld = true;
    }
}

void SoundManager1::EvSn_BigWin() {
    currentBGM.Reset();
    if (nsBgm && nsBgm->isPlaying()) StopAndRemove(nsBgm);
    else if (fsBgm && fsBgm->isPlaying()) StopAndRemove(fsBgm);
    StartIfNew(bigWin);
}

void SoundManager1::EvSn_MegaWin() {
    StopAndRemove(bigWin);
    StartIfNew(megaWin);
}

void SoundManager1::EvSn_UltraWin() {
    StopAndRemove(megaWin);
    StartIfNew(ultraWin);
}

void SoundManager1::EvSn_WinEnd() {
    // Taken out of the list as well as stopped, so the next win's music starts again.
    StopAndRemove(bigWin);
    StopAndRemove(megaWin);
    StopAndRemove(ultraWin);
    StartIfNew(winEnd);
    winEndCor = StartCoroutine(CheckBGM(winEnd));
    winEndHeld = true;
}

void SoundManager1::EvSn_WinClose() {
    if (winEndHeld) {
        StopCoroutine(winEndCor);
        winEndCor = {};
        winEndHeld = false;
    }
    // Its check no longer takes it out of the list: the close does.
    StopAndRemove(winEnd);
}

void SoundManager1::PlayJingle(const SourceRef& jingle) {
    for (const SourceRef& s : currentPlay)
        if (AudioSource* a = s.get()) a->Stop();
    currentPlay.clear();
    AudioSource* j = jingle.get();
    if (!j) return;
    currentPlay.push_back(jingle);
    currentBGM = jingle;
    j->Play();
    StartCoroutine(CheckBGM(jingle));
}

void SoundManager1::EvSn_BonusStart() { PlayJingle(bonusStart); }
void SoundManager1::EvSn_BonusEnd() { PlayJingle(bonusEnd); }

void SoundManager1::EvSn_EffectReel() {
    AudioSource* r = reelEffect.get();
    if (!r) return;
    r->Play();
    currentPlay.push_back(reelEffect);
}

void SoundManager1::EvSn_EffectReelStop() {
    if (!reelEffect) return;
    StopAndRemove(reelEffect);
}

// ----- One-shots -----

void SoundManager1::EvSn_ReelStop() { OneShot(reelStop); }
void SoundManager1::EvSn_Hit() { OneShot(hit); }
void SoundManager1::EvSn_CoinGet() { OneShot(coinGet); }
void SoundManager1::EvSn_5ofKind() { OneShot(fiveofKind); }
void SoundManager1::EvSn_SelectButton() { OneShot(selectButton); }
void SoundManager1::EvSn_SymbolWav() { OneShotOf(symbolWav, gData ? gData->symbolWav : 0); }
void SoundManager1::EvSn_BonusWav() { OneShotOf(bonusWav, gData ? gData->bonusWav : 0); }
void SoundManager1::EvSn_PlotWav() { OneShotOf(plotWav, gData ? gData->plotWav : 0); }

// ----- Routines -----

engine::Routine SoundManager1::FadeOut(SourceRef source) {
    for (;;) {
        AudioSource* s = source.get();
        if (!s) break;
        if (s->volume() <= 0) break;
        s->SetVolume(s->volume() - engine::Time::smoothDeltaTime() * fadeOutRate);
        co_await engine::NextFrame{};
    }
    if (AudioSource* s = source.get()) {
        s->Stop();
        s->SetVolume(1);
    }
    RemoveCurrent(source);
    fadeoutCor = {};
    fadeoutHeld = false;
}

engine::Routine SoundManager1::CheckBGM(SourceRef source) {
    const float length = source ? source->clip().length : 0;
    co_await engine::WaitForSeconds(length);
    RemoveCurrent(source);
}

engine::Routine SoundManager1::CheckSound(SourceRef source) {
    const float length = source ? source->clip().length : 0;
    co_await engine::WaitForSeconds(length);
    RemoveCurrent(source);
}

void RegisterSoundManager1(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager1>("SoundManager1", [](engine::ComponentBuilder<SoundManager1>& b) {
        b.Field("fadeOutRate", &SoundManager1::fadeOutRate)
            .Field("nsBgm", &SoundManager1::nsBgm)
            .Field("fsBgm", &SoundManager1::fsBgm)
            .Field("bonusBgm", &SoundManager1::bonusBgm)
            .Field("bigWin", &SoundManager1::bigWin)
            .Field("megaWin", &SoundManager1::megaWin)
            .Field("ultraWin", &SoundManager1::ultraWin)
            .Field("winEnd", &SoundManager1::winEnd)
            .Field("bonusStart", &SoundManager1::bonusStart)
            .Field("bonusEnd", &SoundManager1::bonusEnd)
            .Field("reelEffect", &SoundManager1::reelEffect)
            .Field("soundSource", &SoundManager1::soundSource)
            .Field("reelStop", &SoundManager1::reelStop)
            .Field("hit", &SoundManager1::hit)
            .Field("coinGet", &SoundManager1::coinGet)
            .Field("fiveofKind", &SoundManager1::fiveofKind)
            .Field("symbolWav", &SoundManager1::symbolWav)
            .Field("bonusWav", &SoundManager1::bonusWav)
            .Field("selectButton", &SoundManager1::selectButton)
            .Field("plotWav", &SoundManager1::plotWav);
    });
}

} // namespace Tarvo::Lib
