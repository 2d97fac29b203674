#pragma once
// The panel in the spin bar with the daily chip gauge and the jackpot-time pages, whichever engine plays
// the stage. `Names` are the engine's names: its data hub (`Hub`) and the sound of a chip earned
// (`ChipSound`).
//
// The gauge: every spin adds a unit; a full gauge earns one chip through act 19000, sent at once so that no
// later act takes its place, flies a chip towards the top bar and starts again with the units left over.
// The gauge's size follows the chips earned today (the chip table's gaugeCnt), and no gauge moves once
// today's chips (dailyMax) are earned. The day's counter is the server's: the panel reads it back after
// each chip act and never counts ahead of it.
//
// The jackpot-time pages: while a timed jackpot runs for this stage and room class, the panel shows its
// prize, the top bid, the player's bid and the time left, and a tap asks for the bid popup instead of the
// chip popup. Only the socket act client starts such a period; a peer's message never changes the
// player's chips.
//
// The steps are defined here; each engine instantiates the panel once.

#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/records/user/User.h"
#include "core/settings/ChipSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/cycle/jackpot_time/TimeLeftText.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

namespace jackpot_time {

inline constexpr float kBlink = 0.166f, kFly = 0.66f, kHalf = 0.5f;

inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

inline void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.get()) go->SetActive(on);
}

} // namespace jackpot_time

template <class Names>
class JackpotTimeFrame : public engine::Component {
public:
    using Hub = typename Names::Hub;
    using EnumEvent = Lib::EnumEvent;
    using EventBag = Lib::EventBag;
    using State = Lib::EnumStageSceneState;

    enum class GaugeType : int { Simple = 0, Fill = 1, Slice = 2 };
    using CoroutineDelegate = std::function<engine::Routine()>;

    // The acts it sends, by their numbers (named in core/events/ActId.h).
    static constexpr int kAct19000 = Lib::kActGaugeChip, kAct17200 = Lib::kActJackpotBidPopup,
                         kAct17300 = Lib::kActJackpotStanding;
    static constexpr int kSoundChipGet = 140;
    static constexpr float kCoinPopupLimit = 5;
    static constexpr int kDefaultGaugeMax = 1000;

    engine::Ref<Lib::GlobalData> gData;
    Hub* sData = nullptr;
    engine::Ref<engine::GameObject> darkBack;
    GaugeType gaugeType = GaugeType::Simple;
    engine::Ref<engine::Image> gauge;
    float gaugeStartPosition = 0, gaugeEndPosition = 0;
    engine::Ref<engine::Image> gaugeChip; // the flying chip
    engine::Ref<engine::RectTransform> gaugeChipTrans;
    engine::Ref<engine::Image> chipImage;
    engine::Ref<engine::RectTransform> chipTrans;
    engine::Sprite chipPopupContent, jpTimeContent;
    engine::Ref<engine::GameObject> jpChipFrame;
    engine::Ref<engine::GameObject> fullImage;
    engine::RoutineHandle gaugeCor;
    engine::Ref<engine::GameObject> jackpotTimeEffect;
    engine::Ref<engine::Text> currentJackpotAmount, topBetAmount, playerBetAmount, timerText;
    engine::Ref<engine::Animator> jackpotTimeChange, titleChange;
    std::vector<engine::Ref<engine::Animator>> pageChange;
    CoroutineDelegate GaugeIncrease;
    int gaugeMax = kDefaultGaugeMax;
    std::int64_t endTime = 0; // unix seconds
    float gaugeMaxInv = 0;
    float current = 0;
    int gaugeUnit = 1;
    bool isBidding = false, isStop = false, isGaugeAction = false, fullGauge = false;
    std::optional<Lib::JackpotTimeData> jpData;
    bool isquitting = false;

    void Click();
    void BidPopup();
    void CheckGauge();
    void SetGaugeMax();
    void EvJp_JpTimeStart();
    void EvJp_JpTimeUpdate();
    void EvJp_JpTimeEnd();
    void Ev_BetChange() { SetGaugeMax(); }

    engine::Routine GaugeIncreaseSimple();
    engine::Routine GaugeIncreaseFill();
    engine::Routine GaugeIncreaseSlice();
    engine::Routine MoveChip();
    engine::Routine JpTimeStart();
    engine::Routine JpTimer();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::Routine Increase();
    engine::Routine ChangeGauge(float start, float end, float rate);
    void Show(float v);
    [[nodiscard]] bool Held() const;
    void CheckDay();
    void Init();
    void LookUpPeriod();
    void ShowChipImage();
    void TriggerPages();
    [[nodiscard]] int ChipDayCnt() const;
    [[nodiscard]] int DailyMax() const;
};

