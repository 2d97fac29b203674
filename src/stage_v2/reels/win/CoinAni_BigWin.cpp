// The big, mega and ultra win screen: the banner climbing through the levels up to the one reached, the
// big count-up, the coin shower and win music, skipping ahead, the close steps with their auto close, the
// ultra share choice, and the hand-over to the normal win presentation.

#include "core/events/EventBag.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {

void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// The object `levels` steps above `o`, or nullptr.
engine::GameObject* Above(engine::GameObject* o, int levels) {
    for (int i = 0; o && i < levels; ++i) o = o->parent();
    return o;
}

} // namespace

void CoinAni_Std::SoundType(int type) {
    if (setSoundType) {
        setSoundType(type);
    } else if (StageSceneData* sd = sData_.get(); sd && sd->features.setSoundType) {
        sd->features.setSoundType(type);
    }
}

void CoinAni_Std::SkipTime(float seconds) {
    if (setSkipTime) setSkipTime(seconds);
}

void CoinAni_Std::ShowShareToggleByPreference() {
    engine::GameObject* toggle = shareToggle.get();
    if (!toggle) return;
    toggle->SetActive(platform::Preferences::Current().GetInt(togglekeystr, 0) != 1);
}

void CoinAni_Std::Launch(std::optional<engine::RoutineHandle>& slot, engine::Routine routine) {
    slot.reset();
    const engine::RoutineHandle h = StartCoroutine(std::move(routine));
    if (h.IsRunning() && !slot) slot = h;
}

void CoinAni_Std::Halt(std::optional<engine::RoutineHandle>& slot) {
    if (!slot) return;
    const engine::RoutineHandle h = *slot;
    slot.reset();
    StopCoroutine(h);
}

void CoinAni_Std::HideResetParticles(bool stop) {
    for (const auto& ref : resetParticles) {
        engine::ParticleSystem* p = ref.get();
        if (!p) continue;
        if (stop) p->Stop();
        p->gameObject()->SetActive(false);
    }
}

void CoinAni_Std::SetShower(float rate, float speed, float angle) {
    engine::ParticleSystem* p = coinParticle.get();
    if (!p) return;
    p->main().startSpeed = speed;
    p->emission().rateOverTime = rate;
    p->shape().angle = angle;
}

void CoinAni_Std::SetBanner(const char* trigger) {
    if (engine::Animator* a = bigwinAnimator.get()) a->SetTrigger(trigger);
}

void CoinAni_Std::ShowBigText(std::int64_t amount) {
    if (engine::Text* t = bigwinMoneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(amount));
}

// ===== Opening =====

void CoinAni_Std::BigWin() {
    if (isPlaying) return;
    isPlaying = true;
    SkipTime(0);
    currentPlayLevel = EnumWinLevel::Big;
    SetState(EnumStageSceneState::Es_Play, false);
    SetState(EnumStageSceneState::Es_Pause, true);
    if (CountUpSet()) StopCountUp();
    else currentMoney = 0;
    int music = BGM_BigWin;
    switch (winLevel) {
    case EnumWinLevel::Ultra: moneyEndTime = 3 * ultrawinChangeTime, music = BGM_UltraWin; break;
    case EnumWinLevel::Mega: moneyEndTime = 2 * megawinChangeTime, music = BGM_MegaWin; break;
    default: moneyEndTime = bigwinChangeTime; break;
    }
    PlaySound(music);
    EventBag::Invoke(EnumEvent::EvTop_OptionOff);
    Launch(currentWinCor_, BigStep(targetMoney, false));
}

// ===== Level steps =====

