#pragma once
// The plot component's own state and the steps both engines take alike: its rows set up (a Collect row's
// symbols made known to the stage, each gauge sized and set at its start, each mover at the start of its
// track), the seven plot events heard for the component's life, the rows' games put away when it starts,
// the condition test, the marks a completed row leaves, a row's pick game started (the stage's first pay
// rate, the game shown and switched on, the row's pick percentages), a saved plot state put back onto the
// rows and letters, and the reset after a bonus (a full set of letters cleared, the played rows put back,
// the pending marks taken off the stage), the completion test, a collect effect's flight, the walk of a mover, the
// change of a gauge, a lit letter's bonus presentation, the script's intro and the next social record.
//
// `R` is the engine's plot row, `Hub` its stage data hub, `Script` its stage script base and `Game` its
// pick-bonus game. Each engine's Plot_Common derives from this and adds what it does differently. Main
// thread only.

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_kernel/plots/PlotCountUps.h"
#include "stage_kernel/plots/PlotFrame.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_kernel/plots/PlotSavedState.h"
#include "stage_kernel/plots/SocialData.h"

namespace Tarvo::StageKernel {

template <class R, class Hub, class Script, class Game>
class PlotRows : public PlotFrame<R> {
public:
    using SocialData = StageKernel::SocialData;

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<Hub> sData;
    engine::Ref<Script> customPlot;
    bool st1 = false;
    engine::Ref<engine::Animator> st2;
    std::vector<R> plotData;
    std::vector<int> collectSymbolId;
    std::string effectPoolName = "effectPool";
    float waitcollect = 0; // the flight time of a collect effect, taken at set-up
    float waithalf = 0.5f;
    float waitsecond = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> bonusLetters;
    int bonusLevel = 0;
    int maxBonusLevel = 0;
    bool isBonus = false;
    bool isRestart = false;
    engine::Ref<Game> customBonusGame;
    std::deque<SocialData> socialPool;
    int wSpinCount = 0;
    bool isquitting = false;

    // --- Heard events ---
    virtual void EvNgPl_Check() = 0;
    virtual void EvNgPl_Bonus() = 0;
    virtual void EvRgPl_Action() = 0;
    virtual void Ev_ResetPlot() = 0;
    virtual void Ev_ImportPlot() = 0;
    virtual void Ev_ExportPlot() = 0;
    virtual void EvPl_ExternalData() = 0;

    // The start presentation.
    virtual engine::Routine GameStart() = 0;
    // A completed row's completion.
    virtual engine::Routine Plot_Complete(int row) = 0;

    // Tests the row's completion condition and starts its completion when it holds.
    bool CheckCondition(R& data) {
        const int i = IndexOf(data);
        if (i < 0 || !ConditionHolds(data)) return false;
        this->StartCoroutine(Plot_Complete(i));
        return true;
    }

    // The small count-ups a scene may bind.
    engine::Routine CollectGaugeText(engine::Ref<engine::Text> text, int start, int end, int max) {
        return PlotCountUps::CollectGaugeText(std::move(text), start, end, max);
    }
    engine::Routine CollectGaugeMoveX(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate) {
        return PlotCountUps::CollectGaugeMoveX(std::move(trans), endpos, maxpos, rate);
    }
    engine::Routine CollectGaugeMoveY(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate) {
        return PlotCountUps::CollectGaugeMoveY(std::move(trans), endpos, maxpos, rate);
    }

protected:
    using Frame = PlotFrame<R>;

    // The row's completion condition holds: a mover or gauge at its goal, or the script's own test. An
    // engine with more conditions tests those first.
    [[nodiscard]] virtual bool ConditionHolds(R& row) {
        switch (row.plotCondition) {
        case EnumPlotCondition::GaugeMax:
            switch (row.plotAction) {
            case EnumPlotAction::Move: return Frame::MoverAtGoal(row);
            case EnumPlotAction::Gauge:
            case EnumPlotAction::GaugeEx: return Frame::GaugeAtGoal(row);
            default: return false;
            }
        case EnumPlotCondition::Etc: {
            Script* script = customPlot.get();
            return script && script->PlotCondition_Custom();
        }
        case EnumPlotCondition::Count:
        case EnumPlotCondition::None: return false;
        }
        return false;
    }

