// Stage 1500's payout of a dead fish and the gold turtle that crosses the tank when free spins begin.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "engine/object/Engine.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

namespace {
template <class T>
T At(const std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}
} // namespace

// ----- Payout -----

void Plot1500::OnFishClick() {
    if (!deadfish) {
        if (engine::Animator* a = FishAnim()) a->SetTrigger("flap");
        // A tap on the swimming fish hurries it for the rest of this swim.
        const int gi = std::clamp(growthIdx, 0, 3);
        if (fishMoveCor_ && static_cast<std::size_t>(gi) < growthClickSpd.size())
            swimSpeed_ *= growthClickSpd[static_cast<std::size_t>(gi)];
        return;
    }
    if (isFinish) return;
    isFinish = true;
    // A tap during the rise leaves the fish where it is, without the arrow.
    if (riseCor_.IsRunning()) StopCoroutine(riseCor_);
    if (engine::Animator* a = FishAnim()) a->SetTrigger("next");
    growthLevel = growthIdx = 0;
    if (arrow) arrow->SetActive(false);
    for (Food* f : foods)
        if (f->collider) f->collider->SetEnabled(true);
    StartCoroutine(TextClearCor(saveCoinText, currentCoin));
    StartCoroutine(TextClearCor(normalCoinText, currentCoin));
    StartCoroutine(TextClearCor(bonusCoinText, currentBonusCoin));
    StartCoroutine(PayoutRoutine());
}

bool Plot1500::FreeSpinsHold() const {
    const StageSceneData* sd = sData.get();
    if (!sd) return false;
    // The count-up that follows the last free spin hands its end to the run's close, never to the tank,
    // so the tank's payout waits until a spin after the run has ended.
    return HasFlag(sd->enumStageState, SS::Es_FS) ||
           (HasFlag(sd->preState, SS::Es_FS) && !HasFlag(sd->nextState, SS::Es_FS));
}

engine::Routine Plot1500::PayoutRoutine() {
    while (Busy() || FreeSpinsHold()) co_await engine::WaitForSeconds(0.5f);
    if (StageSceneData* sd = sData.get()) sd->enumStageState = sd->enumStageState | SS::Es_Pause;
    const std::int64_t paid = static_cast<std::int64_t>(currentCoin) + currentBonusCoin;
    engine::Ref<engine::Text> label = plotWinMoneyText;
    if (label) {
        // The label's first showing can give it its layout transform: the transform is taken after it.
        label->gameObject()->SetActive(true);
        engine::Transform* t = label->transform();
        if (saveCoinText) t->SetPosition(saveCoinText->transform()->position());
        t->SetLocalScale({0, 0, 1});
        label->SetColor(engine::Color::white());
        label->SetText("0");
        engine::Tweens::Scale(t, 1, 1);
        engine::Tweens::LocalMoveY(t, 0, 1);
    }
    // The payout counts up over a second as the label comes in.
    for (float k = 0; k < 1;) {
        if (label)
            label->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(static_cast<double>(paid) * k)));
        co_await engine::NextFrame{};
        k += engine::Time::smoothDeltaTime();
    }
    if (label) label->SetText(Lib::UtilString::MoneyFormat(paid));
    co_await engine::NextFrame{};
    if (label) {
        engine::Transform* t = label->transform();
        engine::Tweens::Scale(t, 2, 1);
        co_await engine::Tweens::MoveX(t, 0, 1);
    } else {
        co_await engine::WaitForSeconds(1);
    }
    if (label) {
        engine::Text* l = label.get();
        co_await engine::Tweens::Colour(
            l, [l] { return l->color(); }, [l](engine::Color c) { l->SetColor(c); }, engine::Color{1, 1, 1, 0}, 1);
    } else {
        co_await engine::WaitForSeconds(1);
    }
    if (gData) gData->coinAniMoney = static_cast<std::int64_t>(currentCoin) + currentBonusCoin;
    ++payoutsStarted_;
    EventBag::Trigger(EnumEvent::EvCa_PlaySt);
}

