#include "title_lobby/lotto/LottoGame.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvo::LobbyScene {

namespace {

constexpr float kResultWait = 3.0f;
constexpr float kStarGap = 0.2f;

int Cell(int column, int row) { return column + LottoGame::kSide * row; }

// Repeatedly swaps a random element of the unshuffled front with its last element.
void Shuffle(std::array<int, 4>& a, engine::Random& rnd) {
    for (int end = static_cast<int>(a.size()); end > 1; --end) {
        const int pick = rnd.Range(0, end);
        std::swap(a[static_cast<std::size_t>(pick)], a[static_cast<std::size_t>(end - 1)]);
    }
}

// The cells of a line of `length` from (column, row) in direction d (0 towards row 0, 1 towards column
// 4, 2 towards row 4, 3 towards column 0); false when it leaves the board.
bool LineCells(int column, int row, int d, int length, std::vector<int>& out) {
    static constexpr int dc[] = {0, 1, 0, -1};
    static constexpr int dr[] = {-1, 0, 1, 0};
    out.clear();
    for (int k = 0; k < length; ++k) {
        const int c = column + dc[d] * k, r = row + dr[d] * k;
        if (c < 0 || c >= LottoGame::kSide || r < 0 || r >= LottoGame::kSide) return false;
        out.push_back(Cell(c, r));
    }
    return true;
}

LottoGame::Table EmptyTable() { return LottoGame::Table(LottoGame::kSide, std::vector<int>(LottoGame::kSide, 0)); }

int& At(LottoGame::Table& t, int cell) {
    return t[static_cast<std::size_t>(cell / LottoGame::kSide)][static_cast<std::size_t>(cell % LottoGame::kSide)];
}

void Trigger(const engine::Ref<engine::Animator>& a, const char* name) {
    if (engine::Animator* ani = a.get()) ani->SetTrigger(name);
}
void SetWin(const engine::Ref<engine::Animator>& a, bool win) {
    if (engine::Animator* ani = a.get()) ani->SetBool("Win", win);
}
void Write(const engine::Ref<engine::Text>& t, std::string text) {
    if (engine::Text* x = t.get()) x->SetText(std::move(text));
}
std::string Short(int money) { return Lib::UtilString::BigMoneyFormat(money, 4); }

// A table read from the saved form: five rows of five integers, else nothing.
std::optional<LottoGame::Table> ReadTable(const nlohmann::json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->size() != LottoGame::kSide) return std::nullopt;
    LottoGame::Table t = EmptyTable();
    for (std::size_t r = 0; r < t.size(); ++r) {
        const nlohmann::json& row = (*it)[r];
        if (!row.is_array() || row.size() != LottoGame::kSide) return std::nullopt;
        for (std::size_t c = 0; c < t[r].size(); ++c) {
            if (!row[c].is_number_integer()) return std::nullopt;
            t[r][c] = row[c].get<int>();
        }
    }
    return t;
}

} // namespace

LottoGame::Layout LottoGame::LayOut(engine::Random& rnd) {
    Layout layout;
    layout.resultTable = EmptyTable();
    std::vector<int> cells;
    // Gem line: a start cell off the middle row and column always has a direction that fits.
    int column = 0, row = 0;
    do {
        column = rnd.Range(0, kSide);
        row = rnd.Range(0, kSide);
    } while (column == 2 || row == 2);
    std::array<int, 4> dirs{0, 1, 2, 3};
    Shuffle(dirs, rnd);
    for (const int d : dirs) {
        if (LineCells(column, row, d, 4, cells)) break;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        layout.gemCells[k] = cells[k];
        At(layout.resultTable, cells[k]) = Gem;
    }
    // Seven line: on empty cells only; a start whose every direction meets a gem draws again.
    for (bool placed = false; !placed;) {
        do {
            column = rnd.Range(0, kSide);
            row = rnd.Range(0, kSide);
        } while (At(layout.resultTable, Cell(column, row)) != Empty);
        dirs = {0, 1, 2, 3};
        Shuffle(dirs, rnd);
        for (const int d : dirs) {
            if (!LineCells(column, row, d, 3, cells)) continue;
            if (std::any_of(cells.begin(), cells.end(), [&](int c) { return At(layout.resultTable, c) != Empty; }))
                continue;
            placed = true;
            break;
        }
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        layout.sevenCells[k] = cells[k];
        At(layout.resultTable, cells[k]) = Seven;
    }
    return layout;
}

std::string LottoGame::SaveText(const Table& result, const Table& select) {
    nlohmann::ordered_json doc;
    doc["table"] = result;
    doc["state"] = select;
    return doc.dump();
}

void LottoGame::Awake() {
    if (resultTable.empty()) resultTable = EmptyTable();
    if (selectTable.empty()) selectTable = EmptyTable();
}

void LottoGame::ClearCounts() {
    gemCount = sevenCount = 0;
    tryCount = maxTry;
    gemResults.clear();
    sevenResults.clear();
    lastFail = {};
    closing_ = false;
}

