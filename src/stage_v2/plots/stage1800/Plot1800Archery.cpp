// Stage 1800's archery game: the archer shoots the quiver at a board moving up and down, each hit scores
// by its ring, and the total is paid like a free-spin total once the result popup closes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

namespace {
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float LerpClamped(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// A new game record; the last game's carried total stays.
void ClearRecord(BonusState& b) {
    b.id = b.lv = b.pay = b.max = b.co = 0;
    b.mu = 0;
    b.end = b.bb = false;
    b.sel.clear();
    b.lco.clear();
    b.lp.clear();
    b.cp.clear();
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

engine::RectTransform* Plot1800::Rect(const engine::Ref<engine::GameObject>& go) const {
    engine::GameObject* g = go.get();
    return g ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}

Bonus::BonusGame* Plot1800::CustomGame() const {
    const Plot_Common* c = commonPlot.get();
    return c ? c->customBonusGame.get() : nullptr;
}

bool Plot1800::FlightPaused() const {
    const StageSceneData* sd = sData.get();
    return (sd && HasFlag(sd->enumStageState, SS::Es_Bigwin)) ||
           (gData && HasFlag(gData->topState, Lib::EnumTopState::Es_Popup));
}

void Plot1800::PlaySound(Lib::PlayType type, int clip, Lib::EnumEvent e) {
    Lib::SoundManager::type() = type;
    Lib::SoundManager::loop() = false;
    if (clip >= 0 && gData) gData->plotWav = clip;
    EventBag::Invoke(e);
}

// ----- Set-up and appearance -----

void Plot1800::InitBonus() {
    engine::Log::Info("init bonus");
    nobleMove = false;
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        engine::GameObject* a = arrows[i].get();
        if (!a) continue;
        a->transform()->SetLocalPosition({arrowX, i < arrowPos.size() ? arrowPos[i] : 0, 0});
        a->transform()->SetLocalRotation(0);
        a->SetActive(true);
    }
    for (const auto& m : hitMarks)
        if (engine::Image* img = m.get()) {
            img->gameObject()->SetActive(false);
            img->SetSprite(hitRed);
        }
    for (std::size_t i = 0; i < hitPositions.size() && i < hitMarks.size(); ++i)
        if (engine::Image* img = hitMarks[i].get()) {
            img->SetSprite(hitBlack);
            img->transform()->SetLocalPosition(hitPositions[i]);
            img->gameObject()->SetActive(true);
        }
    lastHitMarks.clear();
    if (isimport) {
        // The arrows shot before the restart stay out of the quiver.
        for (int i = 0; i < bonusState.lv && static_cast<std::size_t>(i) < arrows.size(); ++i)
            Show(arrows[static_cast<std::size_t>(i)], false);
    } else {
        ClearRecord(bonusState);
        // The open spin batch is settled before the game.
        Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    }
    if (engine::Text* t = pointText.get()) t->SetText(Lib::UtilString::MoneyFormat(bonusState.co));
    Show(robinArrow, false);
    if (engine::RectTransform* r = Rect(target)) r->SetAnchoredY(targetStart);
    if (engine::Button* b = shoot.get()) b->SetInteractable(false);
    Lib::AnimationEvent::param() = 1;
    if (StageSceneData* sd = sData.get()) sd->bonusState = sd->bonusState | EnumBonusState::Es_CustomResult;
    isimport = false;
}

void Plot1800::BonusAppear() {
    Lib::AnimationEvent::param() = 0;
    engine::Log::Info("bonus appear");
    if (StageSceneData* sd = sData.get()) {
        sd->enumStageState = sd->enumStageState | SS::Es_PlotStop;
        sd->nextState = sd->nextState | SS::Es_PlotStop;
    }
    hitBonus = false;
    isArrowBonus = true;
    if (engine::Animator* r = Robin.get()) r->gameObject()->SetActive(true);
    StopTargetMotion();
    StartTargetMotion();
    StartCoroutine(LoadArrow());
}

engine::Routine Plot1800::LoadArrow() {
    if (bonusState.lv < 0 || static_cast<std::size_t>(bonusState.lv) >= arrows.size()) co_return;
    const engine::Ref<engine::GameObject> arrow = arrows[static_cast<std::size_t>(bonusState.lv)];
    engine::RectTransform* a = Rect(arrow);
    if (!a) co_return;
    const engine::Vector2 s = a->anchoredPosition();
    float t = 0;
    do {
        t += 2 * engine::Time::smoothDeltaTime();
        const float k = Clamp01(t);
        a->SetAnchoredPosition({s.x + (arrowMoveEnd.x - s.x) * k, s.y + (arrowMoveEnd.y - s.y) * k});
        a->SetLocalRotation(15 * k);
        co_await engine::NextFrame{};
        if (!(a = Rect(arrow))) co_return;
    } while (t < 1);
    arrow->SetActive(false);
    a->SetAnchoredPosition(arrowStart);
    a->SetLocalRotation(0);
    Show(robinArrow, true);
    float hold = 0;
    if (engine::Animator* r = Robin.get()) {
        r->Play("hold");
        hold = static_cast<float>(r->GetNextAnimatorClipInfoCount(0));
    }
    co_await engine::WaitForSeconds(hold);
    if (engine::Button* b = shoot.get()) b->SetInteractable(true);
}

// ----- The board -----

void Plot1800::StartTargetMotion() {
    if (!moveTargetCor.IsRunning()) moveTargetCor = StartCoroutine(MoveTarget());
}

void Plot1800::StopTargetMotion() {
    if (moveTargetCor.IsRunning()) StopCoroutine(moveTargetCor);
    moveTargetCor = {};
}

engine::Routine Plot1800::MoveTarget() {
    for (;;) {
        for (bool up : {true, false}) {
            float t = 0;
            for (;;) {
                engine::RectTransform* r = Rect(target);
                if (!r) co_return;
                t += 0.5f * engine::Time::smoothDeltaTime();
                const float from = up ? targetStart : targetEnd, to = up ? targetEnd : targetStart;
                if (t >= 1) {
                    r->SetAnchoredY(to);
                    break;
                }
                r->SetAnchoredY(LerpClamped(from, to, t));
                co_await engine::NextFrame{};
            }
        }
        co_await engine::NextFrame{};
    }
}

// ----- A shot -----

void Plot1800::Shoot() {
    // One arrow at a time: a second tap during a flight is not another shot.
    if (flight_.IsRunning() || bonusState.lv < 0 || static_cast<std::size_t>(bonusState.lv) >= arrows.size()) return;
    if (engine::Button* b = shoot.get()) b->SetInteractable(false);
    if (engine::Animator* r = Robin.get()) r->SetTrigger("shoot");
    flight_ = StartCoroutine(Flight());
}

engine::Routine Plot1800::Flight() {
    co_await engine::WaitForSeconds(shootwait);
    const std::size_t shot = static_cast<std::size_t>(bonusState.lv);
    if (shot >= arrows.size()) co_return;
    const engine::Ref<engine::GameObject> arrow = arrows[shot];
    engine::RectTransform* a = Rect(arrow);
    if (!a) co_return;
    arrow->SetActive(true);
    Show(robinArrow, false);
    const float y0 = a->anchoredPosition().y;
    float t = 0;
    PlaySound(Lib::PlayType::Sound_Plot, 0, EnumEvent::EvSn_Play);
    while (a->localPosition().x < arrowEnd.x) {
        if (!FlightPaused()) {
            t += engine::Time::smoothDeltaTime() * arrowSpd;
            const float k = Clamp01(t);
            const float lift = LerpClamped(0, 100, 0.5f - (0.4f - t) * (0.4f - t));
            a->SetAnchoredPosition({arrowStart.x + (arrowEnd.x - arrowStart.x) * k, y0 + lift});
        }
        co_await engine::NextFrame{};
        if (!(a = Rect(arrow))) co_return;
    }

    // The aim line is fixed: where the board stands when the arrow gets there decides the shot.
    engine::RectTransform* board = Rect(target);
    const engine::Transform* space = a->parent() ? a->parent() : static_cast<engine::Transform*>(a);
    const float e = space->TransformPoint({arrowEnd.x, arrowEnd.y, 0}).y;
    bool hit = false;
    float c = 0;
    if (board) {
        const float h = board->sizeDelta().y;
        const float top = board->TransformPoint({0, h / 2 - 6, 0}).y;
        const float bottom = board->TransformPoint({0, 4 - h / 2, 0}).y;
        hit = !(e > top || e < bottom);
        c = board->TransformPoint({0, -1, 0}).y;
    }
    const std::size_t quiver = arrows.size();
    if (hit) {
        PlaySound(Lib::PlayType::Sound_Plot, 1, EnumEvent::EvSn_Play);
        const int o = bonusState.co;
        StopTargetMotion();
        for (engine::Transform* tr : {static_cast<engine::Transform*>(board), static_cast<engine::Transform*>(a)})
            engine::Tweens::MoveX(tr, tr->position().x + 0.1f, 0.1f).SetLoops(2, engine::LoopType::Yoyo);
        const int ring = Ring(std::abs(e - c) * 72);
        if (ring == 4) StartCoroutine(Perfect());
        const int amount = ScoreHit(ring);
        for (const auto& m : lastHitMarks)
            if (engine::Image* img = m.get()) img->SetSprite(hitBlack);
        if (shot < hitMarks.size())
            if (engine::Image* m = hitMarks[shot].get()) {
                const float deg = hitRange * (2 * R() - 1);
                const float rad = deg * std::numbers::pi_v<float> / 180;
                const float x = resultCenter.x, y = (e - c) * 72 + resultCenter.y;
                const engine::Vector3 p{x * std::cos(rad) - y * std::sin(rad), x * std::sin(rad) + y * std::cos(rad),
                                        0};
                m->transform()->SetLocalPosition(p);
                m->gameObject()->SetActive(true);
                lastHitMarks.push_back(m);
                hitPositions.push_back(p);
            }
        ++bonusState.lv;
        if (static_cast<std::size_t>(bonusState.lv) == quiver) SetBonusEndData();
        KeepOnDevice();
        engine::Tweens::ShakeRotation(a, 0.5f, 90, 10, 90, true);
        co_await ScoreText(amount, a->position().y);
        co_await CountPoint(o, bonusState.co);
    } else {
        const float l = t;
        t = 0;
        const float x2 = arrowEnd.x + (arrowEnd.x - arrowStart.x);
        const float y1 = a->anchoredPosition().y;
        while (t < 1) {
            t += engine::Time::smoothDeltaTime() * arrowSpd;
            a->SetAnchoredPosition(
                {arrowEnd.x + (x2 - arrowEnd.x) * Clamp01(t), y1 - 100 * (l * l - (t - l) * (t - l))});
            co_await engine::NextFrame{};
            if (!(a = Rect(arrow))) co_return;
        }
        PlaySound(Lib::PlayType::Sound_Plot, -1, EnumEvent::EvSn_FadeOut);
        Show(arrow, false);
        ++bonusState.lv;
        if (static_cast<std::size_t>(bonusState.lv) == quiver) SetBonusEndData();
        KeepOnDevice();
    }

    if (static_cast<std::size_t>(bonusState.lv) >= quiver) {
        StopTargetMotion();
        co_await engine::WaitForSeconds(waithalf);
        EndGame();
        co_return;
    }
    StartCoroutine(LoadArrow());
    if (!hit) {
        StartTargetMotion();
        co_return;
    }
    Show(arrow, false);
    if (!(board = Rect(target))) co_return;
    const float y = board->anchoredPosition().y;
    t = 0;
    for (;;) {
        t += 2 * engine::Time::smoothDeltaTime();
        if (t >= 1) break;
        board->SetAnchoredY(LerpClamped(y, targetStart, t));
        co_await engine::NextFrame{};
        if (!(board = Rect(target))) co_return;
    }
    board->SetAnchoredY(targetStart);
    StartTargetMotion();
}

engine::Routine Plot1800::Perfect() {
    engine::Animator* p = perfectMent.get();
    if (!p) co_return;
    p->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    if (!(p = perfectMent.get())) co_return;
    co_await engine::WaitForSeconds(p->GetCurrentAnimatorStateInfo(0).length);
    if ((p = perfectMent.get())) p->gameObject()->SetActive(false);
}

engine::Routine Plot1800::ScoreText(int amount, float y) {
    engine::Text* h = hitText.get();
    const engine::Text* pt = pointText.get();
    if (!h || !pt) co_return;
    engine::Transform* tr = h->transform();
    h->SetText(std::to_string(amount));
    h->SetColor(engine::Color::white());
    h->gameObject()->SetActive(true);
    const float x0 = tr->position().x;
    tr->SetPosition({x0, y, tr->position().z});
    tr->SetLocalScale({1, 1, 1});
    engine::Tweens::MoveY(tr, pt->transform()->position().y, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    if (!(h = hitText.get()) || !(pt = pointText.get())) co_return;
    tr = h->transform();
    engine::Tweens::MoveX(tr, pt->transform()->position().x, 0.5f);
    engine::Tweens::Scale(tr, 0, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    if (!(h = hitText.get())) co_return;
    h->gameObject()->SetActive(false);
    tr = h->transform();
    tr->SetPosition({x0, tr->position().y, tr->position().z});
}

engine::Routine Plot1800::CountPoint(int from, int to) {
    float v = static_cast<float>(from);
    const float d = static_cast<float>(to - from);
    while (v < static_cast<float>(to)) {
        if (engine::Text* t = pointText.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(v)));
        co_await engine::NextFrame{};
        v += engine::Time::smoothDeltaTime() * d;
    }
    if (engine::Text* t = pointText.get()) t->SetText(Lib::UtilString::MoneyFormat(to));
}

// ----- The result and its payout -----

void Plot1800::ShowResult() {
    hitPositions.clear();
    if (engine::Text* t = resultText.get()) t->SetText(Lib::UtilString::MoneyFormat(bonusState.co));
    if (gData) {
        gData->topState = gData->topState | Lib::EnumTopState::Es_Popup;
        if (arrowResultPopup) gData->PushPopup(&*arrowResultPopup);
    }
}

void Plot1800::EndGame() {
    if (StageSceneData* sd = sData.get()) sd->bonusAction = sd->bonusAction | EnumBonusAction::Es_Next;
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
    ShowResult();
    PlaySound(Lib::PlayType::BGM_BonusEnd, -1, EnumEvent::EvSn_Play);
    Show(resultPopup, true);
    if (gData && gData->fs.autoClose) StartCoroutine(AutoClose());
    Lib::AnimationEvent::param() = 0;
}

engine::Routine Plot1800::AutoClose() {
    co_await engine::WaitForSeconds(gData ? gData->fs.autoCloseTi : 2.0f);
    const engine::GameObject* p = resultPopup.get();
    if (p && p->activeSelf() && gData && gData->fs.autoClose) CloseArrowResult();
}

void Plot1800::CloseArrowResult() {
    // A tap and the automatic close pay once.
    if (!bonusState.end) return;
    bonusState.end = false;
    Lib::GlobalData* gd = gData.get();
    StageSceneData* sd = sData.get();
    if (gd) {
        gd->evTop_CoinChange = static_cast<float>(bonusState.co);
        gd->lastWin = bonusState.co;
    }
    PlaySound(Lib::PlayType::BGM_Bonus, -1, EnumEvent::EvSn_Stop);
    Show(resultPopup, false);
    if (gd && arrowResultPopup && gd->PeekPopup() == &*arrowResultPopup) gd->PopupRemove(true);
    if (sd) sd->enumStageState = (sd->enumStageState | SS::Es_Play) & ~SS::Es_BonusGame;
    if (gd) gd->coinAniMoney = bonusState.co;
    if (engine::Animator* r = Robin.get()) r->gameObject()->SetActive(false);
    if (Bonus::BonusGame* g = CustomGame(); g && g->gameObject()) g->gameObject()->SetActive(false);
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    if (sd) sd->fsTotalMoney = bonusState.co;
    Lib::SendAct(gd, Lib::kActFreeSpinTotal);
    KeepOnDevice();
}

void Plot1800::KeepOnDevice() { Lib::KeepOnDevice(gData.get(), Lib::KeepWhat::StageAndPlayer); }

void Plot1800::EvCa_PlayEn() {
    if (!isArrowBonus) return;
    EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEnNoReset);
    isArrowBonus = false;
    if (Bonus::BonusGame* g = CustomGame()) g->SetEnabled(false);
    nobleMove = true;
    if (StageSceneData* sd = sData.get()) {
        sd->enumStageState = sd->enumStageState & ~SS::Es_PlotStop;
        sd->nextState = sd->nextState & ~SS::Es_PlotStop;
    }
}

void Plot1800::ArrowHit(engine::GameObject* arrow) {
    if (!arrow) return;
    engine::Tweens::ShakeRotation(arrow->transform(), 0.5f, 90, 10, 90, true);
    arrow->SetActive(false);
}

engine::Routine Plot1800::SetResult() { co_await engine::NextFrame{}; }

// ----- Save and restore of a game -----

void Plot1800::ArmBonus() {
    if (StageSceneData* sd = sData.get()) {
        sd->afterSpinState = EnumAfterSpinState::Es_Bonus;
        sd->bonusAction = sd->bonusAction | EnumBonusAction::Es_Appear;
    }
    if (Bonus::BonusGame* g = CustomGame()) {
        g->SetEnabled(true);
        if (g->gameObject()) g->gameObject()->SetActive(true);
    }
    isArrowBonus = true;
}

void Plot1800::ExportGame(Json& o) {
    const Bonus::BonusGame* g = CustomGame();
    if (!g || !g->enabled() || !g->gameObject() || !g->gameObject()->activeInHierarchy()) return;
    o["bonusState"] = Lib::JsonFields::ToJson(bonusState);
    SavedGame game;
    for (const engine::Vector3& p : hitPositions) game.hitpos.emplace_back(p);
    o["hitpos"] = Lib::JsonFields::Write(game.hitpos);
}

void Plot1800::ImportGame(const Json& token) {
    if (const auto it = token.find("hitBonus"); it != token.end() && it->is_boolean() && it->get<bool>()) {
        // A bonus hit before its game began: the bonus is armed again.
        hitBonus = false;
        ArmBonus();
    }
    const auto it = token.find("bonusState");
    if (it == token.end() || !it->is_object()) return;
    auto record = Lib::JsonFields::FromJson<BonusState>(*it, "stage 1800 plot bonusState");
    if (!record) return;
    isArrowBonus = true;
    bonusState = *record;
    if (bonusState.end) {
        ShowResult();
        Show(resultPopup, true);
        Lib::AnimationEvent::param() = 0;
        return;
    }
    isimport = true;
    SavedGame game;
    for (const engine::Vector3& p : hitPositions) game.hitpos.emplace_back(p);
    PlotSaved::Read(token, game, 1800);
    hitPositions.clear();
    for (const WidePosition& p : game.hitpos) hitPositions.push_back(p.Vector());
    if (engine::Text* t = pointText.get()) t->SetText(Lib::UtilString::MoneyFormat(bonusState.co));
    ArmBonus();
}

} // namespace Tarvo::StageScene_v2::Play
