#pragma once
// What both engines' guest-train plots show alike: a collected guest flying to the platform, a walking
// guest taken from the pool, the new train placed at the left edge of the screen, the train moving along
// its track, and the free-spin total multiplied by the train's multiplier with its count-up. Each engine
// keeps its own rules (when guests show, count and board; what the levels are); the hub is a template
// parameter where its fields are read.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/CommonSetting.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/records/StageEnums.h"
#include "stage_kernel/reels/presentation/Train.h"

namespace Tarvo::StageKernel {

// The flying guest (the parent of `icon`) goes from `from` to `to`, shrinking, over `seconds`; then it is
// hidden and put back where it was.
engine::Routine FlyCollect(engine::Ref<engine::SpriteRenderer> icon, const engine::Sprite* sprite, engine::Vector3 from,
                           engine::Vector3 to, float seconds);

// A walking guest from the pool `poolName` under `parent`, showing `head`, its animation event bound to
// `onEvent`; none without the pool. The caller places it.
engine::Animator* SpawnWalker(const std::string& poolName, const std::string& templateName, engine::GameObject* parent,
                              const engine::Sprite* head, std::function<void(engine::Ref<engine::Animator>)> onEvent);

// Moves every object of the train right by `dx`.
void MoveTrain(const std::deque<engine::Ref<engine::Transform>>& cars, float dx);

// When the front object of the train is past `edge`, it leaves the track (a car is disabled, the
// locomotive, kind 0, hidden) and the answer is true.
bool LeaveTrack(std::deque<engine::Ref<engine::Transform>>& cars, std::vector<int>& kinds, float edge,
                const char* disableText);

// What the new train's arrival shows and hides.
struct RollInView {
    engine::Ref<engine::Animator> firstTrainAni;
    std::vector<engine::Ref<engine::Animator>> bonusStartAni;
    engine::Ref<engine::Animator> bonusUI;
    engine::Ref<engine::Text> moneyText;
    float stop = 0;     // world x where the locomotive stops
    float speed = 0;    // world units a second
    float interval = 0; // seconds before the stage plays again
};

// The new train rolls in until its locomotive reaches `stop` (a popup holds it); then the bonus scenery
// goes, `arrived` clears the engine's bonus flags, the spin bar comes up, and after the interval the stage
// plays again with the spin bar on. `track` answers the plot's train, none once the plot is gone.
template <class Hub>
engine::Routine RollInTrain(engine::Ref<Hub> hub, engine::Ref<Lib::GlobalData> gd,
                            std::function<std::deque<engine::Ref<engine::Transform>>*()> track, RollInView v,
                            std::function<void(Hub&)> arrived) {
    static const int disappear = engine::Animator::StringToHash("disappear");
    static const int reset = engine::Animator::StringToHash("reset");
    for (;;) {
        engine::Animator* loco = v.firstTrainAni.get();
        if (!loco || loco->transform()->position().x >= v.stop) break;
        co_await engine::NextFrame{};
        if (const Lib::GlobalData* g = gd.get(); g && HasFlag(g->topState, Lib::EnumTopState::Es_Popup)) continue;
        std::deque<engine::Ref<engine::Transform>>* cars = track ? track() : nullptr;
        if (!cars) co_return;
        MoveTrain(*cars, engine::Time::smoothDeltaTime() * v.speed);
    }
    if (engine::Animator* a = v.firstTrainAni.get()) a->SetTrigger(reset);
    Hub* sd = hub.get();
    if (!sd) co_return;
    if (arrived) arrived(*sd);
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_SpinbarUp);
    for (const auto& a : v.bonusStartAni)
        if (engine::Animator* p = a.get(); p && p->HasState(0, disappear)) p->Play(disappear);
    if (engine::Animator* ui = v.bonusUI.get(); ui && ui->gameObject()) ui->gameObject()->SetActive(false);
    if (engine::Text* t = v.moneyText.get()) t->SetText("0");
    co_await engine::WaitForSeconds(v.interval);
    if (Hub* s = hub.get()) {
        s->effectQueue.clear();
        s->stageState |= Lib::EnumStageSceneState::Es_Play;
    }
    Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_SpinbarOn);
}

// Where an object of half width `half` stands just outside the left edge of the main camera's view.
[[nodiscard]] float LeftEdge(float half);