void LottoGame::WriteLabels() {
    Write(maxCoinText, Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(gemMoney) + sevenMoney));
    Write(triesLeftText, std::to_string(tryCount));
    Write(bonusMoneyText, Short(bonus.amount));
    Write(gemMoneyText, Short(gemMoney));
    Write(sevenMoneyText, Short(sevenMoney));
}

void LottoGame::SetCellImage(int cell) {
    if (static_cast<std::size_t>(cell) >= results.size()) return;
    engine::Image* img = results[static_cast<std::size_t>(cell)].get();
    if (!img) return;
    switch (At(resultTable, cell)) {
    case Gem: img->SetSprite(gemSprite); break;
    case Seven: img->SetSprite(sevenSprite); break;
    default: img->SetSprite(failNewSprite); break;
    }
}

void LottoGame::Save() const {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->usr.uLoc.lottoState = SaveText(resultTable, selectTable);
}

void LottoGame::Init() {
    if (resultCor_) StopCoroutine(resultCor_);
    ClearCounts();
    WriteLabels();
    selectTable = EmptyTable();
    // Seeded from the clock for this board only: the engine's sequence goes on as before.
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(static_cast<std::int32_t>(engine::Clock::UtcNow().millisecond));
    resultTable = LayOut(rnd).resultTable;
    rnd.SetState(saved);
    for (int c = 0; c < kCells; ++c) SetCellImage(c);
    for (const auto& b : buttons)
        if (engine::Button* x = b.get()) x->SetInteractable(true);
    gameObject()->SetActive(true);
    Save();
}

bool LottoGame::Import() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const std::string text = gd && gd->usr.uLoc.lottoState ? *gd->usr.uLoc.lottoState : std::string();
    if (text.empty()) return false;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warning("lotto board not restored: saved text unreadable");
        return false;
    }
    if (resultCor_) StopCoroutine(resultCor_);
    for (const auto& b : buttons)
        if (engine::Button* x = b.get()) x->SetInteractable(false);
    ClearCounts();
    // A missing table keeps the one the board holds.
    if (auto t = ReadTable(doc, "table")) resultTable = std::move(*t);
    if (auto s = ReadTable(doc, "state")) selectTable = std::move(*s);
    for (int c = 0; c < kCells; ++c) SetCellImage(c);
    WriteLabels();
    gameObject()->SetActive(true);
    const Table opened = selectTable;
    for (int c = 0; c < kCells; ++c) {
        if (opened[static_cast<std::size_t>(c / kSide)][static_cast<std::size_t>(c % kSide)] == 1) Select(c);
    }
    for (int c = 0; c < kCells; ++c) {
        if (static_cast<std::size_t>(c) >= buttons.size()) break;
        // An opened cell's button stays off: it may not be picked twice.
        if (engine::Button* x = buttons[static_cast<std::size_t>(c)].get())
            x->SetInteractable(opened[static_cast<std::size_t>(c / kSide)][static_cast<std::size_t>(c % kSide)] != 1);
    }
    Save();
    return true;
}

void LottoGame::Select(int cell) {
    if (cell < 0 || cell >= kCells) return;
    if ((GemComplete() && SevenComplete()) || tryCount <= 0) return;
    --tryCount;
    Write(triesLeftText, std::to_string(tryCount));
    At(selectTable, cell) = 1;
    if (engine::Image* old = lastFail.get()) old->SetSprite(failOldSprite);
    lastFail = {};
    const auto index = static_cast<std::size_t>(cell);
    const engine::Ref<engine::Animator> ani = index < resultAni.size() ? resultAni[index]
                                                                       : engine::Ref<engine::Animator>{};
    if (index < buttons.size())
        if (engine::Button* b = buttons[index].get()) b->SetInteractable(false);
    const auto found = [&](std::vector<engine::Ref<engine::Animator>>& stars, int& count, int length,
                           std::vector<engine::Ref<engine::Animator>>& list) {
        if (static_cast<std::size_t>(count) < stars.size()) Trigger(stars[static_cast<std::size_t>(count)], "Active");
        ++count;
        if (count >= length) {
            SetWin(ani, true);
            for (const auto& a : list) SetWin(a, true);
            list.clear();
        } else {
            SetWin(ani, false);
            list.push_back(ani);
        }
    };
    switch (At(resultTable, cell)) {
    case Seven: found(sevenStar, sevenCount, SevenLength(), sevenResults); break;
    case Gem: found(gemStar, gemCount, GemLength(), gemResults); break;
    default:
        if (index < results.size()) lastFail = results[index];
        break;
    }
    Trigger(ani, "Pressed");
    if (Finished() && !resultCor_) resultCor_ = StartCoroutine(Result());
    Save();
}

