#include "stage_v1/plots/stage700/Plot_Bingo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/base/SharedRandom.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_kernel/plots/PlotSaved.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using R = Plot_Bingo::BingoResult;
using StageKernel::Bingo::At;
using StageKernel::Bingo::Show;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }

const StageKernel::PlotListener<Plot_Bingo> kListeners[] = {
    {EnumEvent::EvNgPl_Check, &Plot_Bingo::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Bingo::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Bingo::EvRgPl_Action},
    {EnumEvent::EvEp_StopHighlight, &Plot_Bingo::Ev_StopHighlight},
    {EnumEvent::Ev_ResetPlot, &Plot_Bingo::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Bingo::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Bingo::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Bingo::SetExternalData},
};

// A row's multiplier of line r; a line past the row's end pays nothing.
float RowValue(const std::vector<float>& row, int r) { return r >= 0 && U(r) < row.size() ? row[U(r)] : 0.0f; }

int Truncated(double v) {
    if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
    if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

// ----- Set-up -----

void Plot_Bingo::Awake() {
    gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    column = static_cast<int>(horizLines.size());
    row = static_cast<int>(vertLines.size());
    if (row != column) engine::Log::Error("stage 700 bingo card: line objects are not square");
    board.assign(U(column), std::vector<int>(U(column), 0));
    coinResults.assign(U(LineCount()), 0);
    itemResults.assign(U(LineCount()), R::None);
    maxBingoCount = static_cast<int>(bingoCounts.size());
    if (Lib::GlobalData* gd = gData.get()) expTarget = gd->topExpTrans;
    cellPool.clear();
    cellPool.emplace_back();
    cellPool.emplace_back();
    if (lineCoinReward.empty()) lineCoinReward.emplace_back();
    lineCoinReward[0] = {0, 0, 0.1f, 0.2f, 0.3f};
    plotPref = "700_" + std::to_string(sData ? sData->stageClassLevel : 0) + "_plot";
    StageKernel::ListenAll<Plot_Bingo>(this, kListeners);
    listening_ = true;
}

void Plot_Bingo::OnDestroy() {
    if (isquitting || !listening_) return;
    StageKernel::UnlistenAll<Plot_Bingo>(this, kListeners);
    listening_ = false;
}

void Plot_Bingo::OnEnable() {
    if (built_) return;
    built_ = true;
    playPlot = false;
    if (const StageSceneData* sd = sData.get())
        StageKernel::Bingo::SizeHighlightsOf<Effect>(column, *this, sd->slotWidth, sd->slotHeight);
    StageKernel::Bingo::BuildCardOf<Effect>(column, *this);
}

void Plot_Bingo::Init() {
    const StageSceneData* sd = sData.get();
    if (!Lib::UtilPrefs::HasKey(plotPref) || !sd || sd->plotString.empty()) {
        SetData();
        isBonus = false;
    }
}

// ----- Helpers -----

const engine::Sprite* Plot_Bingo::Image(const std::string& name) const {
    const StageSceneData* sd = sData.get();
    if (!sd || !sd->imageDic.ContainsKey(name)) return nullptr;
    return &sd->imageDic[name];
}

const engine::Sprite* Plot_Bingo::LetterImage(int count) const {
    static const char* const kLetters[] = {"b", "o", "n", "u", "s"};
    return count >= 0 && count < 5 ? Image(kLetters[count]) : nullptr;
}

int Plot_Bingo::Bet() const {
    const StageSceneData* sd = sData.get();
    const float bet = sd ? sd->betMoney : 0;
    return Truncated(bet == 0 ? 1.0 : static_cast<double>(bet));
}

int Plot_Bingo::Grade(const std::vector<float>& reward) const {
    const StageSceneData* sd = sData.get();
    const float bet = sd && sd->betMoney != 0 ? sd->betMoney : 1.0f;
    float top = 10;
    for (float v : reward) top = std::max(top, v);
    return Lib::UtilNumber::FindCutGrade(bet * top, -1);
}

std::vector<int> Plot_Bingo::GetCellList() {
    if (cellPool.empty()) return {};
    std::vector<int> list = std::move(cellPool.front());
    cellPool.pop_front();
    list.clear();
    return list;
}

void Plot_Bingo::RemoveCellList(std::vector<int> list) {
    list.clear();
    cellPool.push_back(std::move(list));
}

void Plot_Bingo::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
}

