#pragma once
// An engine-v1 stage hub with a spin cycle engine on it, the watchdog recorded, and the raises of the events
// that the engine sends to its neighbours recorded in order. The neighbours are small stand-ins: a reel
// group that answers the spin start with the spin end after some frames and runs the queue after its
// after-spin step, a count-up that credits the win and answers after some frames, a highlight player that
// ends the total highlight after some frames, and a spin bar that turns each spin request into a spin.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::testing {

// The watchdog calls, as the engine makes them.
class WatchChannel : public Lib::IErrorChannel {
public:
    struct Start {
        Lib::EnumActionState step;
        float limit;
        friend bool operator==(const Start&, const Start&) = default;
    };
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override { reports.push_back(text); }
    void ActionStart(Lib::EnumActionState step, float limit) override { starts.push_back({step, limit}); }
    void ActionExtend(Lib::EnumActionState step, float seconds) override { extends.push_back({step, seconds}); }
    void ActionExtendAll(float seconds) override { extendAll.push_back(seconds); }
    void ActionFinish(Lib::EnumActionState step) override { finishes.push_back(step); }
    void AbortAll() override {}

    [[nodiscard]] bool Started(Lib::EnumActionState step) const {
        return std::any_of(starts.begin(), starts.end(), [&](const Start& s) { return s.step == step; });
    }
    [[nodiscard]] bool Finished(Lib::EnumActionState step) const {
        return std::find(finishes.begin(), finishes.end(), step) != finishes.end();
    }

    std::vector<Start> starts, extends;
    std::vector<Lib::EnumActionState> finishes;
    std::vector<float> extendAll;
    std::vector<std::string> reports;
};

// The stand-ins, each on its own scene object, so that their routines step with the frames.
class StandIn : public engine::Component {
public:
    // Runs `fn` after `frames` frames (0: at once).
    void After(int frames, std::function<void()> fn) { StartCoroutine(Later(frames, std::move(fn))); }

private:
    engine::Routine Later(int frames, std::function<void()> fn) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
        fn();
    }
};

class EngineFixture : public Lib::testing::GlobalDataFixture {
protected:
    using Action = Play::Engine_Std::EnumEngineAction;
    using SS = Lib::EnumStageSceneState;
    using HS = EnumStageHitState;
    using E = Lib::EnumEvent;

    EngineFixture() {
        Lib::InstallErrorChannel(watch_);
        gd().selectRClass = 0;
        gd().usr.uInfo.lev = 10;
        gd().usr.uInfo.coin = 100000;
        gd().currentBetRate = 1;
        gd().betMoney = 20;
        auto& record = gd().userStageData[400];
        record.rClass.resize(3);
        for (auto& part : record.rClass) part.emplace();
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = 400;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
        go->SetActive(true);
        sd->EventRegister(); // the start-up's step
        sd->betMoney = 20;
        sd->lineCount = 20;
        eng = engine::GameObject::Create("Engine_Std")->AddComponent<Play::Engine_Std>();
        helper = engine::GameObject::Create("StandIns")->AddComponent<StandIn>();
        for (const auto& [ev, name] : kHeard) Hear(ev, name);
        Lib::EventBag::AddListening(E::EvNet_Send, [this] { acts.push_back(gd().actID); });
        e.RunFrames(2); // the hub's start: the stage opens with nothing saved
        events.clear();
    }
    ~EngineFixture() override { Lib::InstallErrorChannel(nullptr); }