engine::Routine CoinAni_Std::BigStep(std::int64_t amount, bool skipped) {
    HideResetParticles(false);
    SetShower(bigwinCoinParticleRate, bigwinCoinParticleSpeed, bigwinCoinParticleAngle);
    if (engine::ParticleSystem* p = coinParticle.get()) {
        p->gameObject()->SetActive(true);
        p->Play();
    }
    if (engine::Animator* a = bigwinAnimator.get()) {
        a->gameObject()->SetActive(true);
        a->SetEnabled(true);
        a->Rebind(); // from its default state
        a->SetTrigger("bigwin");
    }
    if (skipped) {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
        co_return;
    }
    StartCountUp(&CoinAni_Std::BigWinMoneyChangeCor, targetMoney);
    // Each banner of a mega or ultra win stays for that level's change time.
    const float wait = winLevel == EnumWinLevel::Ultra  ? ultrawinChangeTime
                       : winLevel == EnumWinLevel::Mega ? megawinChangeTime
                                                        : bigwinChangeTime;
    co_await engine::WaitForSeconds(wait);
    if (currentPlayLevel != EnumWinLevel::Big) co_return;
    if (static_cast<int>(winLevel) > static_cast<int>(EnumWinLevel::Big)) {
        Launch(currentWinCor_, MegaStep(amount, false));
    } else {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
    }
}

engine::Routine CoinAni_Std::MegaStep(std::int64_t amount, bool skipped) {
    currentPlayLevel = EnumWinLevel::Mega;
    PlaySound(BGM_WinEnd);
    HideResetParticles(false);
    co_await engine::NextFrame{};
    SetBanner("megawin");
    SetShower(megawinCoinParticleRate, megawinCoinParticleSpeed, megawinCoinParticleAngle);
    if (skipped) {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
        co_return;
    }
    co_await engine::WaitForSeconds(winLevel == EnumWinLevel::Ultra ? ultrawinChangeTime : megawinChangeTime);
    if (currentPlayLevel != EnumWinLevel::Mega) co_return;
    if (winLevel == EnumWinLevel::Ultra) {
        Launch(currentWinCor_, UltraStep(amount, false));
    } else {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
    }
}

engine::Routine CoinAni_Std::UltraStep(std::int64_t amount, bool skipped) {
    currentPlayLevel = EnumWinLevel::Ultra;
    PlaySound(BGM_WinEnd);
    HideResetParticles(false);
    co_await engine::NextFrame{};
    SetBanner("ultrawin");
    SetShower(ultrawinCoinParticleRate, ultrawinCoinParticleSpeed, ultrawinCoinParticleAngle);
    if (!skipped) {
        co_await engine::WaitForSeconds(ultrawinChangeTime);
        currentWinCor_.reset();
        if (currentPlayLevel == EnumWinLevel::Ultra) Launch(closeUltraWin_, CloseUltraWinCor(amount));
        co_return;
    }
    Launch(closeUltraWin_, CloseUltraWinCor(amount));
    currentWinCor_.reset();
}

// ===== Big count-up =====

engine::Routine CoinAni_Std::BigWinMoneyChangeCor(std::int64_t end, std::uint32_t gen) {
    const float rate = Lib::UtilMath::Divide(1.0f, moneyEndTime, 1.0f);
    const double diff = static_cast<double>(end) - currentMoney;
    if (engine::SpriteRenderer* plate = moneyBack.get()) {
        const float digits = static_cast<float>(Lib::UtilNumber::Length(end));
        plate->SetSize({moneyBackBase + digits, plate->size().y});
    }
    float elapsed = 0;
    while (elapsed <= moneyEndTime) {
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        currentMoney += diff * static_cast<double>(dt) * static_cast<double>(rate);
        ShowBigText(static_cast<std::int64_t>(currentMoney));
        co_await engine::NextFrame{};
    }
    ShowBigText(end);
    EndCountUp(gen);
}

// ===== Close steps =====

engine::Routine CoinAni_Std::CloseCor(std::int64_t amount) {
    StopCountUp();
    currentPlayLevel = EnumWinLevel::Normal;
    bigwinmoney = amount;
    ShowBigText(targetMoney);
    Show(closeButton.get(), true);
    const float wait = gData_ ? gData_->bigWin.autoCloseTi : 5.0f;
    co_await engine::WaitForSeconds(wait);
    if (isPlaying && gData_ && gData_->bigWin.autoClose) CloseBigwin();
    closeCor_.reset();
}

