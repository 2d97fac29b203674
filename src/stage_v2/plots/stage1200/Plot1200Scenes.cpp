// The scenes of stage 1200's ladder: the candidate's blink, the arrow, the rogue's run down the ladder
// into a pot, the count-ups, the pot symbols' flights and the clearing of the ladder.

#include <algorithm>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/text/TextFormat.h"
#include "engine/object/Engine.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1200/Plot1200.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

using SS = EnumStageSceneState;

namespace {
float Smooth() { return engine::Engine::Get().time().smoothDeltaTime; }
void Show(engine::LineRenderer* l, bool on) {
    if (l) l->gameObject()->SetActive(on);
}
} // namespace

void Plot1200::SetPause(bool on) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (on) sd->enumStageState |= SS::Es_Pause;
    else sd->enumStageState &= ~SS::Es_Pause;
}

engine::Routine Plot1200::Blink(engine::Ref<engine::LineRenderer> line) {
    while (line) {
        float t = 0;
        float alpha = 1;
        while (alpha > 0 && line) {
            alpha = 1 - EaseInOutCubic(t, 0, 1, blinkHalf);
            line->startColor.a = line->endColor.a = alpha;
            co_await engine::NextFrame{};
            t += Smooth();
        }
        t = 0;
        while (alpha < 1 && line) {
            alpha = EaseInOutCubic(t, 0, 1, blinkHalf);
            line->startColor.a = line->endColor.a = alpha;
            co_await engine::NextFrame{};
            t += Smooth();
        }
    }
}

engine::Routine Plot1200::ArrowDown() {
    if (engine::Transform* a = arrow.get()) {
        engine::Tweens::LocalMoveY(a, a->localPosition().y - rowStep, 1.0f);
        co_await engine::WaitForSeconds(1.0f);
    }
    ShowCandidate(RungLine(iscurrentleft, currentArrowPos));
}

engine::Routine Plot1200::WaitShow() {
    while (sData && HasFlag(sData->enumStageState, SS::Es_Bigwin)) co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
}

engine::Routine Plot1200::GrowStrips(int column, int from, int to) {
    const auto* strips = Strips(column);
    stripsGrown_ = 0;
    for (int i = from; i <= to; ++i) {
        if (!strips || i < 0 || static_cast<std::size_t>(i) >= strips->size()) continue;
        engine::LineRenderer* seg = (*strips)[static_cast<std::size_t>(i)].get();
        if (!seg || seg->positionCount() < 2) continue;
        engine::Vector3 end = seg->GetPosition(1);
        const float target = end.y;
        Show(seg, true);
        float t = 0;
        while (t < 1.0f) {
            co_await WaitShow();
            end.y = target * t;
            seg->SetPosition(1, end);
            co_await engine::NextFrame{};
            t += Smooth();
        }
        end.y = target;
        seg->SetPosition(1, end);
        ++stripsGrown_;
    }
}

engine::Routine Plot1200::GrowRung(engine::Ref<engine::LineRenderer> line, bool right) {
    engine::LineRenderer* l = line.get();
    if (!l || l->positionCount() < 2) co_return;
    Show(l, true);
    float t = 0;
    while (t < 1.0f && line) {
        co_await WaitShow();
        if (right) l->SetPosition(1, {t, 0, 1});
        else l->SetPosition(0, {1 - t, 0, 0});
        co_await engine::NextFrame{};
        t += Smooth();
    }
    if (!line) co_return;
    if (right) l->SetPosition(1, {1, 0, 1});
    else l->SetPosition(0, {0, 0, 0});
}

