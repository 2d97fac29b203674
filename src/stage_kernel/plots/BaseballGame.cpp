#include "stage_kernel/plots/BaseballGame.h"

#include <algorithm>
#include <string>

#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/PlotHelpers.h"

namespace Tarvo::StageKernel::Baseball {

namespace {

const int kHomeHash = engine::Animator::StringToHash("home");
const int kBaseHash = engine::Animator::StringToHash("Base");

engine::SpriteRenderer* Cell(const Renderers& cells, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < cells.size() ? cells[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::SpriteRenderer* Tens(engine::SpriteRenderer* cell) {
    engine::Transform* t = cell ? cell->transform() : nullptr;
    if (!t || t->childCount() == 0) return nullptr;
    return t->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
}

void Show(engine::SpriteRenderer* r, bool on) {
    if (r && r->gameObject()) r->gameObject()->SetActive(on);
}
void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

} // namespace

HalfInning Split(int h) { return {h / 2, h % 2 == 1}; }

int BasesOf(int symbol) {
    switch (symbol) {
    case kHomeRun: return 4;
    case kOut: return 0;
    case kSingle: return 1;
    case kDouble: return 2;
    case kTriple: return 3;
    default: return -1;
    }
}

std::vector<int> PayingRows(const std::vector<Lib::IntArray2D>& lines, const std::vector<int>& played, int reel) {
    std::vector<int> rows;
    for (int line : played) {
        if (line < 0 || static_cast<std::size_t>(line) >= lines.size()) continue;
        const int row = reel >= 0 ? lines[static_cast<std::size_t>(line)].Item(reel) : 0;
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    }
    return rows;
}

int RowsShowing(const std::vector<int>& rows, const std::vector<int>& cells, int symbol) {
    int n = 0;
    for (int row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < cells.size() && cells[static_cast<std::size_t>(row)] == symbol)
            ++n;
    return n;
}

int Runs(const std::vector<int>& perInning, int last) {
    int s = 0;
    for (int i = 0; i <= last && i < static_cast<int>(perInning.size()); ++i)
        s += perInning[static_cast<std::size_t>(i)];
    return s;
}

OutWeight WeighOut(int baseWeight, const OutRule& rule, OutScore score) {
    OutWeight w;
    if (score.outs >= 3) {
        // The side is about to retire: weigh for the side that comes up.
        w.sideRetires = true;
        if (score.homeBats) ++score.inning;
        score.homeBats = !score.homeBats;
        score.outs = 0;
    }
    const int lead = score.homeBats ? score.homeTotal - score.visitorTotal : score.visitorTotal - score.homeTotal;
    int shift = 0;
    if (lead >= rule.gap) shift = rule.inc * (lead - rule.gap + 1);
    else if (lead <= -rule.gap) shift = rule.dec * (lead + rule.gap - 1);
    if (score.homeBats && score.inning == kLastInning) shift -= rule.dec9 * score.outs;
    w.weight = baseWeight + shift;
    if (w.weight < 0) {
        w.weight = 0;
        shift = -baseWeight;
    }
    w.shift = shift;
    return w;
}

// ----- The scoreboard -----

void SetScoreBoard(engine::SpriteRenderer* board, int score, const Lib::ImageDictionary& digits) {
    if (!board) return;
    engine::Sprite s;
    if (digits.TryGetValue(std::to_string(score % 10), s)) board->SetSprite(s);
    engine::Transform* t = board->transform();
    if (!t || t->childCount() == 0) return;
    engine::GameObject* tensObj = t->GetChild(0)->gameObject();
    if (score > 9) {
        if (auto* tens = tensObj->GetComponent<engine::SpriteRenderer>();
            tens && digits.TryGetValue(std::to_string(score / 10), s))
            tens->SetSprite(s);
        tensObj->SetActive(true);
    } else {
        tensObj->SetActive(false);
    }
}

void TintCell(engine::SpriteRenderer* cell, engine::Color c) {
    if (!cell) return;
    cell->SetColor(c);
    if (engine::SpriteRenderer* tens = Tens(cell)) tens->SetColor(c);
}

engine::Routine FadeInCell(engine::Ref<engine::SpriteRenderer> cell) {
    if (!cell) co_return;
    cell->SetColor(Lib::GlobalData::transparentColor);
    Show(cell.get(), true);
    float alpha = 0;
    while (alpha < 1) {
        alpha = std::min(1.0f, alpha + 2 * engine::Time::smoothDeltaTime());
        if (!cell) co_return;
        cell->SetColor({1, 1, 1, alpha});
        co_await engine::NextFrame{};
    }
    if (cell) cell->SetColor(engine::Color::white());
}

engine::Routine BlinkCell(engine::Ref<engine::SpriteRenderer> cell, std::function<bool()> batterUp,
                          engine::Ref<Lib::GlobalData> gd) {
    if (!cell) co_return;
    const auto up = [&batterUp] { return !batterUp || batterUp(); };
    cell->SetColor(engine::Color::white());
    float blue = 1;
    while (!up() && cell) {
        while (PopupOpen(gd.get())) co_await engine::WaitForSeconds(0.5f);
        for (float dir : {-5.0f, 5.0f}) {
            do {
                blue = std::clamp(blue + dir * engine::Time::smoothDeltaTime(), 0.0f, 1.0f);
                if (!cell) co_return;
                cell->SetColor({1, 1, blue, 1});
                co_await engine::NextFrame{};
            } while (!up() && (dir < 0 ? blue > 0 : blue < 1));
        }
    }
    if (cell) TintCell(cell.get(), kMarked);
}

void LightSide(const Board& b, bool homeBats) {
    Show(b.homeLight, homeBats);
    Show(b.visitorLight, !homeBats);
    for (const auto& l : b.outLight) Show(l.get(), false);
}

void ShowRestoredBoard(const Board& b, const std::vector<int>& homeRuns, const std::vector<int>& visitorRuns,
                       int inning, bool homeBats, int homeTotal, int visitorTotal, int outs) {
    for (int i = 0; i < kInnings; ++i) {
        SetScoreBoard(Cell(b.home, i), At(homeRuns, i), b.digits);
        SetScoreBoard(Cell(b.visitor, i), At(visitorRuns, i), b.digits);
        Show(Cell(b.home, i), false);
        Show(Cell(b.visitor, i), false);
    }
    const int homeLast = homeBats ? inning : inning - 1;
    for (int i = 0; i <= homeLast; ++i)
        if (engine::SpriteRenderer* c = Cell(b.home, i)) {
            Show(c, true);
            TintCell(c, homeBats && i == inning ? kMarked : engine::Color::white());
        }
    for (int i = 0; i <= inning; ++i)
        if (engine::SpriteRenderer* c = Cell(b.visitor, i)) {
            Show(c, true);
            TintCell(c, !homeBats && i == inning ? kMarked : engine::Color::white());
        }
    SetScoreBoard(b.homeTotal, homeTotal, b.digits);
    SetScoreBoard(b.visitorTotal, visitorTotal, b.digits);
    LightSide(b, homeBats);
    for (int i = 0; i < outs && static_cast<std::size_t>(i) < b.outLight.size(); ++i)
        Show(b.outLight[static_cast<std::size_t>(i)].get(), true);
}

void ClearBoard(const Board& b) {
    for (const Renderers* cells : {&b.home, &b.visitor})
        for (const auto& c : *cells) {
            SetScoreBoard(c.get(), 0, b.digits);
            Show(c.get(), false);
        }
    Show(b.homeLight, false);
    Show(b.visitorLight, false);
    for (const auto& l : b.outLight) Show(l.get(), false);
    SetScoreBoard(b.homeTotal, 0, b.digits);
    SetScoreBoard(b.visitorTotal, 0, b.digits);
}

engine::SpriteRenderer* TurnCells(const Board& b, int inning, bool homeBats) {
    const Renderers& played = homeBats ? b.visitor : b.home;
    const Renderers& coming = homeBats ? b.home : b.visitor;
    TintCell(Cell(played, homeBats ? inning : inning - 1), engine::Color::white());
    engine::SpriteRenderer* next = Cell(coming, inning);
    SetScoreBoard(next, 0, b.digits);
    return next;
}

engine::Routine OpenGame(engine::Ref<engine::Animator> message, engine::Ref<engine::Animator> turn,
                         std::function<void()> playBall, std::function<void()> banner) {
    if (playBall) playBall();
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(2 * StateLength(message));
    co_await Lib::UtilRoutine::WaitPopup();
    if (banner) banner();
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(turn));
    co_await Lib::UtilRoutine::WaitPopup();
}

// ----- The runners -----

void ShowRunner(engine::Animator* a, engine::SpriteRenderer* figure, const Lib::ImageDictionary& pictures,
                bool homeBats) {
    if (a && a->gameObject()) a->gameObject()->SetActive(true);
    if (figure) {
        engine::Sprite s;
        if (pictures.TryGetValue(homeBats ? "home" : "visitor", s)) figure->SetSprite(s);
    }
    if (a && a->HasParameter(kHomeHash)) a->SetBool(kHomeHash, homeBats);
}

int RunnerBases::Of(int poolid) const { return At(bases_, poolid, 0); }

void RunnerBases::Set(int poolid, int bases, engine::Animator* a) {
    if (poolid < 0) return;
    if (bases_.size() <= static_cast<std::size_t>(poolid)) bases_.resize(static_cast<std::size_t>(poolid) + 1, 0);
    bases_[static_cast<std::size_t>(poolid)] = bases;
    if (a && a->HasParameter(kBaseHash)) a->SetInteger(kBaseHash, bases);
}

} // namespace Tarvo::StageKernel::Baseball
