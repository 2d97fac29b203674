#pragma once
// A stage hub with a spin cycle engine on it, the watchdog recorded, and the raises of the events that
// the engine sends to its neighbours recorded in order. Neighbours are stood in for by answering their
// events (Answer); nothing of theirs is built.

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "engine/object/GameObject.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {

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

class EngineFixture : public StageHubFixture {
protected:
    using Action = Play::Engine_Std::EnumEngineAction;
    using SS = Lib::EnumStageSceneState;
    using HS = EnumStageHitState;
    using E = Lib::EnumEvent;

    EngineFixture() {
        Lib::InstallErrorChannel(watch_);
        gd().usr.uInfo.lev = 10;
        gd().currentBetRate = 1;
        gd().betMoney = 20;
        sd->betMoney = 20;
        sd->lineCount = 20;
        sd->uLocClass = &locClass;
        sd->features.setSoundType = [this](int type) { sounds.push_back(type); };
        sd->reports.sendFSUdpAnalytics = [this] { events.push_back("fsUdp"); };
        sd->opState = EnumStageOption::Eo_None;
        eng = engine::GameObject::Create("Engine_Std")->AddComponent<Play::Engine_Std>();
        for (const auto& [ev, name] : kHeard) Hear(ev, name);
        Lib::EventBag::AddListening(E::EvNet_Send, [this] { acts.push_back(gd().actID); });
    }

    // Stands in for a neighbour: `fn` runs whenever the event is raised.
    void Answer(E ev, std::function<void()> fn) { Lib::EventBag::AddListening(ev, std::move(fn)); }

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
    [[nodiscard]] double Now() { return e.time().time; }

    inline static const std::vector<std::pair<E, std::string>> kHeard = {
        {E::EvGn_Gen, "gen"},
        {E::EvNgCa_PlaySt, "countUp"},
        {E::EvCa_Bigwin, "bigwin"},
        {E::EvEp_StopHighlight, "stopHighlight"},
        {E::EvSn_Play, "sound"},
        {E::EvUI_JackpotCheck, "jackpotCheck"},
        {E::EvHt_SaveResult, "saveResult"},
        {E::EvJp_SaveJackpot, "saveJackpot"},
        {E::EvNgRg_SpinSt, "reelsStart"},
        {E::EvNgRg_AfterActionSt, "afterAction"},
        {E::Ev_SaveStateLocal, "save"},
        {E::EvRg_NormalSpin, "normalStrips"},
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
        {E::Ev_LevelUpUI, "levelUpUI"},
        {E::EvRg_RestoreLock, "restoreLock"},
        {E::EvNet_UsrAll, "usrAll"},
        {E::Ev_ResetPlot, "resetPlot"},
    };

    Lib::StageLocClass locClass;
    std::shared_ptr<WatchChannel> watch_ = std::make_shared<WatchChannel>();
    Play::Engine_Std* eng = nullptr;
    std::vector<int> sounds;
    std::vector<int> acts;
    StageSceneData::Grid win_{{0}, {0}, {0}};
};

} // namespace Tarvo::StageScene_v2::testing
