#pragma once
// The panel in the spin bar with the daily chip gauge and the jackpot-time pages.
//
// The gauge: every spin adds a unit; a full gauge earns one chip through act 19000, flies a chip towards
// the top bar and starts again with the units left over. The gauge's size follows the chips earned today
// (the chip table's gaugeCnt), and no gauge moves once today's chips (dailyMax) are earned. The day's
// counter is the server's: the panel reads it back after each chip act and never counts ahead of it.
//
// The jackpot-time pages: while a timed jackpot runs for this stage and room class, the panel shows its
// prize, the top bid, the player's bid and the time left, and a tap asks for the bid popup instead of the
// chip popup. Only the socket act client starts such a period.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/events/ActId.h"
#include "core/records/stage/JackpotTimeData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::SpinBar {

class JackpotTime : public engine::Component {
public:
    enum class GaugeType : int { Simple = 0, Fill = 1, Slice = 2 };
    using CoroutineDelegate = std::function<engine::Routine()>;

    // The acts it sends, by their numbers (named in core/events/ActId.h).
    static constexpr int kAct19000 = Lib::kActGaugeChip, kAct17200 = Lib::kActJackpotBidPopup,
                         kAct17300 = Lib::kActJackpotStanding;
    static constexpr int kSoundChipGet = 140;
    static constexpr float kCoinPopupLimit = 5;
    static constexpr int kDefaultGaugeMax = 1000;

    engine::Ref<Lib::GlobalData> gData;
    StageSceneData* sData = nullptr;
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

// Registers JackpotTime for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterJackpotTime(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::SpinBar