template <class Names>
int JackpotTimeFrame<Names>::ChipDayCnt() const {
    return gData ? gData->usr.uExt.chipDayCnt : 0;
}
template <class Names>
int JackpotTimeFrame<Names>::DailyMax() const {
    return gData ? gData->chip.dailyMax : 0;
}

template <class Names>
void JackpotTimeFrame<Names>::CheckDay() {
    if (!gData) return;
    auto& ext = gData->usr.uExt;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    if (ext.chipDay < today) {
        ext.chipDay = today;
        ext.chipDayCnt = 0;
    }
}

template <class Names>
void JackpotTimeFrame<Names>::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = Hub::Instance();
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

    EventBag::AddListening(EnumEvent::EvUI_JackpotCheck, this, &JackpotTimeFrame::CheckGauge);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeStart, this, &JackpotTimeFrame::EvJp_JpTimeStart);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeUpdate, this, &JackpotTimeFrame::EvJp_JpTimeUpdate);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeEnd, this, &JackpotTimeFrame::EvJp_JpTimeEnd);
    EventBag::AddListening(EnumEvent::Ev_BetChange, this, &JackpotTimeFrame::Ev_BetChange);
}

template <class Names>
void JackpotTimeFrame<Names>::Init() {
    switch (gaugeType) {
    case GaugeType::Simple: GaugeIncrease = [this] { return GaugeIncreaseSimple(); }; break;
    case GaugeType::Fill: GaugeIncrease = [this] { return GaugeIncreaseFill(); }; break;
    case GaugeType::Slice: GaugeIncrease = [this] { return GaugeIncreaseSlice(); }; break;
    }
    SetGaugeMax();
    const bool open = !isStop && !isBidding && !fullGauge && ChipDayCnt() < DailyMax();
    jackpot_time::SetActive(fullImage, !open);
}

