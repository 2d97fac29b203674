#pragma once
// The windows the reels of an engine-v1 stage come to rest on, scored again by the test alone from the
// stage's shipped rules: the lines and the pay rows, no substitution (the sample stages have no wild and
// no pay groups). The pay of a line is its symbol's row at the length of the run from the line's first
// cell; a line on a grid of one-cell reels lists reels, a line on a 5 x 3 machine a row per reel. On
// paylines a run that a scatter, bonus or jackpot symbol ends pays one entry lower than a run that a
// plain symbol ends: three of a kind and a scatter pay as two of a kind.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "stage_v1/StageSceneFixture.h"

namespace Tarvo::StageScene::testing {

// The taps whose resting windows are scored again: a sanitizer build scores fewer, in its time.
inline constexpr int kRestingTaps = kSanitizedBuild ? 200 : 1000;

using Window = std::vector<std::vector<int>>; // [reel][row], row 0 the top row

class RuleScorer {
public:
    explicit RuleScorer(int stage) {
        const auto path = std::filesystem::path(engine::Settings::DataDir()) / "stage_v1" / std::to_string(stage) /
                          "rules.json";
        const auto rules = nlohmann::json::parse(ReadAll(path), nullptr, false);
        if (rules.is_discarded()) return;
        for (const auto& line : rules["jsonRule_Line"]["lineNS"]) lines_.push_back(line["col"].get<std::vector<int>>());
        for (const auto& row : rules["jsonRule_Pay"]["payNS"]["symbol"])
            ns_.push_back(row["col"].get<std::vector<int>>());
        for (const auto& row : rules["jsonRule_Pay"]["payFS"]["symbol"])
            fs_.push_back(row["col"].get<std::vector<int>>());
        const auto& sym = rules["jsonRule_Symbol"];
        for (const char* key : {"scatterId", "bonusId"})
            if (sym.contains(key)) stops_.push_back(sym[key].get<int>());
        if (sym.contains("jackpotId"))
            for (int id : sym["jackpotId"]) stops_.push_back(id);
        oneCellReels_ = true;
        for (int cells : rules["jsonRule_Engine"]["rule"]["ns"]["reel"]["stripSlotCnt"]) oneCellReels_ &= cells == 1;
    }

    [[nodiscard]] bool Read() const { return !lines_.empty() && !ns_.empty() && !fs_.empty(); }
    [[nodiscard]] std::size_t LineCount() const { return lines_.size(); }

    // Each line's pay (the pay row's entry, before the bet per line) for `w`.
    [[nodiscard]] std::vector<int> LinePays(const Window& w, bool freeSpin) const {
        const auto& pays = freeSpin ? fs_ : ns_;
        std::vector<int> out(lines_.size(), 0);
        for (std::size_t l = 0; l < lines_.size(); ++l) {
            const auto& line = lines_[l];
            const auto cell = [&](std::size_t k) {
                const std::size_t reel = oneCellReels_ ? static_cast<std::size_t>(line[k]) : k;
                const std::size_t row = oneCellReels_ ? 0 : static_cast<std::size_t>(line[k]);
                return reel < w.size() && row < w[reel].size() ? w[reel][row] : -1;
            };
            const int s = cell(0);
            std::size_t n = 1;
            while (n < line.size() && cell(n) == s) ++n;
            if (!oneCellReels_ && n < line.size() && IsStop(cell(n))) --n;
            if (s >= 0 && static_cast<std::size_t>(s) < pays.size() && n < pays[static_cast<std::size_t>(s)].size())
                out[l] = pays[static_cast<std::size_t>(s)][n];
        }
        return out;
    }

    // The coins of the lines: the bet per line times each pay, summed in single precision and truncated.
    [[nodiscard]] static std::int64_t Coins(const std::vector<int>& pays, float betPerLine) {
        float sum = 0;
        for (int p : pays) sum += betPerLine * static_cast<float>(p);
        return static_cast<std::int64_t>(std::trunc(sum));
    }

private:
    [[nodiscard]] bool IsStop(int symbol) const {
        for (int id : stops_)
            if (id == symbol) return true;
        return false;
    }