engine::Routine Plot1200::Run(engine::Vector3 startPos) {
    laddermove = true;
    SetPause(true);
    if (engine::Animator* so = startObj.get()) {
        engine::Transform* t = so->transform();
        const engine::Vector3 pos = t->position();
        const engine::Vector3 scale = t->localScale();
        t->SetLocalScale({1, 1, 1});
        t->SetPosition(startPos);
        so->gameObject()->SetActive(true);
        engine::Tweens::Move(t, pos, collectTime);
        engine::Tweens::Scale(t, 1.388f, collectTime);
        co_await engine::WaitForSeconds(collectTime);
        so->Play("collect");
        co_await engine::WaitForSeconds(3.0f);
        so->gameObject()->SetActive(false);
        t->SetLocalScale(scale);
    }
    const int rows = maxArrowPos;
    const WalkResult walk = Walk(currentRoguePos, currentLeftSteps, currentRightSteps, rows);
    int s = 0;
    int c = currentRoguePos;
    for (const Crossing& x : walk.crossings) {
        const int r = x.row;
        const float down = static_cast<float>(r - s + 1);
        if (engine::Transform* h = rogueHead.get())
            engine::Tweens::LocalMoveY(h, arrowCoordOrig - rowStep * static_cast<float>(r), down);
        co_await GrowStrips(c, s, r);
        co_await engine::WaitForSeconds(std::max(0.0f, down - static_cast<float>(stripsGrown_)));
        if (engine::Transform* h = rogueHead.get()) engine::Tweens::LocalMoveX(h, ColumnX(x.to), 1.0f);
        const auto& reds = x.from + x.to == 1 ? leftStepsRed : rightStepsRed;
        engine::Ref<engine::LineRenderer> red = static_cast<std::size_t>(r) < reds.size()
                                                    ? reds[static_cast<std::size_t>(r)]
                                                    : nullptr;
        if (red) co_await GrowRung(red, x.to > x.from);
        else co_await engine::WaitForSeconds(1.0f);
        c = currentRoguePos = x.to;
        s = r + 1;
    }
    selectedBonus.push_back(c);
    if (engine::Transform* h = rogueHead.get())
        engine::Tweens::LocalMoveY(h, arrowCoordOrig - rowStep * static_cast<float>(rows),
                                   static_cast<float>(rows - s + 1));
    co_await GrowStrips(c, s, rows);
    co_await engine::WaitForSeconds(std::max(0.0f, static_cast<float>(rows - s + 1 - stripsGrown_)));

    PlotData* potRow = Row(c);
    const int coin = potRow ? potRow->currentCoin : 0;
    if (static_cast<std::size_t>(c) < collectCoins.size())
        if (engine::Text* label = collectCoins[static_cast<std::size_t>(c)].get()) {
            const engine::Vector3 base = label->transform()->localScale();
            for (int leg = 0; leg < 4; ++leg) {
                engine::Tweens::Scale(label->transform(), leg % 2 == 0 ? engine::Vector3{1.5f, 1.5f, 1.5f} : base,
                                      0.5f);
                co_await engine::WaitForSeconds(0.5f);
            }
        }
    if (safeImg) safeImg->SetSprite(safeOpenSpr);
    if (static_cast<std::size_t>(c) < collectItems.size() && collectItems[static_cast<std::size_t>(c)])
        collectItems[static_cast<std::size_t>(c)]->Play("collect");
    co_await engine::NextFrame{};
    if (safeImg) safeImg->SetSprite(safeCloseSpr);
    ++safeCnt;
    ShowSafes();
    StartCoroutine(CountUp(totalWin, totalWinCoins, coin));
    if (static_cast<std::size_t>(c) < collectCoins.size())
        StartCoroutine(CountDown(collectCoins[static_cast<std::size_t>(c)], coin));
    totalWinCoins += coin;
    if (safeCnt < maxSafeCnt) {
        StartCoroutine(ResetThenStart());
    } else if (PlotData* ladder = Row(kLadderRow); ladder && commonPlot) {
        commonPlot->CheckCondition(*ladder);
    }
    SetPause(false);
}

engine::Routine Plot1200::ResetThenStart() {
    co_await LadderReset();
    co_await PlotStart();
}

engine::Routine Plot1200::CountUp(engine::Ref<engine::Text> text, int start, int change) {
    double v = start;
    while (text && v < static_cast<double>(start + change)) {
        text->SetText(Lib::TextFormat::Format("{0:n0}", static_cast<std::int64_t>(v)));
        co_await engine::NextFrame{};
        v += static_cast<double>(Smooth()) * change;
    }
    if (text) text->SetText(Lib::TextFormat::Format("{0:n0}", start + change));
}

engine::Routine Plot1200::CountDown(engine::Ref<engine::Text> text, int start) {
    double v = start;
    while (text && v > 0) {
        text->SetText(Lib::TextFormat::Format("{0:n0}", static_cast<std::int64_t>(v)));
        co_await engine::NextFrame{};
        v -= static_cast<double>(Smooth()) * start;
    }
    if (text) text->SetText("0");
}