template <class Names>
void JackpotTimeFrame<Names>::Start() {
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

template <class Names>
void JackpotTimeFrame<Names>::OnDestroy() {
    if (gData) {
        auto& prefs = platform::Preferences::Current();
        prefs.SetInt(Lib::GlobalData::kJackpotGaugeKey, gData->chipGauge);
        (void)prefs.Save();
    }
}

template <class Names>
void JackpotTimeFrame<Names>::SetGaugeMax() {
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

template <class Names>
void JackpotTimeFrame<Names>::Click() {
    if (!gData || !sData) return;
    if (Lib::HasFlag(sData->stageState, State::Es_Bigwin) || Lib::HasFlag(gData->topState, Lib::EnumTopState::Es_Popup))
        return;
    if (isBidding) {
        BidPopup();
        return;
    }
    gData->UdpCheckStart(Lib::EnumActionState::JackpotCoinPopup, kCoinPopupLimit);
    EventBag::Trigger(EnumEvent::EvJp_JpCoinPopup);
}

template <class Names>
void JackpotTimeFrame<Names>::BidPopup() {
    Lib::SendAct(gData.get(), Lib::kActJackpotBidPopup);
}

template <class Names>
void JackpotTimeFrame<Names>::CheckGauge() {
    CheckDay();
    if (isStop || isBidding || fullGauge) return;
    if (ChipDayCnt() < DailyMax() && GaugeIncrease) StartCoroutine(GaugeIncrease());
}

template <class Names>
engine::Routine JackpotTimeFrame<Names>::GaugeIncreaseSimple() {
    return Increase();
}
template <class Names>
engine::Routine JackpotTimeFrame<Names>::GaugeIncreaseFill() {
    return Increase();
}
template <class Names>
engine::Routine JackpotTimeFrame<Names>::GaugeIncreaseSlice() {
    co_return;
}

template <class Names>
engine::Routine JackpotTimeFrame<Names>::Increase() {
    if (!gData || !sData) co_return;
    if (Lib::HasFlag(sData->stageState, State::Es_FS) || gData->chipGauge == gaugeMax) co_return;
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

template <class Names>
bool JackpotTimeFrame<Names>::Held() const {
    return Lib::HasFlag(sData->stageState, State::Es_BonusGame) || Lib::HasFlag(sData->stageState, State::Es_Pause) ||
           Lib::HasFlag(gData->topState, Lib::EnumTopState::Es_Popup);
}

template <class Names>
void JackpotTimeFrame<Names>::Show(float v) {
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

template <class Names>
void JackpotTimeFrame<Names>::ShowChipImage() {
    if (engine::Image* face = chipImage.get()) {
        if (!face->gameObject()->activeSelf()) face->gameObject()->SetActive(true);
        if (engine::RectTransform* t = chipTrans.get()) engine::Tweens::Scale(t, 1.0f, jackpot_time::kHalf);
    }
}

template <class Names>
engine::Routine JackpotTimeFrame<Names>::ChangeGauge(float start, float end, float rate) {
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
    if (ChipDayCnt() >= DailyMax()) jackpot_time::SetActive(fullImage, true);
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

template <class Names>
engine::Routine JackpotTimeFrame<Names>::MoveChip() {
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
    co_await engine::WaitForSeconds(jackpot_time::kHalf);
    if (!chip) co_return;

    const engine::Color clear = Lib::GlobalData::transparentColor, white = engine::Color::white();
    for (int blink = 0; blink < 2; ++blink) {
        engine::UiTweens::Color(chip.get(), clear, jackpot_time::kBlink);
        co_await engine::WaitForSeconds(jackpot_time::kBlink);
        engine::UiTweens::Color(chip.get(), white, jackpot_time::kBlink);
        if (blink == 0) co_await engine::WaitForSeconds(jackpot_time::kBlink);
    }
    if (!chip) co_return;
    engine::Tweens::LocalMoveX(chip->transform(), -61, jackpot_time::kFly).SetEase(engine::Ease::InQuad);
    engine::Tweens::LocalMoveY(chip->transform(), 0, jackpot_time::kFly);
    co_await engine::WaitForSeconds(jackpot_time::kFly);
    if (!chip) co_return;
    if (sData) Names::ChipSound(*sData, kSoundChipGet);
    engine::Tweens::Scale(chip->transform(), 2.0f, jackpot_time::kHalf);
    engine::UiTweens::Fade(chip.get(), 0.0f, jackpot_time::kHalf);
    co_await engine::WaitForSeconds(jackpot_time::kHalf);
    if (chip) chip->gameObject()->SetActive(false);
}

template <class Names>
void JackpotTimeFrame<Names>::LookUpPeriod() {
    jpData.reset();
    if (!gData || !sData) return;
    const std::string key = Lib::TextFormat::Format("{0}:{1}", sData->gameId, sData->stageClassLevel);
    auto it = gData->jackpotTimeStages.find(key);
    if (it != gData->jackpotTimeStages.end()) jpData = it->second;
}

template <class Names>
void JackpotTimeFrame<Names>::EvJp_JpTimeStart() {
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

template <class Names>
void JackpotTimeFrame<Names>::TriggerPages() {
    if (engine::Animator* a = titleChange.get()) a->SetTrigger("next");
    for (auto& page : pageChange)
        if (engine::Animator* a = page.get()) a->SetTrigger("next");
}

template <class Names>
engine::Routine JackpotTimeFrame<Names>::JpTimeStart() {
    isBidding = true;
    isStop = true;
    jackpot_time::SetText(currentJackpotAmount, std::to_string(sData->jackpotTimeAmount));
    EvJp_JpTimeUpdate();
    co_await engine::WaitWhile([this] { return isGaugeAction; });
    Lib::SendAct(gData.get(), Lib::kActJackpotStanding);
    jackpot_time::SetActive(jackpotTimeEffect, true);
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

template <class Names>
engine::Routine JackpotTimeFrame<Names>::JpTimer() {
    std::int64_t left = endTime - engine::Clock::UnixSeconds();
    while (left > 0) {
        jackpot_time::SetText(timerText, StageKernel::TimeLeftText(left));
        co_await engine::WaitForSeconds(1);
        left -= 1;
    }
    jackpot_time::SetText(timerText, "00:00");
}

template <class Names>
void JackpotTimeFrame<Names>::EvJp_JpTimeUpdate() {
    if (!sData) return;
    jackpot_time::SetText(topBetAmount, std::to_string(sData->jackpotTopChip));
    jackpot_time::SetText(playerBetAmount, std::to_string(sData->jackpotMyBet));
}

template <class Names>
void JackpotTimeFrame<Names>::EvJp_JpTimeEnd() {
    isBidding = false;
    isStop = false;
    jackpot_time::SetActive(jackpotTimeEffect, false);
    TriggerPages();
    // The winner's chips are the server's to settle: a peer's message naming the player as top bidder
    // changes nothing on the device; the settled chips arrive with the next chip change.
}

// Registers the panel's scene fields on the engine's builder.
template <class S>
void RegisterJackpotTimeFields(engine::ComponentBuilder<S>& b) {
    using J = S;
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
}

} // namespace Tarvo::StageKernel