// ----- A new card -----

void Plot_Bingo::DrawDiagonal(int id, bool bonus, const engine::Sprite* letter, int grade) {
    engine::SpriteRenderer* pic = id == 2 * column ? diaLeftResult.get() : diaRightResult.get();
    engine::Text* text = id == 2 * column ? diaLeftCoinResult.get() : diaRightCoinResult.get();
    if (pic) {
        pic->transform()->SetLocalPosition({0, 0, 0});
        pic->transform()->SetLocalScale({1, 1, 1});
    }
    if (text) text->SetText("");
    engine::SysRandom& rnd = Lib::SharedRandom();
    coinResults[U(id)] = 0;
    if (bonus) {
        itemResults[U(id)] = R::BONUS;
        if (pic && letter) pic->SetSprite(*letter);
    } else if (rnd.Next(1, 3) == 2) {
        itemResults[U(id)] = R::Coin;
        rnd = engine::SysRandom(Lib::SeedMillisecond());
        int coin = Truncated(static_cast<double>(rnd.Next(1, 11)) * Bet());
        const std::string shown = Lib::UtilString::NumberFormat(coin, grade);
        if (text) text->SetText(shown);
        coinResults[U(id)] = coin;
    } else {
        itemResults[U(id)] = R::Exp;
        if (const engine::Sprite* exp = Image(expString); pic && exp) pic->SetSprite(*exp);
    }
}

void Plot_Bingo::SetData() {
    const int n = column;
    hitCellIdxs.clear();
    hitLineList.clear();
    engine::SysRandom& shared = Lib::SharedRandom();
    const engine::SysRandom kept = shared;
    shared = engine::SysRandom(Lib::SeedMillisecond());
    for (auto& line : board)
        for (int& v : line) v = shared.Next(1, 10);
    const engine::Sprite* letter = LetterImage(bonusCount);

    Lib::UtilArray::Shuffle(lineCoinReward, 0, -1);
    const std::vector<float> reward = lineCoinReward.empty() ? std::vector<float>{} : lineCoinReward.front();
    const int grade = Grade(reward);
    const double bet = sData && sData->betMoney != 0 ? sData->betMoney : 1.0;
    for (int r = 0; r < n; ++r) {
        engine::Text* text = At(rightResults, r);
        const float m = RowValue(reward, r);
        if (m != 0) {
            int coin = Truncated(bet * m);
            const std::string shown = Lib::UtilString::NumberFormat(coin, grade);
            if (text) {
                text->SetText(shown);
                Show(text->gameObject(), false);
                resultObjects.push_back(text->gameObject());
            }
            coinResults[U(r)] = coin;
            itemResults[U(r)] = R::Coin;
        } else {
            if (text) text->SetText("");
            coinResults[U(r)] = 0;
            itemResults[U(r)] = R::None;
        }
    }

    // Letter places among the columns and the two diagonals, all distinct: never more than there are.
    bonusPositions.clear();
    shared = engine::SysRandom(Lib::SeedMillisecond());
    const int want = std::min(failCount + 2, n + 2);
    while (static_cast<int>(bonusPositions.size()) < want) {
        const int p = shared.Next(0, n + 2);
        if (std::find(bonusPositions.begin(), bonusPositions.end(), p) == bonusPositions.end())
            bonusPositions.push_back(p);
    }
    const auto drawn = [this](int p) {
        return std::find(bonusPositions.begin(), bonusPositions.end(), p) != bonusPositions.end();
    };
    DrawDiagonal(2 * n, drawn(n), letter, grade);
    DrawDiagonal(2 * n + 1, drawn(n + 1), letter, grade);
    for (int c = 0; c < n; ++c) {
        const int id = n + c;
        engine::SpriteRenderer* pic = At(bottomResults, c);
        if (pic) {
            pic->transform()->SetLocalPosition({0, 0, 0});
            pic->transform()->SetLocalScale({1, 1, 1});
        }
        coinResults[U(id)] = 0;
        const engine::Sprite* shown = nullptr;
        if (drawn(c)) {
            itemResults[U(id)] = R::BONUS;
            shown = letter;
        } else if (shared.Next(1, 3) == 2) {
            itemResults[U(id)] = R::Exp;
            shown = Image(expString);
        } else {
            itemResults[U(id)] = R::None;
        }
        if (pic && itemResults[U(id)] != R::None) {
            if (shown) pic->SetSprite(*shown);
            resultObjects.push_back(pic->gameObject());
        }
    }
    const auto diagonalObject = [this](int id) -> engine::GameObject* {
        const bool left = id == 2 * column;
        if (itemResults[U(id)] == R::Coin) {
            engine::Text* t = left ? diaLeftCoinResult.get() : diaRightCoinResult.get();
            return t ? t->gameObject() : nullptr;
        }
        engine::SpriteRenderer* s = left ? diaLeftResult.get() : diaRightResult.get();
        return s ? s->gameObject() : nullptr;
    };
    if (engine::GameObject* g = diagonalObject(2 * n)) resultObjects.push_back(g);
    if (engine::GameObject* g = diagonalObject(2 * n + 1)) resultObjects.push_back(g);
    shared = kept;
    ExportPlot(false);
    StartCoroutine(SetPlotScreen());
}