    // The rows' set-up, in row order.
    void SetUpRows() {
        for (R& row : plotData) {
            if (row.plotCheck == EnumPlotCheck::Collect) {
                row.slots.assign(row.collectSymbolId.size(), nullptr);
                for (int id : row.collectSymbolId) Frame::AddDistinct(collectSymbolId, id);
                RegisterCollectSymbols(sData.get(), collectSymbolId);
            }
            if (row.plotAction == EnumPlotAction::Gauge || row.plotAction == EnumPlotAction::GaugeEx)
                Frame::SetUpGauge(row);
            else if (row.plotAction == EnumPlotAction::Move) Frame::SetUpMover(row);
        }
    }

    // After the rows: the collect flight time, the script on the same object, the letters counted and the
    // events heard. The engine's component then hands itself to the script.
    void Attach() {
        if (Lib::GlobalData* gd = gData.get()) waitcollect = gd->reel.gatherSymbolTi;
        customPlot = this->gameObject() ? this->gameObject()->template GetComponent<Script>() : nullptr;
        maxBonusLevel = static_cast<int>(bonusLetters.size());
        ListenAll<PlotRows>(this, Listeners());
        listening_ = true;
    }

    // The rows' games wait switched off; a plot with nothing saved starts its presentation.
    void Start() override {
        for (R& row : plotData)
            if (Game* g = row.targetBonusGame.get()) g->SetEnabled(false);
        if (Hub* sd = sData.get(); sd && sd->plotString.empty()) this->StartCoroutine(GameStart());
    }

    void OnDestroy() override {
        if (isquitting || !listening_) return;
        UnlistenAll<PlotRows>(this, Listeners());
        listening_ = false;
    }

    void OnApplicationQuit() override { isquitting = true; }

    [[nodiscard]] R* Row(int i) {
        if (i < 0 || static_cast<std::size_t>(i) >= plotData.size()) return nullptr;
        return &plotData[static_cast<std::size_t>(i)];
    }

    [[nodiscard]] int IndexOf(const R& data) const {
        for (std::size_t i = 0; i < plotData.size(); ++i)
            if (&plotData[i] == &data) return static_cast<int>(i);
        return -1;
    }

    [[nodiscard]] R* FirstPending() {
        for (R& row : plotData)
            if (row.isBonus) return &row;
        return nullptr;
    }

    // A completed row's marks: a bonus row's bonus pending on the row and the plot, a restart row's
    // restart under way (until the reset); whether the row restarts.
    bool MarkComplete(R& row) {
        switch (row.plotComplete) {
        case EnumPlotComplete::Bonus:
        case EnumPlotComplete::CollectBonus: row.isBonus = isBonus = true; return false;
        case EnumPlotComplete::Restart:
        case EnumPlotComplete::CollectRestart: isRestart = true; return true;
        case EnumPlotComplete::None:
        case EnumPlotComplete::Etc: return false;
        }
        return false;
    }

    // A row's pick game started: the stage's first pay rate, the game shown and switched on, the row's
    // pick percentages where it has them; the row's bonus is then playing, no longer pending.
    void StartRowGame(R& row) {
        if (Hub* sd = sData.get()) {
            if (!sd->payRate.empty()) sd->currentPayRate = sd->payRate[0];
            if (Game* g = row.targetBonusGame.get()) {
                if (g->gameObject()) g->gameObject()->SetActive(true);
                g->SetEnabled(true);
            }
            if (!row.selPer.empty()) sd->currentSelPer = row.selPer;
        }
        row.isBonus = false;
        row.bonusPlay = true;
    }

    // The saved rows and letters put back (rows beyond the saved ones keep their state).
    void ApplySaved(const SavedPlot& saved) {
        bonusLevel = saved.bonusLevel;
        isBonus = saved.isBonus;
        for (std::size_t i = 0; i < saved.plotData.size() && i < plotData.size(); ++i) {
            R& row = plotData[i];
            const SavedPlotRow& r = saved.plotData[i];
            if (engine::Transform* t = row.moveTrans.get(); t && r.currentpos)
                t->SetLocalPosition(r.currentpos->Vector());
            row.currentCoin = r.currentcoin;
            if (engine::SpriteRenderer* g = row.gauge.get(); g && r.gaugeval) g->SetSize(r.gaugeval->Vector());
            row.isBonus = r.isbonus;
        }
        for (std::size_t k = 0; k < bonusLetters.size(); ++k)
            if (engine::GameObject* l = bonusLetters[k].get()) l->SetActive(static_cast<int>(k) < bonusLevel);
    }

