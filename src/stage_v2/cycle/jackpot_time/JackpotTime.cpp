#include "stage_v2/cycle/jackpot_time/JackpotTime.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/cycle/jackpot_time/TimeLeftText.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::SpinBar {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::HasFlag;
using State = Lib::EnumStageSceneState;

namespace {

constexpr float kBlink = 0.166f, kFly = 0.66f, kHalf = 0.5f;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.get()) go->SetActive(on);
}

} // namespace

int JackpotTime::ChipDayCnt() const { return gData ? gData->usr.uExt.chipDayCnt : 0; }
int JackpotTime::DailyMax() const { return gData ? gData->chip.dailyMax : 0; }

void JackpotTime::CheckDay() {
    if (!gData) return;
    auto& ext = gData->usr.uExt;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    if (ext.chipDay < today) {
        ext.chipDay = today;
        ext.chipDayCnt = 0;
    }
}

void JackpotTime::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (!gData) return;
    CheckDay();
    darkBack = gData->darkBack;
    if (engine::Image* chip = gaugeChip.get()) {
        if (engine::Image* face = chipImage.get()) chip->SetSprite(face->sprite());
        if (!gaugeChipTrans) gaugeChipTrans = dynamic_cast<engine::RectTransform*>(chip->transform());
    }
    if (engine::Image* top = gData->topChip.get())
        if (engine::Image* face = chipImage.get()) top->SetSprite(face->sprite());
    if (engine::Image* popup = gData->chipPopupText.get()) popup->SetSprite(chipPopupContent);
    if (engine::Image* popup = gData->jpTimePopupText.get()) popup->SetSprite(jpTimeContent);
    if (!chipTrans)
        if (engine::Image* face = chipImage.get()) chipTrans = dynamic_cast<engine::RectTransform*>(face->transform());
    if (engine::Transform* root = gData->chipTopFrameRoot.get()) {
        if (engine::GameObject* frame = jpChipFrame.get()) {
            for (engine::GameObject* child : std::vector<engine::GameObject*>(root->gameObject()->children()))
                if (child != frame) engine::Engine::Get().Destroy(child);
            frame->SetParent(root->gameObject(), false);
            frame->transform()->SetLocalPosition({0, 0, 0});
            frame->transform()->SetLocalScale({1, 1, 1});
        }
    }
    Init();
    gaugeMaxInv = Lib::UtilMath::Divide(1.0f, static_cast<float>(gaugeMax), 0.05f);
    if (gData->chipGauge >= gaugeMax) gData->chipGauge = gaugeMax - 1;
    if (gData->chipGauge < 0) gData->chipGauge = 0;
    Show(gaugeMaxInv * static_cast<float>(gData->chipGauge));

    EventBag::AddListening(EnumEvent::EvUI_JackpotCheck, this, &JackpotTime::CheckGauge);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeStart, this, &JackpotTime::EvJp_JpTimeStart);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeUpdate, this, &JackpotTime::EvJp_JpTimeUpdate);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeEnd, this, &JackpotTime::EvJp_JpTimeEnd);
    EventBag::AddListening(EnumEvent::Ev_BetChange, this, &JackpotTime::Ev_BetChange);
}

void JackpotTime::Init() {
    switch (gaugeType) {
    case GaugeType::Simple: GaugeIncrease = [this] { return GaugeIncreaseSimple(); }; break;
    case GaugeType::Fill: GaugeIncrease = [this] { return GaugeIncreaseFill(); }; break;
    case GaugeType::Slice: GaugeIncrease = [this] { return GaugeIncreaseSlice(); }; break;
    }
    SetGaugeMax();
    const bool open = !isStop && !isBidding && !fullGauge && ChipDayCnt() < DailyMax();
    SetActive(fullImage, !open);
}

void JackpotTime::Start() {
    if (!sData) return;
    sData->jackpotMyBet = 0;
    LookUpPeriod();
    if (engine::Image* chip = gaugeChip.get())
        if (engine::Image* face = chipImage.get()) chip->transform()->SetPosition(face->transform()->position());
    if (jpData) {
        sData->jackpotTimeAmount = jpData->jackpotCoin;
        sData->jackpotTopChip = jpData->baseChip;
        StartCoroutine(JpTimeStart());
    }
}

