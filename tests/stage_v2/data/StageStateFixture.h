/*
 * Prepares hubs for the save and restore tests. SetUpStage fills the rules and reel arrays, a test
 * saves through the hub, and Reenter() swaps in a new hub that reads the same user record. Rules a
 * test changed on the old hub are gone after that and must be set again before loading. Progress
 * and heard events gather in the fixture, not in the hub, and Reenter() resets both.
 */
#pragma once
// A hub on a small 3-reel stage (one hidden cell above and below three visible ones, twelve pay-table
// symbols) whose player is uid 7, with the loading progress and the events of the state restore recorded.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "StageHubFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {

inline bool Has(EnumStageSceneState word, EnumStageSceneState bit) { return Lib::HasFlag(word, bit); }

class StageStateFixture : public StageHubFixture {
protected:
    static constexpr int kReels = 3;
    // One hidden cell, three visible and one hidden: index 0 and 4 are hidden, 1 to 3 visible.
    static constexpr int kWindow = 5;
    static constexpr int kSymbols = 12;

    StageStateFixture() {
        gd().usr.uInfo.uid = 7;
        SetUpStage(*sd);
        for (auto [e, name] : std::vector<std::pair<Lib::EnumEvent, std::string>>{
                 {Lib::EnumEvent::Ev_ImportPlot, "ImportPlot"},
                 {Lib::EnumEvent::Ev_ImportBonus, "ImportBonus"},
                 {Lib::EnumEvent::EvPlay_ImportFS, "ImportFS"},
                 {Lib::EnumEvent::EvRg_InitImportView, "InitImportView"},
                 {Lib::EnumEvent::EvRg_ImportCoinSymbol, "ImportCoinSymbol"},
                 {Lib::EnumEvent::Ev_ImportGauge, "ImportGauge"},
                 {Lib::EnumEvent::EvNet_UsrAll, "UsrAll"},
                 {Lib::EnumEvent::Ev_ExportPlot, "ExportPlot"},
                 {Lib::EnumEvent::Ev_ExportBonus, "ExportBonus"}})
            Hear(e, name);
    }

    void SetUpStage(StageSceneData& h) {
        h.gameId = 100;
        // Points at the record held by the global data, so text saved by one hub can be read by
        // the next.
        h.userStage = &gd().userStageData[100];
        h.reelCount = kReels;
        auto& ns = h.jsonRule_Engine.rule.ns;
        ns.reel.top = 1;
        ns.reel.bottom = 1;
        ns.reel.stripSlotCnt = {3, 3, 3};
        // Copied by value, so the base reel must be filled in first; later changes to `ns.reel` do
        // not reach the free-spin rule.
        h.jsonRule_Engine.rule.fs.reel = ns.reel;
        h.baseRule = &ns;
        h.jsonRule_Pay.payNS.symbol.resize(kSymbols);
        h.payRule = &h.jsonRule_Pay.payNS;
        // -1 marks a cell that is not fixed. Symbol 0 is a real id, so tests for a fixed cell use
        // `>= 0`.
        h.arrReelFixed.assign(kReels, std::vector<int>(kWindow, -1));
        h.arrReelFixedCoin.assign(kReels, std::vector<int>(kWindow, -1));
        h.pReelFirst.assign(kReels, std::vector<int>(kWindow, 1));
        h.lockedReel.assign(kReels, false);
        h.stateSeams.progressAdd = [this](float v) { progress += v; };
        // Reads `spin3` at call time, so a test may switch it after the hub has been set up.
        h.stateSeams.hasSpin3Respin = [this] { return spin3; };
    }

    // The stage entered again: a fresh hub on the same stage record, the old one gone.
    void Reenter() {
        // Kept because `sd` is overwritten on the next line, while the old object is destroyed
        // only after the new hub is set up.
        engine::GameObject* old = sd->gameObject();
        sd = engine::GameObject::Create("StageSceneData2")->AddComponent<StageSceneData>();
        // A fixed seed makes the symbols drawn during a restore repeatable.
        sd->boRnd = engine::SysRandom(77);
        SetUpStage(*sd);
        engine::Engine::Current()->Destroy(old);
        // Cleared after the old hub is destroyed, so nothing heard before or during the swap
        // counts towards the restore.
        events.clear();
        progress = 0;
    }

    // Dereferences the saved text of class 0 unchecked, so call it only after a save or
    // SetSavedText().
    [[nodiscard]] const std::string& SavedText() const { return *sd->userStage->RoomClass(0)->sState; }
    void SetSavedText(const std::string& text) {
        (void)sd->ClassInfo();
        sd->userStage->RoomClass(0)->sState = text;
    }
    [[nodiscard]] int Count(const std::string& name) const {
        int n = 0;
        for (const auto& ev : events) n += ev == name ? 1 : 0;
        return n;
    }
    // A listener that throws the first `times` times it hears `e`.
    void FailOn(Lib::EnumEvent e, int times) {
        // The count is shared because the listener outlives this call and its copies must count
        // down together. With `times` 2, the first two events throw and the third passes.
        auto left = std::make_shared<int>(times);
        Lib::EventBag::AddListening(e, [left] {
            if (*left > 0) {
                --*left;
                throw std::runtime_error("listener failed");
            }
        });
    }

    float progress = 0;
    bool spin3 = false;
};

} // namespace Tarvo::StageScene_v2::testing