    // The reset's rows: a full set of letters cleared, every row's game switched off (and hidden where
    // `hideGames`), each played row put back and handed to `played`; whether any row had played.
    template <class F>
    bool PutPlayedRowsBack(bool hideGames, F&& played) {
        if (bonusLevel >= maxBonusLevel) {
            for (const auto& letter : bonusLetters)
                if (engine::GameObject* l = letter.get()) l->SetActive(false);
            bonusLevel = 0;
        }
        bool any = false;
        for (R& row : plotData) {
            if (hideGames) Frame::ShowOwner(row.targetBonusGame, false);
            if (Game* g = row.targetBonusGame.get()) g->SetEnabled(false);
            if (!row.bonusPlay) continue;
            any = true;
            row.bonusPlay = false;
            Frame::PutRowBack(row);
            played(row);
        }
        return any;
    }

    // The reset's end: no bonus pending on the plot or the stage, no restart under way.
    void ClearPending() {
        isBonus = false;
        if (Hub* sd = sData.get()) {
            sd->RemoveHitState(EnumStageHitState::Es_BonusHit);
            sd->stageState &= ~Lib::EnumStageSceneState::Es_BonusNext;
        }
        isRestart = false;
    }

    // A lit letter's row, after `waittime` seconds (the row waiting meanwhile) and where `goesOn(row)`
    // agrees: the script's bonus move, the row's bonus clip played to its end; the row has then played and
    // the plot resets.
    template <class GoesOn>
    engine::Routine LetterBonus(int i, float waittime, GoesOn goesOn) {
        R& row = plotData[static_cast<std::size_t>(i)];
        if (waittime > 0) {
            row.waiting = true;
            co_await engine::WaitForSeconds(waittime);
        }
        if (!goesOn(row)) co_return;
        if (row.mb1) {
            if (Script* script = customPlot.get()) co_await script->MoveBonus(row);
        }
        if (row.mb2) {
            Frame::ShowOwner(row.mb2, true);
            co_await engine::NextFrame{};
            co_await engine::WaitForSeconds(StateLength(row.mb2));
        }
        row.bonusPlay = true;
        Ev_ResetPlot();
    }

    // The script's own intro where the scene leaves the start to it; whether it started.
    bool StartScriptIntro() {
        if (!st1) return false;
        Script* script = customPlot.get();
        if (!script) return false;
        script->StartCoroutine(script->PlotStart());
        return true;
    }

    // The next social record: an old one reused where the pool has one, stamped now with the spins since
    // the last.
    [[nodiscard]] SocialData NextSocialRecord() {
        SocialData record;
        if (!socialPool.empty()) {
            record = socialPool.front();
            socialPool.pop_front();
        }
        record.wTime = engine::Clock::UnixSeconds();
        record.wSpin = wSpinCount;
        wSpinCount = 0;
        return record;
    }