void Plot_Bingo::ResetBingo() {
    for (BingoCell& c : cells)
        if (c.number && c.number->gameObject()) c.number->gameObject()->SetActive(false);
    for (const auto& o : resultObjects) Show(o.get(), false);
    resultObjects.clear();
    bingoCount = 0;
    savedCoin = 0;
    hitCellIdxs.clear();
    currentLine.clear();
    for (BingoCell& c : cells) c.Reset();
    for (BingoLine& l : lines) l.Reset();
    for (const auto& o : resultHit) Show(o.get(), false);
    hitLineList.clear();
    for (const auto& o : resultCoinObjects) Show(o.get(), false);
    for (const auto& o : bingoCounts) Show(o.get(), false);
    getBonus = false;
}

// ----- Save -----

Plot_Bingo::Json Plot_Bingo::ExportJson(bool beforedraw) const {
    Saved s;
    s.board = board;
    s.bonuscount = bonusCount;
    s.failcount = failCount;
    s.getbonus = getBonus;
    if (beforedraw && bingoCount == maxBingoCount) {
        if (getBonus) {
            s.failcount = 0;
            s.bonuscount = bonusCount + 1;
            s.getbonus = false;
        } else {
            s.failcount = failCount + 1;
        }
    }
    s.coinresult = coinResults;
    for (R r : itemResults) s.itemresults.push_back(static_cast<int>(r));
    s.finishAction = finishAction;
    s.isbonus = (finishAction && bonusCount >= 5) || isBonus;
    s.savedcoin = savedCoin;
    s.hitlines = hitLineList;
    s.hitcells = hitCellIdxs;
    return StageKernel::PlotSaved::Write(s);
}

void Plot_Bingo::ExportPlot(bool beforedraw) { Lib::UtilPrefs::SetString(plotPref, ExportJson(beforedraw).dump()); }

void Plot_Bingo::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->plotString.clear();
    sd->plotString = StageKernel::PlotSaved::Write(SavedSpins{spinCount, bonusSpinCount}).dump();
}