    std::vector<std::vector<int>> lines_, ns_, fs_;
    std::vector<int> stops_;
    bool oneCellReels_ = false;
};

// What a spin's reels showed when they came to rest, beside what the stage's evaluator made of it.
struct RestingSpin {
    Window shown;
    std::vector<int> evaluated; // the evaluator's pay per line
    float betPerLine = 0;
    bool freeSpin = false;
};

// The cells each reel of the group shows, top row first.
template <class Group>
Window ShownWindow(const Group& group) {
    Window w;
    for (const auto& reel : group.reelArray) {
        std::vector<int> rows;
        if (reel)
            for (int r = 0; r < reel->slotCount; ++r) {
                const auto* cell = reel->GetSlot(r);
                rows.push_back(cell ? cell->symbolId : -1);
            }
        w.push_back(rows);
    }
    return w;
}

// Plays through `tapAndWait` (a tap on the spin button, then the bar back; false when it did not come
// back) `taps` times, keeping every window the reels of `group` came to rest on meanwhile, beside the pay
// per line the evaluator gave it.
template <class Group>
std::vector<RestingSpin> RestingWindows(const Group& group, const StageSceneData& hub, int taps,
                                        const std::function<bool(int)>& tapAndWait) {
    auto spins = std::make_shared<std::vector<RestingSpin>>();
    EventBag::AddListening(EnumEvent::EvRgNg_SpinEn, [spins, &group, &hub] {
        spins->push_back({ShownWindow(group), hub.payListCurrent, hub.betPerLine,
                          Lib::HasFlag(hub.stageSceneState, Lib::EnumStageSceneState::Es_FS)});
    });
    for (int tap = 0; tap < taps; ++tap)
        if (!tapAndWait(tap)) break;
    return *spins;
}

} // namespace Tarvo::StageScene::testing

namespace Tarvo::StageScene::testing {

// Every resting window scored by the rules agrees with the evaluator, line by line, and in coins; the
// play had wins on several lines, so the agreement is not that of empty windows.
inline void ExpectEveryWindowScoredAlike(const RuleScorer& rules, const std::vector<RestingSpin>& spins,
                                         std::size_t minSpins, int minWinningLines) {
    ASSERT_TRUE(rules.Read());
    ASSERT_GE(spins.size(), minSpins);
    int winningLines = 0, freeSpins = 0;
    std::vector<bool> lineWon(rules.LineCount(), false);
    for (std::size_t k = 0; k < spins.size(); ++k) {
        const RestingSpin& s = spins[k];
        SCOPED_TRACE("spin " + std::to_string(k) + (s.freeSpin ? " (free spin)" : ""));
        const std::vector<int> rescored = rules.LinePays(s.shown, s.freeSpin);
        ASSERT_EQ(s.evaluated.size(), rescored.size());
        EXPECT_EQ(s.evaluated, rescored) << "window " << nlohmann::json(s.shown).dump();
        EXPECT_EQ(RuleScorer::Coins(s.evaluated, s.betPerLine), RuleScorer::Coins(rescored, s.betPerLine));
        for (std::size_t l = 0; l < rescored.size(); ++l)
            if (rescored[l] > 0) {
                ++winningLines;
                lineWon[l] = true;
            }
        freeSpins += s.freeSpin ? 1 : 0;
    }
    EXPECT_GE(winningLines, minWinningLines);
    EXPECT_GT(freeSpins, 0) << "no free spin's window was scored";
    int linesWon = 0;
    for (bool won : lineWon) linesWon += won ? 1 : 0;
    EXPECT_GE(linesWon, static_cast<int>(rules.LineCount()) / 2) << "wins on too few lines";
}

} // namespace Tarvo::StageScene::testing