    // A collect effect from the pool (its symbol's template, else the plain one) flies from a cell to the
    // row's mover, shrinking on its way, and goes back to the pool. `particles`: it plays its particles in
    // flight and goes back stopped and hidden.
    engine::Routine CollectFlight(engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> target,
                                  int symbol, bool particles) {
        if (!engine::PoolManager::HasPools()) co_return;
        engine::SpawnPool* pool = engine::PoolManager::Get(effectPoolName);
        if (!pool || !from || !target) co_return;
        const std::string id = std::to_string(symbol);
        engine::Camera* camera = engine::Camera::main();
        engine::GameObject* fx = pool->Spawn(pool->HasTemplate(id) ? id : "collect",
                                             camera ? camera->gameObject() : nullptr);
        if (!fx) co_return;
        engine::Ref<engine::GameObject> effect = fx;
        engine::Ref<engine::SpawnPool> home = pool;
        fx->SetActive(true);
        if (particles)
            if (engine::ParticleSystem* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
        fx->transform()->SetPosition(from->position());
        const engine::Vector3 scale = fx->transform()->localScale();
        engine::Tweens::Move(fx->transform(), target->position(), waitcollect);
        engine::Tweens::Scale(fx->transform(), 0.1f, waitcollect);
        co_await engine::WaitForSeconds(waitcollect);
        engine::GameObject* e = effect.get();
        if (!e) co_return;
        e->transform()->SetLocalScale(scale);
        if (particles) {
            if (engine::ParticleSystem* ps = e->GetComponent<engine::ParticleSystem>()) ps->Stop();
            e->SetActive(false);
        }
        if (engine::SpawnPool* p = home.get()) p->Despawn(e);
    }

    // How this engine's movers and gauges go: whether they first wait out the collect effects' flight,
    // and whether a mover walks at its row's own rate (else at one).
    struct Motion {
        bool afterCollect = false;
        bool rowRate = false;
    };
    [[nodiscard]] virtual Motion MotionRule() const { return {}; }
    // A walk in this direction stops where it stands (the stage holds its plot).
    [[nodiscard]] virtual bool WalkHalted(bool /*right*/) const { return false; }

    // The row's mover sets off toward its target, left or right, unless it walks already (a running walk
    // heads for the new target); a mover up or down never walks.
    void StartWalk(int i) {
        R* row = Row(i);
        if (!row || row->moveCor) return;
        if (row->moveDirection == R::EnumDirection::Right) row->moveCor = this->StartCoroutine(Walk(i, true));
        else if (row->moveDirection == R::EnumDirection::Left) row->moveCor = this->StartCoroutine(Walk(i, false));
    }

    // A tenth of its rate a second, walking in its animator; it waits while movers are held, and stops at
    // its target, once its bonus is due, or where the walk is halted.
    engine::Routine Walk(int i, bool right) {
        R& row = plotData[static_cast<std::size_t>(i)];
        const Motion motion = MotionRule();
        if (motion.afterCollect && row.moveObject) co_await engine::WaitForSeconds(waitcollect);
        const int moveHash = engine::Animator::StringToHash("move");
        if (engine::Animator* a = row.ma2.get()) a->SetBool(moveHash, true);
        engine::Transform* t = row.moveTrans.get();
        float x = t ? t->localPosition().x : 0;
        for (;;) {
            while (Frame::MoverHeld(sData.get(), gData.get())) co_await engine::WaitForSeconds(waithalf);
            t = row.moveTrans.get();
            if (WalkHalted(right) || !t || row.isBonus) break;
            const float step = engine::Time::smoothDeltaTime() * (motion.rowRate ? row.moveRate : 1.0f) * 0.1f;
            if (right) x += step;
            else x -= step;
            engine::Vector3 p = t->localPosition();
            p.x = x;
            t->SetLocalPosition(p);
            CheckCondition(row);
            if ((right ? x >= row.currentPos : x <= row.currentPos) || row.isBonus || WalkHalted(right)) break;
            co_await engine::NextFrame{};
        }
        if (engine::Animator* a = row.ma2.get()) a->SetBool(moveHash, false);
        row.moveCor = {};
    }

    // The row's gauge changes again, from where it stands: `amount(row, start, filling)` says by how much
    // from its size `start` (the engine's share of this spin's symbols, kept within the gauge).
    template <class Amount>
    void StartGauge(int i, Amount amount) {
        R* row = Row(i);
        if (!row) return;
        if (row->gaugeCor) this->StopCoroutine(row->gaugeCor);
        row->gaugeCor = this->StartCoroutine(GaugeRun(i, row->gaugeChangeType == R::EnumGaugeChange::Increase, amount));
    }

    // Half a unit a second to its new size, then its condition is tested.
    template <class Amount>
    engine::Routine GaugeRun(int i, bool filling, Amount amount) {
        R& row = plotData[static_cast<std::size_t>(i)];
        if (row.slots.empty()) co_return;
        if (MotionRule().afterCollect && row.moveObject) co_await engine::WaitForSeconds(waitcollect);
        const float start = Frame::GaugeSize(row);
        const float step = amount(row, start, filling);
        float done = 0;
        while (done < step) {
            Frame::SetGaugeSize(row, filling ? start + done : start - done);
            co_await engine::NextFrame{};
            done += engine::Time::smoothDeltaTime() * 0.5f;
        }
        Frame::SetGaugeSize(row, filling ? start + step : start - step);
        CheckCondition(row);
    }

    PlotRows() = default;

private:
    using Listener = PlotListener<PlotRows>;
    static const std::array<Listener, 7>& Listeners() {
        static const std::array<Listener, 7> table{{
            {Lib::EnumEvent::EvNgPl_Check, &PlotRows::EvNgPl_Check},
            {Lib::EnumEvent::EvNgPl_Bonus, &PlotRows::EvNgPl_Bonus},
            {Lib::EnumEvent::EvRgPl_Action, &PlotRows::EvRgPl_Action},
            {Lib::EnumEvent::Ev_ResetPlot, &PlotRows::Ev_ResetPlot},
            {Lib::EnumEvent::Ev_ImportPlot, &PlotRows::Ev_ImportPlot},
            {Lib::EnumEvent::Ev_ExportPlot, &PlotRows::Ev_ExportPlot},
            {Lib::EnumEvent::EvPl_ExternalData, &PlotRows::EvPl_ExternalData},
        }};
        return table;
    }
    bool listening_ = false;
};

} // namespace Tarvo::StageKernel