// ----- Restore -----

void Plot_Bingo::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    const std::optional<std::string> text = Lib::UtilPrefs::GetString(plotPref);
    // Every way out adds the plot's share of the loading, a card found or not.
    if (!text || !sd || sd->plotString.empty()) {
        ProgressAdd(0.2f);
        return;
    }
    if (HasFlag(sd->stageState, SS::Es_BonusGame)) {
        if (!sd->selPer.empty()) sd->currentSelPer = sd->selPer.front();
        StartCoroutine(ResetBonus());
        playPlot = true;
        ProgressAdd(0.2f);
        return;
    }
    SavedSpins spins;
    StageKernel::PlotSaved::Read(Lib::JsonText::ParseOrDiscarded(sd->plotString), spins, 700);
    spinCount = spins.spincount;
    bonusSpinCount = spins.bonusspincount;
    const Json doc = Lib::JsonText::ParseOrDiscarded(*text);
    if (!doc.is_object()) {
        engine::Log::Warning("stage 700 bingo card in " + plotPref + " is not a JSON object: a new card");
        SetData();
        ProgressAdd(0.2f);
        return;
    }
    Saved s;
    StageKernel::PlotSaved::Read(doc, s, 700);
    const int n = column;
    // A saved card of another size or with numbers off the card is not this card.
    bool fits = static_cast<int>(s.board.size()) == n;
    for (const auto& line : s.board) {
        fits = fits && static_cast<int>(line.size()) == n;
        for (int v : line) fits = fits && v >= 1 && v <= 9;
    }
    if (!fits) {
        engine::Log::Warning("stage 700 bingo card in " + plotPref + " does not fit the card: a new card");
        SetData();
        ProgressAdd(0.2f);
        return;
    }
    board = s.board;
    bonusCount = std::clamp(s.bonuscount, 0, 5);
    getBonus = s.getbonus;
    failCount = std::max(s.failcount, 0);
    finishAction = s.finishAction;
    isBonus = s.isbonus;
    savedCoin = std::max(s.savedcoin, 0);
    for (int id = 0; id < LineCount(); ++id) {
        coinResults[U(id)] = U(id) < s.coinresult.size() ? std::max(s.coinresult[U(id)], 0) : 0;
        const int item = U(id) < s.itemresults.size() ? s.itemresults[U(id)] : 0;
        itemResults[U(id)] = item >= 0 && item <= 4 ? static_cast<R>(item) : R::None;
    }
    hitLineList.clear();
    for (int id : s.hitlines)
        if (id >= 0 && id < LineCount() && std::find(hitLineList.begin(), hitLineList.end(), id) == hitLineList.end())
            hitLineList.push_back(id);
    bingoCount = std::min(static_cast<int>(hitLineList.size()), maxBingoCount);
    const int grade = Grade(lineCoinReward.empty() ? std::vector<float>{} : lineCoinReward.front());

    for (int k = 0; k < static_cast<int>(bonusTitle.size()); ++k) Show(bonusTitle[U(k)].get(), k < bonusCount);
    if (getBonus) {
        Show(At(bonusTitle, bonusCount), true);
        if (bingoCount >= maxBingoCount) bonusCount = std::min(bonusCount + 1, 5);
    }
    hitCellIdxs.clear();
    for (int idx : s.hitcells)
        if (idx >= 0 && idx < n * n && std::find(hitCellIdxs.begin(), hitCellIdxs.end(), idx) == hitCellIdxs.end())
            hitCellIdxs.push_back(idx);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (engine::SpriteRenderer* num = cells[U(r * n + c)].number.get()) {
                if (const engine::Sprite* img = Image(std::to_string(board[U(r)][U(c)]))) num->SetSprite(*img);
                Show(num->gameObject(), true);
            }
    for (int idx : hitCellIdxs) {
        cells[U(idx)].isCheck = true;
        cells[U(idx)].DrawCircle();
    }
    for (const auto& o : resultObjects) Show(o.get(), true);

    const engine::Sprite* letter = LetterImage(std::min(bonusCount, 4));
    for (int r = 0; r < n; ++r)
        if (engine::Text* t = At(rightResults, r)) {
            if (itemResults[U(r)] == R::Coin) {
                t->SetText(Lib::UtilString::NumberFormat(coinResults[U(r)], grade, true));
                resultObjects.push_back(t->gameObject());
            } else {
                t->SetText("");
            }
        }
    for (int id : {2 * n, 2 * n + 1}) {
        const bool left = id == 2 * n;
        engine::SpriteRenderer* pic = left ? diaLeftResult.get() : diaRightResult.get();
        engine::Text* t = left ? diaLeftCoinResult.get() : diaRightCoinResult.get();
        if (pic) {
            pic->transform()->SetLocalPosition({0, 0, 0});
            pic->transform()->SetLocalScale({1, 1, 1});
        }
        if (t) t->SetText("");
        if (itemResults[U(id)] == R::Coin && t) {
            t->SetText(Lib::UtilString::NumberFormat(coinResults[U(id)], grade, true));
        } else if (pic) {
            const engine::Sprite* img = itemResults[U(id)] == R::Exp     ? Image(expString)
                                        : itemResults[U(id)] == R::BONUS ? letter
                                                                         : nullptr;
            if (img) pic->SetSprite(*img);
        }
    }
    for (int c = 0; c < n; ++c) {
        engine::SpriteRenderer* pic = At(bottomResults, c);
        if (!pic) continue;
        pic->transform()->SetLocalPosition({0, 0, 0});
        pic->transform()->SetLocalScale({1, 1, 1});
        const R item = itemResults[U(n + c)];
        if (item == R::Exp || item == R::BONUS) {
            if (const engine::Sprite* img = item == R::Exp ? Image(expString) : letter) pic->SetSprite(*img);
            resultObjects.push_back(pic->gameObject());
        }
    }
    for (int id : {2 * n, 2 * n + 1}) {
        const bool left = id == 2 * n;
        engine::GameObject* g = nullptr;
        if (itemResults[U(id)] == R::Coin) {
            if (engine::Text* t = left ? diaLeftCoinResult.get() : diaRightCoinResult.get()) g = t->gameObject();
        } else if (engine::SpriteRenderer* p = left ? diaLeftResult.get() : diaRightResult.get()) {
            g = p->gameObject();
        }
        if (g) resultObjects.push_back(g);
    }
    for (const auto& o : resultObjects) Show(o.get(), true);

    for (BingoLine& l : lines) l.CheckImport(cells);
    for (int id : hitLineList) {
        BingoLine& l = lines[U(id)];
        l.isComplete = true;
        l.DrawLine();
        Show(At(resultHit, id), true);
        Show(At(resultCoinObjects, id), false);
        if (engine::SpriteRenderer* p = l.result.get()) Show(p->gameObject(), false);
    }
    for (int k = 0; k < std::min(static_cast<int>(bingoCounts.size()), bingoCount); ++k)
        Show(bingoCounts[U(k)].get(), true);

    if (!finishAction && bingoCount != maxBingoCount) {
        if (!HasFlag(sd->stageState, SS::Es_BonusGame) && isBonus) {
            sd->stageState &= ~(SS::Es_Play | SS::Es_BonusReady);
            EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
        }
    } else {
        if (engine::Text* t = resultText.get()) t->SetText(Lib::UtilString::MoneyFormat(savedCoin));
        if (bonusCount == 5) {
            isBonus = true;
            if (Lib::GlobalData* gd = gData.get()) {
                gd->actID = 5000;
                EventBag::Invoke(EnumEvent::EvNet_Send);
            }
        }
        finishAction = true;
        playPlot = false;
        Show(plotResult.get(), true);
        StartCoroutine(CloseResult());
    }
    if (!finishAction) playPlot = true;
    ProgressAdd(0.2f);
}