    void Hear(E ev, const std::string& name) {
        Lib::EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    // Stands in for a neighbour: `fn` runs whenever the event is raised.
    void Answer(E ev, std::function<void()> fn) { Lib::EventBag::AddListening(ev, std::move(fn)); }

    // A reel group: the reels turn for `frames` frames, then the spin ends; its after-spin step goes on with
    // the queue.
    void ReelGroup(int frames) {
        Answer(E::EvNgRg_SpinSt, [this, frames] {
            gd().UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
            sd->stageSceneState |= SS::Es_Spin;
            helper->After(frames, [this] {
                sd->stageSceneState &= ~SS::Es_Spin;
                Lib::EventBag::Trigger(E::EvRgNg_SpinEn);
            });
        });
        Answer(E::EvNgRg_AfterActionSt, [] { Lib::EventBag::Trigger(E::EvNg_Action); });
    }
    // A count-up: the win is credited when it starts and the engine hears its end after `frames` frames.
    void CountUp(int frames) {
        Answer(E::EvNgCa_PlaySt, [this, frames] {
            gd().usr.uInfo.coin += gd().lastWin;
            sd->nonGetMoney = 0;
            helper->After(frames, [] { Lib::EventBag::Trigger(E::EvCaNg_PlayEn); });
        });
    }
    // A highlight player whose total highlight lasts `frames` frames.
    void Highlights(int frames) {
        Answer(E::EvNgEp_PlayTotalHighlightSt, [this, frames] {
            helper->After(frames, [] { Lib::EventBag::Invoke(E::EvEpNg_PlayTotalHighlightEn); });
        });
    }
    // A spin bar: a spin request becomes a spin at once.
    void SpinBar() {
        Answer(E::EvUI_Spin, [] { Lib::EventBag::Invoke(E::Ev_Spin); });
    }

    // W win highlights in the hub's queue.
    void SetWins(int w) {
        sd->effectQueue.clear();
        for (int i = 0; i < w; ++i) sd->effectQueue.push_back(&win_);
    }
    [[nodiscard]] std::vector<Action> Queue() const { return {eng->actionQueue.begin(), eng->actionQueue.end()}; }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    [[nodiscard]] std::ptrdiff_t IndexOf(const std::string& name) const {
        auto it = std::find(events.begin(), events.end(), name);
        return it == events.end() ? -1 : it - events.begin();
    }
    void Frames(int n) { e.RunFrames(n); }
    void Seconds(float s) { e.RunFor(s); }

    inline static const std::vector<std::pair<E, std::string>> kHeard = {
        {E::EvGn_Gen, "gen"},
        {E::EvNgCa_PlaySt, "countUp"},
        {E::EvCa_Bigwin, "bigwin"},
        {E::EvEp_StopHighlight, "stopHighlight"},
        {E::EvNgRg_SpinSt, "reelsStart"},
        {E::EvNgRg_AfterActionSt, "afterAction"},
        {E::Ev_SaveStateLocal, "save"},
        {E::EvRg_NormalSpin, "normalStrips"},
        {E::EvRg_FreeSpin, "freeStrips"},
        {E::EvUI_Spin, "uiSpin"},
        {E::EvNgEp_PlayHitAnimation, "hitAnimation"},
        {E::EvPop_5ofKindNotice, "fiveOfKind"},
        {E::EvNgEp_PlayTotalHighlightSt, "totalHighlight"},
        {E::EvNgEp_PlayHighlightSt, "lineHighlight"},
        {E::EvNgJp_PlayJackpotSt, "jackpot"},
        {E::EvNgSc_PlayScatterSt, "scatter"},
        {E::EvNgRs_PlayRespinSt, "respin"},
        {E::EvNgBn_PlayBonusSt, "bonus"},
        {E::EvNgPl_Bonus, "plotBonus"},
        {E::EvNgPl_Check, "plotCheck"},
        {E::EvPlay_ChangeNS, "changeNS"},
        {E::EvUI_SpinEnd, "spinEnd"},
        {E::EvRg_RestoreLock, "restoreLock"},
        {E::EvNet_UsrAll, "usrAll"},
        {E::Ev_ResetPlot, "resetPlot"},
        {E::Ev_FreeSpinEn, "freeSpinEnd"},
        {E::EvUI_FreeSpinMoney, "fsMoney"},
    };

    std::shared_ptr<WatchChannel> watch_ = std::make_shared<WatchChannel>();
    StageSceneData* sd = nullptr;
    Play::Engine_Std* eng = nullptr;
    StandIn* helper = nullptr;
    std::vector<std::string> events;
    std::vector<int> acts;
    StageSceneData::Grid win_{{0}, {0}, {0}};
};

} // namespace Tarvo::StageScene::testing