engine::Routine CoinAni_Std::CloseUltraWinCor(std::int64_t amount) {
    if (engine::GameObject* toggle = shareToggle.get())
        if (engine::GameObject* panel = Above(toggle, 2)) panel->SetActive(true);
    StopCountUp();
    currentPlayLevel = EnumWinLevel::Normal;
    bigwinmoney = amount;
    ShowBigText(targetMoney);
    Show(closeButton.get(), true);
    co_await engine::WaitForSeconds(gData_ ? gData_->bigWin.autoCloseTi : 5.0f);
    if (gData_ && gData_->bigWin.autoClose) {
        co_await engine::WaitForSeconds(gData_ ? gData_->bigWin.shareTi : 5.0f);
        CloseBigwin();
    } else {
        closeUltraWin_.reset(); // the player closes
    }
}

void CoinAni_Std::CloseBigwin() {
    // A second press after the screen closed would present the win a second time.
    if (!isPlaying) return;
    Halt(closeCor_);
    isPlaying = false;
    SoundType(BGM_WinEnd);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    EventBag::Invoke(EnumEvent::EvTop_OptionOn);
    SetState(EnumStageSceneState::Es_Play, true);
    SetState(EnumStageSceneState::Es_Pause, false);
    SetState(EnumStageSceneState::Es_Bigwin, false);
    if (winLevel == EnumWinLevel::Ultra) {
        if (engine::GameObject* toggle = shareToggle.get()) {
            const bool share = toggle->activeSelf();
            if (share && shareUltra) shareUltra();
            platform::Preferences& prefs = platform::Preferences::Current();
            prefs.SetInt(togglekeystr, share ? 0 : 1);
            prefs.Save();
        }
    }
    if (closeUltraWin_) {
        Halt(closeUltraWin_);
        if (engine::Text* ment = shareMentText.get())
            if (engine::GameObject* panel = ment->gameObject()->parent()) panel->SetActive(false);
    }
    StartCoroutine(ResetCor(bigwinmoney));
}

engine::Routine CoinAni_Std::ResetCor(std::int64_t amount) {
    HideResetParticles(true);
    SetBanner("reset");
    if (engine::ParticleSystem* p = coinParticle.get()) p->emission().rateOverTime = 0;
    co_await engine::NextFrame{};
    if (engine::Animator* a = bigwinAnimator.get()) {
        a->SetEnabled(false);
        a->gameObject()->SetActive(false);
    }
    Show(closeButton.get(), false);
    if (engine::GameObject* toggle = shareToggle.get())
        if (engine::GameObject* panel = Above(toggle, 2)) panel->SetActive(false);
    StartNormalWin(amount);
}

// ===== Skip =====

void CoinAni_Std::EvCa_Skip() {
    Halt(currentWinCor_);
    enum class Next { Close, Mega, Ultra, UltraClose };
    std::size_t skipIndex = 0;
    Next next = Next::Close;
    const EnumWinLevel showing = currentPlayLevel;
    if (showing == EnumWinLevel::Normal) return; // closing: nothing to skip
    if (showing == EnumWinLevel::Big) {
        if (winLevel == EnumWinLevel::Mega) skipIndex = 1, next = Next::Mega;
        if (winLevel == EnumWinLevel::Ultra) skipIndex = 2, next = Next::Ultra;
    } else if (showing == EnumWinLevel::Mega) {
        skipIndex = 1;
        if (winLevel == EnumWinLevel::Ultra) {
            skipIndex = 2, next = Next::Ultra;
            if (winlevels.size() > 2) ShowBigText(MulSaturated(winlevels[2], betMoney));
        }
    } else {
        skipIndex = 2, next = Next::UltraClose;
    }
    SkipTime(skipIndex < skipTimes.size() ? skipTimes[skipIndex] : 0.0f);
    EventBag::Invoke(EnumEvent::EvSn_SkipBigwin);
    switch (next) {
    case Next::Close: Launch(closeCor_, CloseCor(targetMoney)); break;
    case Next::Mega: Launch(currentWinCor_, MegaStep(targetMoney, true)); break;
    case Next::Ultra: Launch(currentWinCor_, UltraStep(targetMoney, true)); break;
    case Next::UltraClose: Launch(closeUltraWin_, CloseUltraWinCor(targetMoney)); break;
    }
}

} // namespace Tarvo::StageScene_v2::Play