// ----- Tuning -----

void Plot_Bingo::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
    if (!doc.is_object()) {
        engine::Log::Warning("stage 700 plot tuning is not a JSON object");
        return;
    }
    if (auto it = doc.find("lineCoinReward"); it != doc.end()) {
        std::vector<std::vector<float>> table;
        if (auto read = Lib::JsonFields::Read(*it, table, Lib::kRecordJson); read) {
            for (auto& r : table)
                if (static_cast<int>(r.size()) < column) r.resize(U(column), 0.0f);
            if (!table.empty()) lineCoinReward = std::move(table);
        } else {
            engine::Log::Warning("stage 700 plot tuning \"lineCoinReward\": " + read.error());
        }
    }
    if (auto it = doc.find("newStep"); it != doc.end() && it->is_object()) {
        if (auto t = it->find("tbm"); t != it->end()) {
            std::vector<int> tbm;
            if (Lib::JsonFields::Read(*t, tbm, Lib::kRecordJson)) {
                sd->nTbm = tbm;
                sd->bigStep = sd->subStep = static_cast<int>(tbm.size());
            }
        }
        if (auto b = it->find("bigCnt"); b != it->end() && b->is_number_integer()) sd->bigCnt = b->get<int>();
    }
}

void Plot_Bingo::Ev_ResetPlot() {
    isBonus = false;
    if (StageSceneData* sd = sData.get()) {
        sd->RemoveHitState(StageKernel::EnumStageHitState::Es_BonusHit);
        sd->stageState &= ~SS::Es_BonusNext;
        SetData();
        std::fill(sd->spinCounts.begin(), sd->spinCounts.end(), 0);
    }
}

