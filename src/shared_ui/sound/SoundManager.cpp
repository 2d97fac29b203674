#include "shared_ui/sound/SoundManager.h"

#include <algorithm>
#include <string>

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "shared_ui/sound/SoundButton.h"
#include "shared_ui/sound/SoundComponents.h"

namespace Tarvo::Lib {

namespace {

using engine::AudioSource;
using SourceRef = engine::Ref<AudioSource>;

// The class-wide hand-over fields of the sound manager, one set per engine.
struct SoundStatics : engine::EngineSystem {
    PlayType type = PlayType::None;
    engine::Ref<engine::Button> button;
    bool loop = false;
    float skipTime = 0;
};

SoundStatics& Statics() { return engine::Engine::Get().System<SoundStatics>(); }

float SmoothDelta() { return engine::Time::smoothDeltaTime(); }

} // namespace

std::string PlayTypeName(PlayType type) {
    switch (type) {
    case PlayType::None: return "None";
    case PlayType::BGM_Main: return "BGM_Main";
    case PlayType::BGM_FS: return "BGM_FS";
    case PlayType::BGM_BonusStart: return "BGM_BonusStart";
    case PlayType::BGM_Bonus: return "BGM_Bonus";
    case PlayType::BGM_BonusEnd: return "BGM_BonusEnd";
    case PlayType::BGM_Lobby: return "BGM_Lobby";
    case PlayType::BGM_BigWin: return "BGM_BigWin";
    case PlayType::BGM_MegaWin: return "BGM_MegaWin";
    case PlayType::BGM_UltraWin: return "BGM_UltraWin";
    case PlayType::BGM_WinEnd: return "BGM_WinEnd";
    case PlayType::Sound_Bonus: return "Sound_Bonus";
    case PlayType::Sound_Plot: return "Sound_Plot";
    case PlayType::Sound_Select: return "Sound_Select";
    case PlayType::Sound_Symbol: return "Sound_Symbol";
    case PlayType::Sound_5ofKind: return "Sound_5ofKind";
    case PlayType::Sound_ReelStop: return "Sound_ReelStop";
    case PlayType::Sound_Hit: return "Sound_Hit";
    case PlayType::Sound_CoinGet: return "Sound_CoinGet";
    case PlayType::Sound_EffectReel: return "Sound_EffectReel";
    case PlayType::Sound_LevelUp: return "Sound_LevelUp";
    case PlayType::Sound_Wheel: return "Sound_Wheel";
    case PlayType::Sound_WheelStop: return "Sound_WheelStop";
    case PlayType::Sound_ChipGet: return "Sound_ChipGet";
    case PlayType::Sound_CoinCount: return "Sound_CoinCount";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

PlayType& SoundManager::type() { return Statics().type; }
engine::Ref<engine::Button>& SoundManager::button() { return Statics().button; }
bool& SoundManager::loop() { return Statics().loop; }
float& SoundManager::skipTime() { return Statics().skipTime; }

void SoundManager::PlayCode(PlayType code) {
    type() = code;
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void SoundManager::StopCode(PlayType code) {
    type() = code;
    EventBag::Invoke(EnumEvent::EvSn_Stop);
}

void SoundManager::FadeOutCode(PlayType code) {
    type() = code;
    EventBag::Invoke(EnumEvent::EvSn_FadeOut);
}

// ----- Set-up -----

void SoundManager::Awake() {
    gData = GlobalData::Instance();
    if (!soundSource) {
        auto* made = gameObject()->AddComponent<AudioSource>();
        made->playOnAwake = false;
        soundSource = made;
    }
    buttonSound.clear();
    for (const auto& [clip, group] : buttonGroup) {
        if (!group.buttons) continue;
        for (const auto& b : *group.buttons) AddButton(b, clip);
    }
    EventRegister();
}

void SoundManager::AddButton(const engine::Ref<engine::Button>& b, const engine::AudioClip& clip) {
    engine::Button* target = b.get();
    if (!target) return;
    for (auto& [known, clips] : buttonSound) {
        if (known == b) {
            clips.push_back(clip);
            return;
        }
    }
    buttonSound.emplace_back(b, std::vector<engine::AudioClip>{clip});
    // One relay per button, however many groups hold it.
    target->gameObject()->AddComponent<SoundButton>();
}

void SoundManager::EventRegister() {
    EventBag::AddListening(EnumEvent::EvSn_SoundOn, this, &SoundManager::SoundOn);
    EventBag::AddListening(EnumEvent::EvSn_Volume, this, &SoundManager::Volume);
    EventBag::AddListening(EnumEvent::EvSn_SoundOff, this, &SoundManager::SoundOff);
    EventBag::AddListening(EnumEvent::EvSn_Play, this, &SoundManager::EvSn_Play);
    EventBag::AddListening(EnumEvent::EvSn_Stop, this, &SoundManager::OnStop);
    EventBag::AddListening(EnumEvent::EvSn_FadeOut, this, &SoundManager::OnFadeOut);
    EventBag::AddListening(EnumEvent::EvSn_Pause, this, &SoundManager::EvSn_Pause);
    EventBag::AddListening(EnumEvent::EvSn_Resume, this, &SoundManager::EvSn_Resume);
    EventBag::AddListening(EnumEvent::EvSn_WaitMainBGM, this, &SoundManager::EvSn_WaitMainBGM);
    EventBag::AddListening(EnumEvent::EvSn_Button, this, &SoundManager::EvSn_Button);
    EventBag::AddListening(EnumEvent::EvSn_SkipBigwin, this, &SoundManager::EvSn_SkipBigwin);
    // A failed pick stops the bonus music by this event, whichever of the two managers the scene carries.
    EventBag::AddListening(EnumEvent::EvSn_StopBGM, this, &SoundManager::EvSn_StopBGM);
}

void SoundManager::EventUnregister() {
    EventBag::RemoveListening(EnumEvent::EvSn_SoundOn, this, &SoundManager::SoundOn);
    EventBag::RemoveListening(EnumEvent::EvSn_Volume, this, &SoundManager::Volume);
    EventBag::RemoveListening(EnumEvent::EvSn_SoundOff, this, &SoundManager::SoundOff);
    EventBag::RemoveListening(EnumEvent::EvSn_Play, this, &SoundManager::EvSn_Play);
    EventBag::RemoveListening(EnumEvent::EvSn_Stop, this, &SoundManager::OnStop);
    EventBag::RemoveListening(EnumEvent::EvSn_FadeOut, this, &SoundManager::OnFadeOut);
    EventBag::RemoveListening(EnumEvent::EvSn_Pause, this, &SoundManager::EvSn_Pause);
    EventBag::RemoveListening(EnumEvent::EvSn_Resume, this, &SoundManager::EvSn_Resume);
    EventBag::RemoveListening(EnumEvent::EvSn_WaitMainBGM, this, &SoundManager::EvSn_WaitMainBGM);
    EventBag::RemoveListening(EnumEvent::EvSn_Button, this, &SoundManager::EvSn_Button);
    EventBag::RemoveListening(EnumEvent::EvSn_SkipBigwin, this, &SoundManager::EvSn_SkipBigwin);
    EventBag::RemoveListening(EnumEvent::EvSn_StopBGM, this, &SoundManager::EvSn_StopBGM);
}

// ----- The list of what plays -----

bool SoundManager::IsCurrent(const SourceRef& source) const {
    if (!source) return false;
    return std::any_of(currentPlay.begin(), currentPlay.end(), [&](const SourceRef& s) { return s == source; });
}

bool SoundManager::RemoveCurrent(const SourceRef& source) {
    if (!source) return false;
    const auto it = std::find_if(currentPlay.begin(), currentPlay.end(),
                                 [&](const SourceRef& s) { return s == source; });
    if (it == currentPlay.end()) return false;
    currentPlay.erase(it);
    return true;
}

void SoundManager::StopFadeout() {
    StopCoroutine(fadeoutCor.handle);
    fadeoutCor = {};
}

// ----- Sound switch and volume -----

void SoundManager::SoundOn() {
    if (GlobalData* g = gData.get()) engine::AudioListener::SetVolume(g->volume);
}

void SoundManager::SoundOff() { engine::AudioListener::SetVolume(0); }

void SoundManager::Volume() {
    if (GlobalData* g = gData.get(); g && g->soundOn) engine::AudioListener::SetVolume(g->volume);
}

// ----- Play by code -----

void SoundManager::EvSn_Play() {
    switch (type()) {
    case PlayType::BGM_Main: EvSn_NSBGM(); break;
    case PlayType::BGM_FS: EvSn_FSBGM(); break;
    case PlayType::BGM_BonusStart: EvSn_BonusStart(); break;
    case PlayType::BGM_Bonus: EvSn_BonusBGM(); break;
    case PlayType::BGM_BonusEnd: EvSn_BonusEnd(); break;
    case PlayType::BGM_BigWin: EvSn_BigWin(); break;
    case PlayType::BGM_MegaWin: EvSn_MegaWin(); break;
    case PlayType::BGM_UltraWin: EvSn_UltraWin(); break;
    case PlayType::BGM_WinEnd: EvSn_WinEnd(); break;
    case PlayType::Sound_Bonus: EvSn_BonusWav(); break;
    case PlayType::Sound_Plot: EvSn_PlotWav(); break;
    case PlayType::Sound_Select: EvSn_SelectButton(); break;
    case PlayType::Sound_Symbol: EvSn_SymbolWav(); break;
    case PlayType::Sound_5ofKind: EvSn_5ofKind(); break;
    case PlayType::Sound_ReelStop: EvSn_ReelStop(); break;
    case PlayType::Sound_Hit: EvSn_Hit(); break;
    case PlayType::Sound_CoinGet: EvSn_CoinGet(); break;
    case PlayType::Sound_EffectReel: EvSn_EffectReel(); break;
    case PlayType::Sound_LevelUp: EvSn_LevelUp(); break;
    case PlayType::Sound_Wheel: WheelPlay(); break;
    case PlayType::Sound_WheelStop: WheelStop(); break;
    case PlayType::Sound_ChipGet: ChipGet(); break;
    case PlayType::Sound_CoinCount: CoinCount(); break;
    default: break; // None, the lobby code nobody raises, and values without a row
    }
}

void SoundManager::EvSn_NSBGM() {
    AudioSource* main = mainBgm.get();
    if (!main) return;
    main->SetVolume(1);
    if (fadeoutCor) {
        StopFadeout();
        main->SetVolume(1);
        if (AudioSource* bgm = currentBGM.get(); bgm && currentBGM != mainBgm) {
            bgm->Stop();
            bgm->SetVolume(1);
            RemoveCurrent(currentBGM);
        }
    }
    // Still in the list (the idle fade was cut short): it plays on where it is.
    if (!IsCurrent(mainBgm)) {
        AddCurrent(mainBgm);
        main->Play();
    }
    currentBGM = mainBgm;
}

void SoundManager::EvSn_FSBGM() {
    if (mainBgm && mainBgm->isPlaying()) {
        fadeoutCor = {StartCoroutine(FadeOut(mainBgm, fadeOutRate)), true};
    } else if (bonusBgm && bonusBgm->isPlaying()) {
        fadeoutCor = {StartCoroutine(FadeOut(bonusBgm, fadeOutRate)), true};
    }
    if (AudioSource* fs = fsBgm.get(); fs && !IsCurrent(fsBgm)) {
        AddCurrent(fsBgm);
        fs->SetVolume(1);
        fs->Play();
    }
    currentBGM = fsBgm;
}

void SoundManager::PlayJingle(const SourceRef& jingle) {
    for (const SourceRef& s : currentPlay)
        if (AudioSource* a = s.get()) a->Stop();
    currentPlay.clear();
    AudioSource* j = jingle.get();
    if (!j) return;
    AddCurrent(jingle);
    currentBGM = jingle;
    j->SetVolume(1);
    j->Play();
    StartCoroutine(CheckBGM(jingle));
}

void SoundManager::EvSn_BonusStart() { PlayJingle(bonusStart); }
void SoundManager::EvSn_BonusEnd() { PlayJingle(bonusEnd); }

void SoundManager::EvSn_BonusBGM() {
    if (AudioSource* b = bonusBgm.get(); b && !IsCurrent(bonusBgm)) {
        AddCurrent(bonusBgm);
        b->SetVolume(1);
        b->Play();
    }
    currentBGM = bonusBgm;
}

void SoundManager::StopMainOrFs() {
    if (mainBgm && mainBgm->isPlaying()) {
        mainBgm->Stop();
        RemoveCurrent(mainBgm);
    } else if (fsBgm && fsBgm->isPlaying()) {
        fsBgm->Stop();
        RemoveCurrent(fsBgm);
    }
}

void SoundManager::EvSn_BigWin() {
    currentBGM.Reset();
    StopMainOrFs();
    if (AudioSource* w = bigWin.get(); w && !IsCurrent(bigWin)) {
        AddCurrent(bigWin);
        w->SetVolume(1);
        w->SetTime(0);
        w->Play();
    }
}

void SoundManager::PlayWinFadeIn(const SourceRef& win) {
    currentBGM.Reset();
    StopMainOrFs();
    AudioSource* w = win.get();
    if (!w || IsCurrent(win)) return;
    w->SetTime(0);
    AddCurrent(win);
    fadeinCor = {StartCoroutine(FadeIn(win, 0)), true};
}

void SoundManager::EvSn_MegaWin() { PlayWinFadeIn(megaWin); }
void SoundManager::EvSn_UltraWin() { PlayWinFadeIn(ultraWin); }

void SoundManager::EvSn_WinEnd() {
    if (AudioSource* w = winEnd.get()) w->Play();
}

void SoundManager::PlayIndexed(const std::vector<engine::AudioClip>& clips, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        engine::Log::Warning("sound clip " + std::to_string(index) + " is outside the " + std::to_string(clips.size()) +
                             " clips of " + PlayTypeName(type()));
        return;
    }
    PlayClip(clips[static_cast<std::size_t>(index)]);
}

void SoundManager::EvSn_BonusWav() { PlayIndexed(bonusWav, gData ? gData->bonusWav : 0); }
void SoundManager::EvSn_PlotWav() { PlayIndexed(plotWav, gData ? gData->plotWav : 0); }
void SoundManager::EvSn_SymbolWav() { PlayIndexed(symbolWav, gData ? gData->symbolWav : 0); }
void SoundManager::EvSn_SelectButton() { PlayClip(selectButton); }
void SoundManager::EvSn_5ofKind() { PlayClip(fiveofKind); }
void SoundManager::EvSn_ReelStop() { PlayClip(reelStop); }
void SoundManager::EvSn_Hit() { PlayClip(hit); }
void SoundManager::EvSn_CoinGet() { PlayClip(coinGet); }
void SoundManager::EvSn_LevelUp() { PlayClip(levelUp); }
void SoundManager::WheelPlay() { PlayClip(wheel); }
void SoundManager::ChipGet() { PlayClip(chipGet); }
void SoundManager::CoinCount() { PlayClip(coinCounting); }

void SoundManager::WheelStop() {
    if (AudioSource* s = soundSource.get()) s->Stop(); // cuts the wheel's turning sound
    PlayClip(wheelStop);
}

void SoundManager::EvSn_EffectReel() {
    AudioSource* r = reelEffect.get();
    if (!r) return;
    r->SetVolume(1);
    r->Play();
    AddCurrent(reelEffect);
}

void SoundManager::PlayClip(const engine::AudioClip& clip) {
    AudioSource* s = soundSource.get();
    bool& looped = loop();
    if (s) {
        if (looped) {
            // Replaces whatever the source played: a looped effect lasts until its stop or the next one.
            s->loop = true;
            s->SetClip(clip);
            s->Play();
        } else {
            // Over whatever plays; the loop flag is left alone, so a running looped effect keeps looping.
            s->PlayOneShot(clip, 1);
        }
    }
    looped = false;
}

// ----- Stop by code -----

void SoundManager::Stop(bool fadeout) {
    const PlayType code = type();
    engine::Log::Warning(PlayTypeName(code));
    switch (code) {
    case PlayType::None: StopAll(); break;
    case PlayType::BGM_Main:
    case PlayType::BGM_FS:
    case PlayType::BGM_BonusStart:
    case PlayType::BGM_Bonus:
    case PlayType::BGM_BonusEnd: EvSn_StopBGM(); break;
    case PlayType::BGM_BigWin:
    case PlayType::BGM_MegaWin:
    case PlayType::BGM_UltraWin:
    case PlayType::BGM_WinEnd: EvSn_WinClose(); break;
    case PlayType::Sound_Plot: StopClip(fadeout); break;
    case PlayType::Sound_EffectReel: EvSn_EffectReelStop(); break;
    case PlayType::Sound_CoinCount: StopCoinCount(); break;
    default: break;
    }
}

void SoundManager::StopAll() {
    for (const SourceRef& s : currentPlay)
        if (AudioSource* a = s.get()) a->Stop();
    currentPlay.clear();
}

void SoundManager::StopClip(bool fadeout) {
    if (fadeout) {
        fadeoutCor = {StartCoroutine(FadeOut(soundSource, 2)), true};
        return;
    }
    if (AudioSource* s = soundSource.get()) s->Stop();
}

void SoundManager::StopCoinCount() { StartCoroutine(FadeOut(soundSource, 0.5f)); }

void SoundManager::EvSn_StopBGM() {
    fadeoutCor = {StartCoroutine(FadeOut(currentBGM, 0)), true};
    currentBGM.Reset();
}

void SoundManager::EvSn_WinClose() {
    SourceRef win = IsCurrent(bigWin) ? bigWin : IsCurrent(megaWin) ? megaWin : ultraWin;
    if (!win) return;
    if (fadeinCor) {
        StopCoroutine(fadeinCor.handle);
        fadeinCor = {};
    }
    StartCoroutine(FadeOut(win, 0));
    RemoveCurrent(win);
    // The win end jingle plays out.
}

void SoundManager::EvSn_EffectReelStop() {
    AudioSource* r = reelEffect.get();
    if (!r) return;
    r->Stop();
    RemoveCurrent(reelEffect);
}

// ----- Pause, resume, idle fade, skip -----

void SoundManager::EvSn_Pause() {
    if (AudioSource* bgm = currentBGM.get()) bgm->SetVolume(0);
    for (const SourceRef& s : currentPlay)
        if (AudioSource* a = s.get()) a->Pause();
    if (AudioSource* s = soundSource.get()) s->Pause();
}

void SoundManager::EvSn_Resume() {
    if (AudioSource* bgm = currentBGM.get()) bgm->SetVolume(1);
    for (const SourceRef& s : currentPlay)
        if (AudioSource* a = s.get()) a->UnPause();
    if (AudioSource* s = soundSource.get()) s->UnPause();
}

void SoundManager::EvSn_WaitMainBGM() {
    if (!mainBgm) return;
    fadeoutCor = {StartCoroutine(WaitMainBGM()), true};
}

engine::Routine SoundManager::WaitMainBGM() {
    // Two seconds down from full volume, ten of silence, then the music stops for good.
    for (;;) {
        AudioSource* main = mainBgm.get();
        if (!main) co_return;
        if (main->volume() <= 0) break;
        main->SetVolume(main->volume() - SmoothDelta() * 0.5f);
        co_await engine::NextFrame{};
    }
    if (AudioSource* main = mainBgm.get()) main->SetVolume(0);
    co_await engine::WaitForSeconds(10);
    if (AudioSource* main = mainBgm.get()) {
        main->Stop();
        main->SetVolume(1);
    }
    RemoveCurrent(mainBgm);
    fadeoutCor = {};
}

void SoundManager::EvSn_SkipBigwin() {
    SourceRef win = IsCurrent(bigWin)     ? bigWin
                    : IsCurrent(megaWin)  ? megaWin
                    : IsCurrent(ultraWin) ? ultraWin
                                          : nullptr;
    if (AudioSource* w = win.get()) w->SetTime(skipTime());
}

void SoundManager::EvSn_Button() {
    engine::Ref<engine::Button>& pressed = button();
    if (AudioSource* s = buttonSource.get()) {
        const std::vector<engine::AudioClip>* clips = nullptr;
        if (pressed) {
            for (const auto& [b, list] : buttonSound)
                if (b == pressed) clips = &list;
        }
        if (clips) {
            // Every clip of the button's groups starts together.
            for (const engine::AudioClip& c : *clips) s->PlayOneShot(c, 1);
        } else if (buttonClip.valid()) {
            // No button, or one this manager holds in no group: the default click.
            s->PlayOneShot(buttonClip, 1);
        }
    }
    pressed.Reset();
}

// ----- Routines -----

engine::Routine SoundManager::FadeOut(SourceRef source, float rate) {
    if (!source) co_return;
    if (rate == 0) rate = fadeOutRate;
    for (;;) {
        AudioSource* s = source.get();
        if (!s) co_return;
        if (s->volume() <= 0) break;
        s->SetVolume(s->volume() - SmoothDelta() * rate);
        co_await engine::NextFrame{};
    }
    if (AudioSource* s = source.get()) {
        s->Stop();
        s->SetVolume(1);
    }
    RemoveCurrent(source);
    if (source == mainBgm) fadeoutCor = {};
}

engine::Routine SoundManager::FadeIn(SourceRef source, float rate) {
    AudioSource* s = source.get();
    if (!s) co_return;
    s->SetVolume(0);
    s->Play();
    AddCurrent(source);
    if (rate == 0) rate = fadeOutRate;
    for (;;) {
        s = source.get();
        if (!s) co_return;
        if (s->volume() >= 1) break;
        s->SetVolume(s->volume() + SmoothDelta() * rate);
        co_await engine::NextFrame{};
    }
    if (AudioSource* a = source.get()) a->SetVolume(1);
    fadeinCor = {};
}

engine::Routine SoundManager::CheckBGM(SourceRef source) {
    const float length = source ? source->clip().length : 0;
    co_await engine::WaitForSeconds(length);
    RemoveCurrent(source);
}

engine::Routine SoundManager::CheckSound(SourceRef source) {
    const float length = source ? source->clip().length : 0;
    co_await engine::WaitForSeconds(length);
    RemoveCurrent(source);
}

// ----- Scene fields -----

void RegisterSoundManager(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>("SoundManager", [](engine::ComponentBuilder<SoundManager>& b) {
        b.Field("fadeOutRate", &SoundManager::fadeOutRate)
            .Field("mainBgm", &SoundManager::mainBgm)
            .Field("fsBgm", &SoundManager::fsBgm)
            .Field("bonusBgm", &SoundManager::bonusBgm)
            .Field("bigWin", &SoundManager::bigWin)
            .Field("megaWin", &SoundManager::megaWin)
            .Field("ultraWin", &SoundManager::ultraWin)
            .Field("winEnd", &SoundManager::winEnd)
            .Field("bonusStart", &SoundManager::bonusStart)
            .Field("bonusEnd", &SoundManager::bonusEnd)
            .Field("reelEffect", &SoundManager::reelEffect)
            .Field("soundSource", &SoundManager::soundSource)
            .Field("buttonSource", &SoundManager::buttonSource)
            .Field("reelStop", &SoundManager::reelStop)
            .Field("hit", &SoundManager::hit)
            .Field("coinGet", &SoundManager::coinGet)
            .Field("coinCounting", &SoundManager::coinCounting)
            .Field("chipGet", &SoundManager::chipGet)
            .Field("fiveofKind", &SoundManager::fiveofKind)
            .Field("levelUp", &SoundManager::levelUp)
            .Field("wheel", &SoundManager::wheel)
            .Field("wheelStop", &SoundManager::wheelStop)
            .Field("symbolWav", &SoundManager::symbolWav)
            .Field("bonusWav", &SoundManager::bonusWav)
            .Field("selectButton", &SoundManager::selectButton)
            .Field("plotWav", &SoundManager::plotWav)
            .Field("buttonClip", &SoundManager::buttonClip)
            .Field("buttonGroup", &SoundManager::buttonGroup);
        // What scenes and animation events may call by name.
        b.Method("StopAll", &SoundManager::StopAll)
            .Method("StopCoinCount", &SoundManager::StopCoinCount)
            .Method("EvSn_StopBGM", &SoundManager::EvSn_StopBGM)
            .Method("EvSn_WinClose", &SoundManager::EvSn_WinClose)
            .Method("EvSn_EffectReelStop", &SoundManager::EvSn_EffectReelStop);
    });
}

} // namespace Tarvo::Lib
