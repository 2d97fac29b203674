#pragma once
// The bingo card of the bingo plot: N by N cells over the reel window (card row r on the window's row r,
// card column c on reel c) and its 2N + 2 lines by id: rows 0 .. N-1, columns N .. 2N-1, the left
// diagonal 2N (cells (r, N-1-r)) and the right diagonal 2N+1 (cells (r, r)). A cell is kept as
// N x row + column. `Effect` is the engine's highlight effect. Main thread only.

#include <cstddef>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel::Bingo {

inline void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

struct BingoLine {
    BingoLine() = default;
    BingoLine(int lineidx, int size) : maxHitCount(size), lineId(lineidx) {
        cells.reserve(static_cast<std::size_t>(size));
    }
    bool isComplete = false;
    std::vector<int> cells; // N x card row + card column
    engine::Ref<engine::GameObject> line;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::SpriteRenderer> result;
    int hitCount = 0;
    int maxHitCount = 0;
    int lineId = 0;

    // Counts the line's marked cells (a restored card); whether it is complete stays as it was.
    template <class Cells>
    void CheckImport(const Cells& all) {
        for (int c : cells)
            if (c >= 0 && static_cast<std::size_t>(c) < all.size() && all[static_cast<std::size_t>(c)].isCheck)
                ++hitCount;
    }
    // Counts one hit and answers whether the line is complete (nothing of the game calls it).
    template <class Cell>
    bool Check(Cell&) {
        ++hitCount;
        if (hitCount >= maxHitCount) isComplete = true;
        return isComplete;
    }
    void DrawLine() { Show(line.get(), true); }
    void Reset() {
        isComplete = false;
        hitCount = 0;
        Show(line.get(), false);
    }
};

template <class Effect>
struct BingoCell {
    bool isCheck = false;
    engine::Ref<engine::SpriteRenderer> number;
    engine::Ref<Effect> highlight;
    std::vector<int> lines; // ids of its row, its column and the diagonals it lies on
    engine::Ref<engine::GameObject> circle;

    // Marks the cell and counts it on every open line through it; the lines it completes go to
    // `completed`. Answers how many it completed (0 for a cell already marked).
    int CheckHit(std::vector<BingoLine>& all, std::vector<int>& completed) {
        if (isCheck) return 0;
        isCheck = true;
        if (Effect* h = highlight.get()) h->StartHighlight();
        int n = 0;
        for (int id : lines) {
            if (id < 0 || static_cast<std::size_t>(id) >= all.size()) continue;
            BingoLine& l = all[static_cast<std::size_t>(id)];
            if (l.isComplete) continue;
            if (++l.hitCount >= l.maxHitCount) {
                l.isComplete = true;
                completed.push_back(id);
                ++n;
            }
        }
        return n;
    }
    void DrawCircle() { Show(circle.get(), true); }
    void StopHighlight() {
        if (Effect* h = highlight.get()) h->StopHighlight();
    }
    void Reset() {
        Show(circle.get(), false);
        isCheck = false;
    }
};

// The scene's card objects, as both engines' plots hold them.
template <class Effect>
struct CardScene {
    const std::vector<engine::Ref<engine::SpriteRenderer>>& numbers;
    const std::vector<engine::Ref<Effect>>& highlights;
    const std::vector<std::vector<engine::Ref<engine::GameObject>>>& circles;
    const std::vector<engine::Ref<engine::GameObject>>& horizLines;
    const std::vector<engine::Ref<engine::Text>>& rightResults;
    const std::vector<engine::Ref<engine::GameObject>>& vertLines;
    const std::vector<engine::Ref<engine::SpriteRenderer>>& bottomResults;
    engine::Ref<engine::GameObject> diaLineLeft, diaLineRight;
    engine::Ref<engine::Text> diaLeftCoinResult, diaRightCoinResult;
    engine::Ref<engine::SpriteRenderer> diaLeftResult, diaRightResult;
};

// The highlights sized: each cell's to a reel cell of width by height, each line's to its result's cell
// (columns to the bottom results' width, rows and diagonals to the right results').
template <class Effect>
void SizeHighlights(int n, const std::vector<engine::Ref<Effect>>& cells, float cellWidth, float cellHeight,
                    const std::vector<engine::Ref<Effect>>& lines, float rightWidth, float bottomWidth,
                    float resultHeight) {
    for (const auto& h : cells)
        if (Effect* e = h.get()) {
            e->Width(cellWidth);
            e->Height(cellHeight);
        }
    for (int id = 0; id < static_cast<int>(lines.size()); ++id) {
        Effect* e = lines[static_cast<std::size_t>(id)].get();
        if (!e) continue;
        const bool columnLine = id >= n && id < 2 * n;
        e->Width(columnLine ? bottomWidth : rightWidth);
        e->Height(resultHeight);
    }
}

// The card of size `n` built on the scene's objects: each cell on its row, column and diagonals, each
// line on its cells, line object and result.
template <class Effect>
void BuildCard(int n, const CardScene<Effect>& scene, std::vector<BingoCell<Effect>>& cells,
               std::vector<BingoLine>& lines) {
    const auto U = [](int i) { return static_cast<std::size_t>(i); };
    const int left = 2 * n, right = 2 * n + 1;
    lines.clear();
    for (int id = 0; id < 2 * n + 2; ++id) lines.emplace_back(id, n);
    cells.assign(U(n * n), BingoCell<Effect>{});
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int idx = n * r + c;
            BingoCell<Effect>& cell = cells[U(idx)];
            cell.number = At(scene.numbers, idx);
            cell.highlight = At(scene.highlights, idx);
            if (U(r) < scene.circles.size()) cell.circle = At(scene.circles[U(r)], c);
            cell.lines = {r, n + c};
            if (c == n - 1 - r) cell.lines.push_back(left);
            if (c == r) cell.lines.push_back(right);
            for (int id : cell.lines) lines[U(id)].cells.push_back(idx);
        }
    }
    for (int r = 0; r < n; ++r) {
        lines[U(r)].line = At(scene.horizLines, r);
        lines[U(r)].resultText = At(scene.rightResults, r);
        lines[U(n + r)].line = At(scene.vertLines, r);
        lines[U(n + r)].result = At(scene.bottomResults, r);
    }
    if (n > 0) {
        lines[U(left)].line = scene.diaLineLeft;
        lines[U(left)].resultText = scene.diaLeftCoinResult;
        lines[U(left)].result = scene.diaLeftResult;
        lines[U(right)].line = scene.diaLineRight;
        lines[U(right)].resultText = scene.diaRightCoinResult;
        lines[U(right)].result = scene.diaRightResult;
    }
}

// The highlights of a plot that holds its card objects by the names both engines give them, sized to a reel
// cell of width by height.
template <class Effect, class Plot>
void SizeHighlightsOf(int n, const Plot& p, float cellWidth, float cellHeight) {
    SizeHighlights<Effect>(n, p.highlights, cellWidth, cellHeight, p.cellHighlights, p.rightResultCellWidth,
                           p.bottomResultCellWidth, p.resultCellHeight);
}

// The card of size `n` built on such a plot's objects, into its cells and lines.
template <class Effect, class Plot>
void BuildCardOf(int n, Plot& p) {
    BuildCard<Effect>(n,
                      {p.numbers, p.highlights, p.circles, p.horizLines, p.rightResults, p.vertLines, p.bottomResults,
                       p.diaLineLeft, p.diaLineRight, p.diaLeftCoinResult, p.diaRightCoinResult, p.diaLeftResult,
                       p.diaRightResult},
                      p.cells, p.lines);
}

} // namespace Tarvo::StageKernel::Bingo