void JackpotTime::OnDestroy() {
    if (gData) {
        auto& prefs = platform::Preferences::Current();
        prefs.SetInt(Lib::GlobalData::kJackpotGaugeKey, gData->chipGauge);
        (void)prefs.Save();
    }
}

void JackpotTime::SetGaugeMax() {
    if (!gData) return;
    const auto& cnt = gData->chip.gaugeCnt;
    if (cnt.empty()) {
        gaugeMax = kDefaultGaugeMax; // no table: the field default
    } else {
        // A record that has never earned a chip counts -1: the first chip of the day.
        const auto day = static_cast<std::size_t>(std::max(ChipDayCnt(), 0));
        gaugeMax = day < cnt.size() ? cnt[day] : cnt.back();
    }
    gaugeMaxInv = Lib::UtilMath::Divide(1.0f, static_cast<float>(gaugeMax), 0.05f);
}

void JackpotTime::Click() {
    if (!gData || !sData) return;
    if (HasFlag(sData->enumStageState, State::Es_Bigwin) || HasFlag(gData->topState, Lib::EnumTopState::Es_Popup))
        return;
    if (isBidding) {
        BidPopup();
        return;
    }
    gData->UdpCheckStart(Lib::EnumActionState::JackpotCoinPopup, kCoinPopupLimit);
    EventBag::Trigger(EnumEvent::EvJp_JpCoinPopup);
}

void JackpotTime::BidPopup() { Lib::SendAct(gData.get(), Lib::kActJackpotBidPopup); }

void JackpotTime::CheckGauge() {
    CheckDay();
    if (isStop || isBidding || fullGauge) return;
    if (ChipDayCnt() < DailyMax() && GaugeIncrease) StartCoroutine(GaugeIncrease());
}

engine::Routine JackpotTime::GaugeIncreaseSimple() { return Increase(); }
engine::Routine JackpotTime::GaugeIncreaseFill() { return Increase(); }
engine::Routine JackpotTime::GaugeIncreaseSlice() { co_return; }

engine::Routine JackpotTime::Increase() {
    if (!gData || !sData) co_return;
    if (HasFlag(sData->enumStageState, State::Es_FS) || gData->chipGauge == gaugeMax) co_return;
    isGaugeAction = true;
    const float start = gaugeMaxInv * static_cast<float>(gData->chipGauge);
    float end = gaugeMaxInv * static_cast<float>(gData->chipGauge + gaugeUnit);
    gData->chipGauge += gaugeUnit;
    if (gData->chipGauge >= gaugeMax) {
        fullGauge = true;
        gData->chipGauge -= gaugeMax;
        end = 1;
    }
    if (!gaugeCor) {
        gaugeCor = StartCoroutine(ChangeGauge(start, end, 1));
        co_return;
    }
    co_await engine::WaitWhile([this] { return static_cast<bool>(gaugeCor); });
    gaugeCor = StartCoroutine(ChangeGauge(current, end, 1));
}

bool JackpotTime::Held() const {
    return HasFlag(sData->enumStageState, State::Es_BonusGame) || HasFlag(sData->enumStageState, State::Es_Pause) ||
           HasFlag(gData->topState, Lib::EnumTopState::Es_Popup);
}

void JackpotTime::Show(float v) {
    switch (gaugeType) {
    case GaugeType::Fill:
        if (engine::Image* g = gauge.get()) g->SetFillAmount(v);
        break;
    case GaugeType::Simple:
        if (engine::Image* g = gauge.get()) {
            const engine::Vector3 p = g->transform()->localPosition();
            g->transform()->SetLocalPosition(
                {gaugeStartPosition + v * (gaugeEndPosition - gaugeStartPosition), p.y, 0});
        }
        break;
    case GaugeType::Slice: break;
    }
}