// The new train of `level` at the left edge of the screen: the locomotive just outside it and the first
// car (view 0 of kind 1) the fixed gap behind, both shown; the track holds the two. Answers the first car.
template <class Row>
auto PlaceNewTrain(engine::Animator* loco, engine::SpriteRenderer* locoSprite,
                   const std::vector<std::vector<engine::Sprite>>& bodies, int level, std::vector<Row>& rows,
                   std::deque<engine::Ref<engine::Transform>>& cars, std::vector<int>& kinds)
    -> decltype(rows[0].Item(0)) {
    constexpr float kFirstCarGap = 11.763137f;
    const auto body = [&bodies, level](std::size_t kind) -> const engine::Sprite* {
        if (level < 0 || static_cast<std::size_t>(level) >= bodies.size() ||
            kind >= bodies[static_cast<std::size_t>(level)].size())
            return nullptr;
        return &bodies[static_cast<std::size_t>(level)][kind];
    };
    engine::Transform* front = loco ? loco->transform() : nullptr;
    if (front) {
        const float half = !bodies.empty() && !bodies[0].empty() ? bodies[0][0].size().x * 0.5f : 0.0f;
        engine::Vector3 p = front->position();
        p.x = LeftEdge(half);
        front->SetPosition(p);
        if (const engine::Sprite* s = body(0); s && locoSprite) locoSprite->SetSprite(*s);
        front->gameObject()->SetActive(true);
        cars.emplace_back(front);
        kinds.push_back(0);
    }
    decltype(rows[0].Item(0)) first{};
    if (rows.size() > 1) first = rows[1].Item(0);
    if (Train* car = first.get()) {
        engine::Vector3 p = car->transform()->position();
        p.x = (front ? front->position().x : 0) - kFirstCarGap;
        car->transform()->SetPosition(p);
        if (const engine::Sprite* s = body(1)) car->ChangeColor(*s);
        car->gameObject()->SetActive(true);
        car->TextOff();
        cars.emplace_back(car->transform());
        kinds.push_back(1);
    }
    return first;
}

// The labels of the free-spin result.
struct FsResultView {
    engine::Ref<engine::Text> fsAmountResultText, fsResultMoney, fsResultFormulaText;
    engine::Ref<engine::Image> fsResultTrain;
    const engine::Sprite* trainSprite = nullptr; // the train of the level
};

// The end of free spins: the total before the multiplier shown, the total multiplied (truncated, held
// inside the int range), the formula shown, the multiplier back at 1, the paid amount in the room's
// analytics. Answers the total before the multiplier; the caller opens the result popup.
template <class Hub>
std::int64_t MultiplyFsTotal(Hub& sd, const Lib::GlobalData& gd, const FsResultView& v) {
    if (engine::Text* t = v.fsAmountResultText.get()) t->SetText(std::to_string(sd.fsMax));
    if (engine::Text* t = v.fsResultMoney.get()) t->SetText(Lib::UtilString::MoneyFormat(sd.fsTotalMoney));
    const std::int64_t old = sd.fsTotalMoney;
    const float paid = sd.multiplier * static_cast<float>(sd.fsTotalMoney);
    sd.fsTotalMoney = std::isfinite(paid) ? static_cast<int>(std::clamp<double>(paid, std::numeric_limits<int>::min(),
                                                                                std::numeric_limits<int>::max()))
                                          : 0;
    if (engine::Text* t = v.fsResultFormulaText.get())
        t->SetText(Lib::TextFormat::Format("{0}X{1:N1}={2} c", Lib::UtilString::MoneyFormat(old), sd.multiplier,
                                           Lib::UtilString::MoneyFormat(sd.fsTotalMoney)));
    sd.multiplier = 1;
    if (engine::Image* img = v.fsResultTrain.get(); img && v.trainSprite) img->SetSprite(*v.trainSprite);
    if (sd.uLocClass) {
        const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
        const int pay = Lib::UtilMath::Divide(sd.fsTotalMoney, factor, 0);
        sd.uLocClass->analyticsData.fsPayAmount = pay;
        sd.uLocClass->analyticsData.winCoin_bonus += pay;
    }
    return old;
}

// The free-spin result counts up from `from` to `to` in about a second, then shows `to`; `done` runs at
// the end.
engine::Routine CountFsResult(engine::Ref<engine::Text> label, std::int64_t from, std::int64_t to,
                              std::function<void()> done);

} // namespace Tarvo::StageKernel