// ----- Registration -----

void RegisterPlot_Bingo(engine::ComponentRegistry& r) {
    using C = Plot_Bingo;
    r.Register<C>("v1:Plot_Bingo", [](engine::ComponentBuilder<C>& b) {
        b.Field("numbers", &C::numbers)
            .Field("highlights", &C::highlights)
            .Field("cellHighlights", &C::cellHighlights)
            .Field("circles", &C::circles)
            .Field("horizLines", &C::horizLines)
            .Field("vertLines", &C::vertLines)
            .Field("diaLineLeft", &C::diaLineLeft)
            .Field("diaLineRight", &C::diaLineRight)
            .Field("bonusTitle", &C::bonusTitle)
            .Field("bingoCounts", &C::bingoCounts)
            .Field("rightResults", &C::rightResults)
            .Field("bottomResults", &C::bottomResults)
            .Field("diaLeftResult", &C::diaLeftResult)
            .Field("diaRightResult", &C::diaRightResult)
            .Field("diaLeftCoinResult", &C::diaLeftCoinResult)
            .Field("diaRightCoinResult", &C::diaRightCoinResult)
            .Field("ment", &C::ment)
            .Field("resultHit", &C::resultHit)
            .Field("resultCoinObjects", &C::resultCoinObjects)
            .Field("plotResult", &C::plotResult)
            .Field("resultText", &C::resultText)
            .Field("rightResultCellWidth", &C::rightResultCellWidth)
            .Field("bottomResultCellWidth", &C::bottomResultCellWidth)
            .Field("resultCellHeight", &C::resultCellHeight)
            .Field("readyTime", &C::readyTime)
            .Field("nextCheckInterval", &C::nextCheckInterval)
            .Field("bonusCollectTime", &C::bonusCollectTime)
            .Field("resultHighlightPlayTime", &C::resultHighlightPlayTime)
            .Field("resultPopupWaitTime", &C::resultPopupWaitTime)
            .Field("bonusResetTime", &C::bonusResetTime)
            .Method("Init", &C::Init);
    });
}

} // namespace Tarvo::StageScene::Play