void JackpotTime::ShowChipImage() {
    if (engine::Image* face = chipImage.get()) {
        if (!face->gameObject()->activeSelf()) face->gameObject()->SetActive(true);
        if (engine::RectTransform* t = chipTrans.get()) engine::Tweens::Scale(t, 1.0f, kHalf);
    }
}

engine::Routine JackpotTime::ChangeGauge(float start, float end, float rate) {
    float progress = 0;
    for (;;) {
        if (!Held()) {
            progress = std::min(progress + engine::Time::smoothDeltaTime() * rate, 1.0f);
            const float v = std::clamp(start + (end - start) * progress, 0.0f, 1.0f);
            Show(v);
            current = v;
            if (progress >= 1.0f) break;
        }
        co_await engine::NextFrame{};
    }
    if (end != 1.0f) {
        ShowChipImage();
        gaugeCor = {};
        isGaugeAction = false;
        co_return;
    }

    // A chip is earned: the flight, then the server's act; the day's counter is what the server answers.
    co_await MoveChip();
    if (ChipDayCnt() < DailyMax()) {
        Lib::SendAct(gData.get(), Lib::kActGaugeChip);
    }
    CheckDay();
    SetGaugeMax();
    if (ChipDayCnt() >= DailyMax()) SetActive(fullImage, true);
    fullGauge = false;

    const float target = std::clamp(gaugeMaxInv * static_cast<float>(gData->chipGauge), 0.0f, 1.0f);
    progress = 0;
    for (;;) {
        if (!Held()) {
            progress = std::min(progress + 2.0f * engine::Time::smoothDeltaTime(), 1.0f);
            const float v = 1.0f + (target - 1.0f) * progress;
            Show(v);
            current = v;
            if (progress >= 1.0f) break;
        }
        co_await engine::NextFrame{};
    }
    ShowChipImage();
    gaugeCor = {};
    isGaugeAction = false;
}

engine::Routine JackpotTime::MoveChip() {
    engine::Ref<engine::Image> chip = gaugeChip;
    engine::Image* face = chipImage.get();
    if (chip && face) {
        chip->transform()->SetPosition(face->transform()->position());
        if (engine::RectTransform* t = gaugeChipTrans.get())
            if (engine::RectTransform* size = chipTrans.get()) t->SetSizeDelta(size->sizeDelta());
        chip->transform()->SetLocalScale({1, 1, 1});
        chip->SetColor(engine::Color::white());
        chip->gameObject()->SetActive(true);
    }
    if (face) face->gameObject()->SetActive(false);
    if (engine::RectTransform* t = chipTrans.get()) t->SetLocalScale({0, 0, 0});
    co_await engine::WaitForSeconds(kHalf);
    if (!chip) co_return;

    const engine::Color clear = Lib::GlobalData::transparentColor, white = engine::Color::white();
    for (int blink = 0; blink < 2; ++blink) {
        engine::UiTweens::Color(chip.get(), clear, kBlink);
        co_await engine::WaitForSeconds(kBlink);
        engine::UiTweens::Color(chip.get(), white, kBlink);
        if (blink == 0) co_await engine::WaitForSeconds(kBlink);
    }
    if (!chip) co_return;
    engine::Tweens::LocalMoveX(chip->transform(), -61, kFly).SetEase(engine::Ease::InQuad);
    engine::Tweens::LocalMoveY(chip->transform(), 0, kFly);
    co_await engine::WaitForSeconds(kFly);
    if (!chip) co_return;
    if (sData && sData->features.setSoundType) sData->features.setSoundType(kSoundChipGet);
    Lib::EventBag::Invoke(EnumEvent::EvSn_Play);
    engine::Tweens::Scale(chip->transform(), 2.0f, kHalf);
    engine::UiTweens::Fade(chip.get(), 0.0f, kHalf);
    co_await engine::WaitForSeconds(kHalf);
    if (chip) chip->gameObject()->SetActive(false);
}