engine::Routine LottoGame::Result() {
    winMoney = 0;
    co_await engine::WaitForSeconds(kResultWait);
    Write(resultGemMoney, Short(gemMoney));
    Write(resultSevenMoney, Short(sevenMoney));
    Write(resultBonusMoney, Short(bonus.amount));
    Write(resultTotalMoney, "0");
    if (engine::Animator* a = gameObject()->GetComponent<engine::Animator>()) a->SetTrigger("disappear");
    if (GemComplete()) winMoney += gemMoney;
    if (SevenComplete()) winMoney += sevenMoney;
    co_await engine::WaitForSeconds(0.5f);
    if (engine::Animator* popup = resultPopup.get()) popup->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(0.5f);
    int total = 0;
    const auto line = [&](std::vector<engine::Ref<engine::Animator>>& stars, int count, bool complete, int money,
                          const engine::Ref<engine::Text>& amount) -> engine::Routine {
        for (int k = 0; k < count && static_cast<std::size_t>(k) < stars.size(); ++k) {
            Trigger(stars[static_cast<std::size_t>(k)], "Active");
            co_await engine::WaitForSeconds(kStarGap);
        }
        engine::Animator* amountAni = amount ? amount->gameObject()->GetComponent<engine::Animator>() : nullptr;
        if (complete) {
            if (amountAni) amountAni->SetTrigger("Win");
            co_await engine::WaitForSeconds(1.0f);
            co_await CountUp(total, money);
            total += money;
        } else {
            if (amountAni) amountAni->SetTrigger("Lose");
            co_await engine::WaitForSeconds(1.0f);
        }
    };
    co_await line(resultGemStars, gemCount, GemComplete(), gemMoney, resultGemMoney);
    co_await line(resultSevenStars, sevenCount, SevenComplete(), sevenMoney, resultSevenMoney);
}

engine::Routine LottoGame::CountUp(int start, int amount) {
    float shown = static_cast<float>(start);
    const float end = static_cast<float>(start) + static_cast<float>(amount);
    while (shown < end) {
        shown += static_cast<float>(static_cast<int>(engine::Time::smoothDeltaTime() * static_cast<float>(amount)));
        if (shown >= end) break;
        Write(resultTotalMoney, Short(static_cast<int>(shown)));
        co_await engine::NextFrame{};
    }
    Write(resultTotalMoney, Short(start + amount));
}

void LottoGame::ClosePopup() {
    if (closing_ || !Finished()) return;
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine LottoGame::Closing() {
    // The win is paid by the act that settles the board (its end handler), never before the server agreed.
    if (engine::Animator* popup = resultPopup.get()) popup->SetTrigger("disappear");
    co_await engine::WaitForSeconds(1.0f);
    if (engine::Animator* popup = resultPopup.get()) popup->gameObject()->SetActive(false);
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) {
        gd->stepA = SevenComplete() ? 1 : 0;
        gd->stepB = GemComplete() ? 1 : 0;
        gd->usr.uLoc.lottoState = std::string();
    }
    Lib::EventBag::Trigger(Lib::EnumEvent::Ev_EndLotto);
    gameObject()->SetActive(false);
}

void LottoGame::Close() {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(Hiding());
}

engine::Routine LottoGame::Hiding() {
    float length = 0;
    if (engine::Animator* a = gameObject()->GetComponent<engine::Animator>()) {
        a->SetTrigger("disappear");
        length = a->GetCurrentAnimatorStateInfo(0).length;
    }
    co_await engine::WaitForSeconds(length);
    gameObject()->SetActive(false);
}

void RegisterLottoGame(engine::ComponentRegistry& registry) {
    registry.Register<LottoGame>("LottoGame", [](engine::ComponentBuilder<LottoGame>& b) {
        b.Field("gemStar", &LottoGame::gemStar)
            .Field("sevenStar", &LottoGame::sevenStar)
            .Field("results", &LottoGame::results)
            .Field("resultAni", &LottoGame::resultAni)
            .Field("buttons", &LottoGame::buttons)
            .Field("triesLeftText", &LottoGame::triesLeftText)
            .Field("gemMoneyText", &LottoGame::gemMoneyText)
            .Field("sevenMoneyText", &LottoGame::sevenMoneyText)
            .Field("bonusMoneyText", &LottoGame::bonusMoneyText)
            .Field("maxCoinText", &LottoGame::maxCoinText)
            .Field("resultPopup", &LottoGame::resultPopup)
            .Field("resultGemStars", &LottoGame::resultGemStars)
            .Field("resultSevenStars", &LottoGame::resultSevenStars)
            .Field("resultGemMoney", &LottoGame::resultGemMoney)
            .Field("resultSevenMoney", &LottoGame::resultSevenMoney)
            .Field("resultBonusMoney", &LottoGame::resultBonusMoney)
            .Field("resultTotalMoney", &LottoGame::resultTotalMoney);
        b.Method("Select", &LottoGame::Select)
            .Method("ClosePopup", &LottoGame::ClosePopup)
            .Method("Close", &LottoGame::Close);
    });
}

} // namespace Tarvo::LobbyScene