engine::Routine Plot1200::LadderReset() {
    SetLadderSymbol(false);
    for (int i = 0; i < maxRoguePos; ++i) {
        if (PlotData* row = Row(i)) row->currentCoin = 0;
        if (static_cast<std::size_t>(i) < collectCoins.size())
            if (engine::Text* label = collectCoins[static_cast<std::size_t>(i)].get()) {
                label->SetText("0");
                label->transform()->SetLocalScale({0, 0, 0});
                engine::Tweens::Scale(label->transform(), 1.0f, 1.0f);
            }
    }
    for (int r : currentLeftSteps) {
        Show(RungLine(0, r), false);
        if (static_cast<std::size_t>(r) < leftStepsRed.size())
            Show(leftStepsRed[static_cast<std::size_t>(r)].get(), false);
    }
    for (int r : currentRightSteps) {
        Show(RungLine(1, r), false);
        if (static_cast<std::size_t>(r) < rightStepsRed.size())
            Show(rightStepsRed[static_cast<std::size_t>(r)].get(), false);
    }
    currentLeftSteps.clear();
    currentRightSteps.clear();
    for (int c = 0; c < maxRoguePos; ++c)
        for (auto& seg : *Strips(c)) Show(seg.get(), false);
    currentRoguePos = 0;
    currentArrowPos = 0;
    if (engine::Transform* h = rogueHead.get()) {
        engine::Tweens::Scale(h, 0.0f, 1.0f);
        co_await engine::WaitForSeconds(1.0f);
    }
    if (engine::Transform* a = arrow.get()) {
        engine::Tweens::LocalMoveY(a, arrowCoordOrig, 1.0f).SetEase(engine::Ease::InQuad);
        co_await engine::WaitForSeconds(1.0f);
    }
}

engine::Routine Plot1200::PlotStart() {
    iscurrentleft = 0;
    completeLadder = false;
    laddermove = false;
    if (engine::Transform* h = rogueHead.get()) {
        h->SetLocalPosition(rogueInitPos);
        h->SetLocalScale({0, 0, 0});
    }
    for (int i = 0; i < static_cast<int>(collectItems.size()); ++i)
        if (PlotData* row = Row(i)) row->currentCoin = 0;
    while (!sData || !sData->loadCompleted) co_await engine::WaitForSeconds(0.5f);
    if (readyAni) {
        readyAni->SetActive(true);
        co_await engine::WaitForSeconds(1.0f);
        readyAni->SetActive(false);
    }
    for (auto& pot : collectItems)
        if (pot) pot->Play("appear");
    if (engine::Transform* h = rogueHead.get()) {
        engine::Tweens::Scale(h, 1.0f, 1.0f);
        co_await engine::WaitForSeconds(1.0f);
    }
    HideCandidate();
    ShowCandidate(RungLine(0, 0));
}

engine::Routine Plot1200::Fly(engine::Ref<engine::SpriteRenderer> obj, engine::Vector3 from,
                              engine::Ref<engine::Transform> to) {
    engine::SpriteRenderer* o = obj.get();
    if (!o) co_return;
    engine::Transform* t = o->transform();
    const engine::Vector3 scale = t->localScale();
    t->SetLocalScale({1, 1, 1});
    t->SetPosition(from);
    o->gameObject()->SetActive(true);
    if (to) engine::Tweens::Move(t, to->position(), collectTime);
    engine::Tweens::Scale(t, 0.1f, collectTime);
    co_await engine::WaitForSeconds(collectTime);
    if (!obj) co_return;
    o->gameObject()->SetActive(false);
    t->SetLocalScale(scale);
}

engine::Routine Plot1200::CollectAction(PlotData& data) {
    if (data.collectSymbolId.empty()) co_return;
    const int symbol = data.collectSymbolId.front();
    if (symbol < 3 || symbol > 5) co_return;
    const int pot = symbol - 3;
    Reel* reel = reelFirst.get();
    engine::Ref<engine::Transform> target;
    if (static_cast<std::size_t>(pot) < collectCoins.size() && collectCoins[static_cast<std::size_t>(pot)])
        target = collectCoins[static_cast<std::size_t>(pot)]->transform();
    for (std::size_t i = 0; i < data.hitSlots.size(); ++i) {
        const int slot = data.hitSlots[i];
        engine::Vector3 from{};
        if (reel) {
            if (SlotAction* cell = reel->GetSlotAction(slot)) from = cell->transform()->position();
            reel->EmptySlot(slot, symbol);
        }
        if (i >= collectObj.size() || !collectObj[i]) continue;
        if (static_cast<std::size_t>(pot) < selectSpr.size())
            collectObj[i]->SetSprite(selectSpr[static_cast<std::size_t>(pot)]);
        StartCoroutine(Fly(collectObj[i], from, target));
    }
    co_await engine::WaitForSeconds(collectTime);
}

} // namespace Tarvo::StageScene_v2::Play