void Plot1500::EvCa_PlayEn() {
    if (payoutsStarted_ <= 0) return;
    --payoutsStarted_;
    PayoutEnd();
}

void Plot1500::PayoutEnd() {
    if (sData) sData->coin11500 = currentBonusCoin + currentCoin;
    Lib::SendAct(gData.get(), Lib::kActPlotCoin, {.ty = 1500});
    currentCoin = currentBonusCoin = 0;
    ShowCoins();
    StartCoroutine(PayoutAfter());
}

engine::Routine Plot1500::PayoutAfter() {
    co_await engine::WaitForSeconds(1);
    StageSceneData* sd = sData.get();
    if (sd) {
        sd->enumStageState = sd->enumStageState & ~SS::Es_Pause;
        if (HasFlag(sd->enumStageState, SS::Es_Auto)) EventBag::Trigger(EnumEvent::Ev_Spin);
    }
    if (fish) fish->SetActive(false);
    ResetPlot();
    EventBag::Trigger(EnumEvent::Ev_ResetPlot);
}

bool Plot1500::ResetPlot() {
    StageSceneData* sd = sData.get();
    if (sd) {
        Lib::StageInfo& info = sd->ClassInfo();
        if (info.tbm != Lib::StageInfo::kUnsetPool && info.tbm < 0)
            info.tbm -= static_cast<std::int64_t>(sd->tbmInitPer * static_cast<float>(info.tbm));
    }
    SetGaugeLength(0, 0);
    if (PlotData* r = Row(1)) SetGaugeLength(1, r->gaugeMax);
    if (sd && sd->nStep >= 0 && sd->stageClassLevel == 0) {
        sd->nStep = -1;
        if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
        growthAmountNS = growthAmountN;
        growthAmountFS = growthAmountNF;
        growthSpd = growthSpdN;
        growthClickSpd = growthClickSpdN;
        lifeAmount = lifeAmountN;
        coinAmount = coinAmountN;
        planktonGen = planktonGenN;
        lifeDecSpin = lifeDecSpinN;
    }
    if (PlotData* r = Row(0); r && !growthMaxN.empty()) r->collectMax = growthMaxN[0];
    if (static_cast<std::size_t>(growthIdx) < planktonGen.size()) planktonSpin = At(planktonGen, growthIdx);
    if (maxLabel) maxLabel->SetActive(false);
    return true;
}

engine::Routine Plot1500::PlotStart() {
    if (arrow) arrow->SetActive(false);
    SetGaugeLength(0, 0);
    ShowGaugeFish();
    if (PlotData* r = Row(1)) SetGaugeLength(1, r->gaugeMax);
    if (engine::Animator* a = startAni.get()) a->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    if (engine::Animator* a = startAni.get()) {
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
        if ((a = startAni.get())) a->gameObject()->SetActive(false);
    }
    // The new fish swims in from its start point.
    if (engine::GameObject* f = fish.get()) {
        f->transform()->SetLocalPosition(fishStart_);
        f->SetActive(true);
    }
    if (engine::Animator* a = FishAnim()) {
        a->SetBool("import", false);
        a->SetInteger("level", 1);
        a->SetTrigger("next");
    }
    deadfish = false;
    isFinish = false;
    SetPlotStop(false);
    SelectFood();
}

// ----- Gold turtle -----

void Plot1500::EvPlay_ChangeFS() {
    if (turtleOut || !tuned || !fsTuned) return;
    StartCoroutine(Turtle());
}

void Plot1500::EvPlay_ImportFS() {
    if (sData && sData->fsCnt == sData->fsMax) EvPlay_ChangeFS();
}