void JackpotTime::LookUpPeriod() {
    jpData.reset();
    if (!gData || !sData) return;
    const std::string key = Lib::TextFormat::Format("{0}:{1}", sData->gameId, sData->stageClassLevel);
    auto it = gData->jackpotTimeStages.find(key);
    if (it != gData->jackpotTimeStages.end()) jpData = it->second;
}

void JackpotTime::EvJp_JpTimeStart() {
    if (!sData) return;
    sData->jackpotMyBet = 0;
    LookUpPeriod();
    if (!jpData) return;
    sData->jackpotTimeAmount = jpData->jackpotCoin;
    sData->jackpotTopChip = jpData->baseChip;
    endTime = jpData->endTime;
    StartCoroutine(JpTimer());
    StartCoroutine(JpTimeStart());
}

void JackpotTime::TriggerPages() {
    if (engine::Animator* a = titleChange.get()) a->SetTrigger("next");
    for (auto& page : pageChange)
        if (engine::Animator* a = page.get()) a->SetTrigger("next");
}

engine::Routine JackpotTime::JpTimeStart() {
    isBidding = true;
    isStop = true;
    SetText(currentJackpotAmount, std::to_string(sData->jackpotTimeAmount));
    EvJp_JpTimeUpdate();
    co_await engine::WaitWhile([this] { return isGaugeAction; });
    Lib::SendAct(gData.get(), Lib::kActJackpotStanding);
    SetActive(jackpotTimeEffect, true);
    TriggerPages();
    const float len = titleChange ? titleChange->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    if (len > 0) co_await engine::WaitForSeconds(len);
    isStop = false;
    while (isBidding) {
        co_await engine::WaitForSeconds(3);
        if (!isBidding) break;
        if (!isStop)
            if (engine::Animator* a = jackpotTimeChange.get()) a->SetTrigger("next");
    }
}

engine::Routine JackpotTime::JpTimer() {
    std::int64_t left = endTime - engine::Clock::UnixSeconds();
    while (left > 0) {
        SetText(timerText, TimeLeftText(left));
        co_await engine::WaitForSeconds(1);
        left -= 1;
    }
    SetText(timerText, "00:00");
}

void JackpotTime::EvJp_JpTimeUpdate() {
    if (!sData) return;
    SetText(topBetAmount, std::to_string(sData->jackpotTopChip));
    SetText(playerBetAmount, std::to_string(sData->jackpotMyBet));
}

void JackpotTime::EvJp_JpTimeEnd() {
    isBidding = false;
    isStop = false;
    SetActive(jackpotTimeEffect, false);
    TriggerPages();
    // The winner's chips are the server's to settle: a peer's message naming the player as top bidder
    // changes nothing on the device; the settled chips arrive with the next chip change.
}

void RegisterJackpotTime(engine::ComponentRegistry& r) {
    r.Register<JackpotTime>("JackpotTime", [](engine::ComponentBuilder<JackpotTime>& b) {
        using J = JackpotTime;
        b.Field("gaugeType", &J::gaugeType)
            .Field("gauge", &J::gauge)
            .Field("gaugeStartPosition", &J::gaugeStartPosition)
            .Field("gaugeEndPosition", &J::gaugeEndPosition)
            .Field("gaugeChip", &J::gaugeChip)
            .Field("chipImage", &J::chipImage)
            .Field("chipPopupContent", &J::chipPopupContent)
            .Field("jpTimeContent", &J::jpTimeContent)
            .Field("jpChipFrame", &J::jpChipFrame)
            .Field("fullImage", &J::fullImage)
            .Field("jackpotTimeEffect", &J::jackpotTimeEffect)
            .Field("currentJackpotAmount", &J::currentJackpotAmount)
            .Field("topBetAmount", &J::topBetAmount)
            .Field("playerBetAmount", &J::playerBetAmount)
            .Field("timerText", &J::timerText)
            .Field("jackpotTimeChange", &J::jackpotTimeChange)
            .Field("titleChange", &J::titleChange)
            .Field("pageChange", &J::pageChange)
            .Field("gaugeUnit", &J::gaugeUnit);
    });
}

} // namespace Tarvo::StageScene_v2::SpinBar