std::vector<int> Plot1500::TurtleFoods() {
    std::vector<int> ids;
    StageSceneData* sd = sData.get();
    PlotData* row = Row(0);
    if (!sd || !row || row->collectSymbolId.empty()) return ids;
    const auto& cycle = row->collectSymbolId;
    const int L = Level();
    const float factor = At(coinRewardFs, sd->stageClassLevel);
    auto worth = [&](int id) {
        return static_cast<std::int64_t>(factor * static_cast<float>(At(coinAmount, id - 1)) * static_cast<float>(L));
    };
    const int count = At(minTurtleFood, sd->stageClassLevel);
    std::size_t next = 0;
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        const int id = cycle[next];
        next = (next + 1) % cycle.size();
        ids.push_back(id);
        sum += worth(id);
    }
    const std::int64_t target = sd->nStep == -1 ? sd->SavedMoney()
                                                : static_cast<std::int64_t>(L) * At(sd->nTbm, sd->nStep) / 10;
    // Foods worth nothing would never reach the target.
    constexpr int kMaxFoods = 200;
    while (sum < target && ids.size() < static_cast<std::size_t>(kMaxFoods)) {
        const int id = cycle[next];
        next = (next + 1) % cycle.size();
        const std::int64_t w = worth(id);
        if (w <= 0 && std::none_of(cycle.begin(), cycle.end(), [&](int c) { return worth(c) > 0; })) break;
        sum += w;
        if (sum >= target) break;
        ids.push_back(id);
    }
    return ids;
}

engine::Routine Plot1500::Turtle() {
    turtleOut = true;
    co_await engine::WaitForSeconds(1);
    try {
        bonusFoods = TurtleFoods();
    } catch (const std::out_of_range&) {
        Lib::GlobalData::SendError("stage 1500 turtle foods are beyond the tuning tables");
        bonusFoods.clear();
    }
    bonusFoodPos.clear();
    for (std::size_t i = 0; i < bonusFoods.size(); ++i) {
        const engine::Vector3 p = GenPosition();
        bonusFoodPos.push_back({p.x, p.y});
    }
    const int least = sData && !minTurtleFood.empty()
                          ? minTurtleFood[static_cast<std::size_t>(
                                std::clamp(sData->stageClassLevel, 0, static_cast<int>(minTurtleFood.size()) - 1))]
                          : 0;
    LayColumns(bonusFoodPos, turtleColumns, least, boxCenter - boxHeight / 2);
    const engine::Ref<engine::Animator> swimmer = turtle;
    if (!swimmer || bonusFoods.empty()) {
        for (std::size_t i = 0; i < bonusFoods.size(); ++i) AddBonusFood(bonusFoods[i], bonusFoodPos[i]);
        turtleOut = false;
        SelectFood();
        co_return;
    }
    engine::Transform* t = swimmer->transform();
    t->SetLocalPosition({turtleStart, t->localPosition().y, t->localPosition().z});
    t->SetLocalScale({1, 1, 1});
    swimmer->gameObject()->SetActive(true);
    const std::size_t m = turtleColumns.size();
    std::size_t next = 0;
    bool right = true, holding = false;
    for (;;) {
        co_await engine::NextFrame{};
        if (!swimmer) break;
        t = swimmer->transform();
        if (Busy()) continue;
        engine::Vector3 p = t->localPosition();
        p.x += (right ? 1.0f : -1.0f) * turtleSpeed * engine::Time::smoothDeltaTime();
        t->SetLocalPosition(p);
        if (!holding && next < bonusFoods.size()) {
            const float at = bonusFoodPos[next].x;
            if (right ? p.x >= at : p.x <= at) {
                AddBonusFood(bonusFoods[next], bonusFoodPos[next]);
                ++next;
                if (next == bonusFoods.size()) {
                    swimmer->Play("next");
                    co_await engine::WaitForSeconds(1);
                    if (swimmer) swimmer->gameObject()->SetActive(false);
                    break;
                }
                // A row of columns at a time: the next row waits for the turn.
                if (m > 0 && next % m == 0) holding = true;
            }
        }
        if (right && p.x >= 1.76f) {
            engine::Tweens::ScaleX(t, -1, 1);
            right = false;
            holding = false;
        } else if (!right && p.x <= -1.65f) {
            engine::Tweens::ScaleX(t, 1, 1);
            right = true;
            holding = false;
        }
    }
    turtleOut = false;
}

} // namespace Tarvo::StageScene_v2::Play
