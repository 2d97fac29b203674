#include "stage_v2/plots/stage700/Plot700.h"

#include <algorithm>
#include <limits>

#include "core/base/SharedRandom.h"
#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using R = Plot700::BingoResult;

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";
constexpr int kMaxForced = 7;

std::size_t U(int i) { return static_cast<std::size_t>(i); }
std::int32_t MsSeed() { return Lib::SeedMillisecond(); }
void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get(); p && p->gameObject()) p->gameObject()->SetActive(on);
}
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && U(i) < list.size() ? list[U(i)].get() : nullptr;
}
} // namespace

// ----- Set-up -----

void Plot700::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    row = static_cast<int>(horizLines.size());
    column = static_cast<int>(vertLines.size());
    board.assign(U(row), std::vector<int>(U(column), 0));
    coinResults.assign(U(LineCount()), 0.0f);
    itemResults.assign(U(LineCount()), R::None);
    maxBingoCount = static_cast<int>(bingoCounts.size());
    if (Lib::GlobalData* gd = gData.get()) expEffectTarget = gd->topExpTrans;
    cellPool.clear();
    cellPool.emplace_back();
    cellPool.emplace_back();
    lineCoinReward = {0, 0, 0.1f, 0.2f, 0.3f};
    if (const StageSceneData* sd = sData.get())
        plotPref = std::to_string(700) + "_" + std::to_string(sd->stageClassLevel) + "_plot";
    BuildCard();
    EventBag::AddListening(EnumEvent::EvEp_StopHighlight, this, &Plot700::EvEp_StopHighlight);
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, this, &Plot700::KeepSpinHeld);
    EventBag::AddListening(EnumEvent::EvUI_SpinEnd, this, &Plot700::KeepSpinHeld);
    listening_ = true;
}

void Plot700::Start() {
    if (PlotData* r = Row0()) r->gaugeMax = static_cast<float>(maxBingoCount);
}

void Plot700::OnDestroy() {
    if (isquitting || !listening_) return;
    EventBag::RemoveListening(EnumEvent::EvEp_StopHighlight, this, &Plot700::EvEp_StopHighlight);
    EventBag::RemoveListening(EnumEvent::Ev_SaveStateLocal, this, &Plot700::KeepSpinHeld);
    EventBag::RemoveListening(EnumEvent::EvUI_SpinEnd, this, &Plot700::KeepSpinHeld);
    listening_ = false;
}

void Plot700::BuildCard() { StageKernel::Bingo::BuildCardOf<Effect>(row, *this); }

void Plot700::Init() {
    const StageSceneData* sd = sData.get();
    if (!sd) return;
    StageKernel::Bingo::SizeHighlightsOf<Effect>(row, *this, sd->optSlotWidth, sd->optSlotHeight);
    BuildCard();
}

void Plot700::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
    playPlot = false;
    SetStop(true);
}

void Plot700::EvEp_StopHighlight() {
    for (BingoCell& c : cells) c.StopHighlight();
}

PlotData* Plot700::Row0() const {
    Plot_Common* c = commonPlot.get();
    return c && !c->plotData.empty() ? &c->plotData[0] : nullptr;
}

bool Plot700::StepMode() const {
    const StageSceneData* sd = sData.get();
    return sd && sd->nStep >= 0;
}

void Plot700::SetStop(bool stop) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (stop) {
        sd->enumStageState |= SS::Es_PlotStop;
        sd->nextState |= SS::Es_PlotStop;
    } else {
        sd->enumStageState &= ~SS::Es_PlotStop;
        sd->nextState &= ~SS::Es_PlotStop;
    }
}

// ----- Dealing a card -----

engine::Routine Plot700::PlotStart() {
    DealCard();
    co_await ShowCard();
}

void Plot700::DealCard() {
    const int n = row;
    hitCellIdxs.clear();
    hitLineList.clear();
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(MsSeed());
    for (auto& r : board)
        for (int& v : r) v = rnd.Range(1, 10);

    static const char* const kLetters[] = {"b", "o", "n", "u", "s"};
    const engine::Sprite* letter = bonusCount >= 0 && bonusCount < 5 ? Image(kLetters[bonusCount]) : nullptr;

    Lib::UtilArray::Shuffle(lineCoinReward, 0, -1);
    Lib::UtilArray::Shuffle(lineCoinReward, 0, -1);
    resultObjects.clear();
    for (int r = 0; r < n; ++r) {
        const float f = U(r) < lineCoinReward.size() ? lineCoinReward[U(r)] : 0.0f;
        engine::Text* text = At(rightResults, r);
        if (f != 0) {
            itemResults[U(r)] = R::Coin;
            coinResults[U(r)] = f;
            Show(At(rightCoinResults, r), true);
            if (text) {
                text->SetText("");
                ShowOf(engine::Ref<engine::Text>(text), false);
                resultObjects.emplace_back(text->gameObject());
            }
        } else {
            itemResults[U(r)] = R::None;
            coinResults[U(r)] = 0;
            Show(At(rightCoinResults, r), false);
        }
    }

    rnd.InitState(MsSeed());
    int forced = StepMode() && bonusCount >= 0 && U(bonusCount) < lineBonusReward.size()
                     ? lineBonusReward[U(bonusCount)] + failCount
                     : failCount + 1;
    forced = std::clamp(forced, 0, std::min(kMaxForced, n + 2));
    bonusPositions.clear();
    while (static_cast<int>(bonusPositions.size()) < forced) {
        const int p = rnd.Range(0, n + 2);
        if (std::find(bonusPositions.begin(), bonusPositions.end(), p) == bonusPositions.end())
            bonusPositions.push_back(p);
    }
    const auto isForced = [this](int p) {
        return std::find(bonusPositions.begin(), bonusPositions.end(), p) != bonusPositions.end();
    };
    const auto setPicture = [](engine::SpriteRenderer* pic, const engine::Sprite* s) {
        if (!pic) return;
        if (s) pic->SetSprite(*s);
        pic->transform()->SetLocalPosition({0, 0, 0});
        pic->transform()->SetLocalScale({1, 1, 1});
    };

    for (int k = 0; k < 2; ++k) {
        const int id = k == 0 ? LeftDiagonal() : RightDiagonal();
        engine::SpriteRenderer* pic = ResultPicture(id);
        if (isForced(n + k)) {
            itemResults[U(id)] = R::BONUS;
            coinResults[U(id)] = 0;
            setPicture(pic, letter);
        } else if (rnd.Range(1, 3) == 1) {
            itemResults[U(id)] = R::Exp;
            coinResults[U(id)] = 0;
            setPicture(pic, Image(expString));
        } else {
            rnd.InitState(MsSeed());
            itemResults[U(id)] = R::Coin;
            coinResults[U(id)] = static_cast<float>(rnd.Range(1, maxDiaCoin + 1));
            setPicture(pic, Image(coinString));
            if (engine::Text* t = lines[U(id)].resultText.get()) t->SetText("");
        }
    }
    for (int c = 0; c < n; ++c) {
        const int id = n + c;
        engine::SpriteRenderer* pic = ResultPicture(id);
        coinResults[U(id)] = 0;
        if (isForced(c)) {
            itemResults[U(id)] = R::BONUS;
            setPicture(pic, letter);
        } else if (rnd.Range(1, 3) == 1) {
            itemResults[U(id)] = R::None;
        } else {
            itemResults[U(id)] = R::Exp;
            setPicture(pic, Image(expString));
        }
        if (itemResults[U(id)] != R::None && pic) resultObjects.emplace_back(pic->gameObject());
    }
    for (int id : {LeftDiagonal(), RightDiagonal()})
        if (engine::SpriteRenderer* pic = ResultPicture(id)) resultObjects.emplace_back(pic->gameObject());
    rnd.SetState(saved);
    SaveLocal();
}

engine::Routine Plot700::ShowCard() {
    co_await engine::WaitForSeconds(readyTime);
    co_await Lib::UtilRoutine::WaitPopup();
    ShowOf(ment, true);
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < column; ++c) {
            if (engine::SpriteRenderer* s = At(numbers, row * r + c)) {
                if (const engine::Sprite* img = Image(std::to_string(board[U(r)][U(c)]))) s->SetSprite(*img);
                ShowOf(engine::Ref<engine::SpriteRenderer>(s), true);
                co_await engine::NextFrame{};
            }
        }
    }
    co_await Lib::UtilRoutine::WaitPopup();
    const auto shown = resultObjects;
    for (const auto& obj : shown) {
        if (!obj) continue;
        Show(obj.get(), true);
        co_await engine::NextFrame{};
    }
    if (engine::Animator* a = ment.get()) co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    co_await Lib::UtilRoutine::WaitPopup();
    ShowOf(ment, false);
    playPlot = true;
    SetStop(false);
}

// ----- Every spin -----

void Plot700::PlotCheck_Custom(PlotData& data) {
    data.collectHits.clear();
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const auto& result = sd->pLastResultSymbol;
    const auto& wilds = sd->jsonRule_Symbol.wildId;
    const auto& shapes = sd->jsonRule_Line.lineNS;
    const auto isWild = [&wilds](int s) { return std::find(wilds.begin(), wilds.end(), s) != wilds.end(); };
    for (int l : sd->allPlayLineData) {
        if (l < 0 || U(l) >= shapes.size()) continue;
        const auto& path = shapes[U(l)];
        for (std::size_t reel = 0; reel < result.size(); ++reel) {
            const int slot = path.Item(static_cast<std::int32_t>(reel));
            if (slot < 0 || U(slot) >= result[reel].size()) break;
            const int s = result[reel][U(slot)];
            if (isWild(s)) continue;
            if (std::find(data.collectHits.begin(), data.collectHits.end(), s) == data.collectHits.end())
                data.collectHits.push_back(s);
            break;
        }
    }
    for (int s : data.collectHits) {
        if (s == 2) EventBag::Trigger(EnumEvent::EvMs_Plot4);
        else if (s == 3) EventBag::Trigger(EnumEvent::EvMs_Plot5);
        else if (s == 4) EventBag::Trigger(EnumEvent::EvMs_Plot6);
    }
}

std::vector<int> Plot700::CellsToMark() const {
    std::vector<int> found;
    const StageSceneData* sd = sData.get();
    if (!sd) return found;
    const auto& result = sd->pLastResultSymbol;
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < column; ++c) {
            if (U(c) >= result.size() || U(r) >= result[U(c)].size()) continue;
            const int idx = row * r + c;
            if (result[U(c)][U(r)] != 11 - board[U(r)][U(c)] || cells[U(idx)].isCheck) continue;
            // A cell still waiting in an earlier action is already counted.
            if (std::find(hitCellIdxs.begin(), hitCellIdxs.end(), idx) != hitCellIdxs.end()) continue;
            found.push_back(idx);
        }
    }
    return found;
}

void Plot700::PlotAction_Custom(PlotData&) {
    StageSceneData* sd = sData.get();
    if (!playPlot || !sd) return;
    sd->enumStageState |= SS::Es_PlotAction;
    ++bonusSpinCount;
    std::vector<int> list;
    if (!cellPool.empty()) {
        list = std::move(cellPool.front());
        cellPool.pop_front();
        list.clear();
    }
    for (int idx : CellsToMark()) {
        list.push_back(idx);
        hitCellIdxs.push_back(idx);
    }
    if (!list.empty()) sd->SetHitState(HS::Es_NoFastSpin);
    else sd->RemoveHitState(HS::Es_NoFastSpin);
    StartCoroutine(CardAction(std::move(list)));
}

void Plot700::MarkCells(const std::vector<int>& cellidx) {
    currentLine.clear();
    currentHit = cellidx;
    int completed = 0;
    for (int idx : cellidx)
        if (idx >= 0 && U(idx) < cells.size()) completed += cells[U(idx)].CheckHit(lines, currentLine);
    bingoCount += completed;
    for (int id : currentLine) {
        hitLineList.push_back(id);
        if (Effect* e = At(cellHighlights, id)) {
            e->StartHighlight();
            StartCoroutine(StopLater(e, resultHighlightPlayTime));
        }
        if (itemResults[U(id)] == R::BONUS) getBonus = true;
        else if (itemResults[U(id)] == R::Coin) {
            Show(At(resultCoinObjects, id), true);
            savedCoin += CoinAmount(coinResults[U(id)]);
        }
    }
    if (Lib::GlobalData* gd = gData.get()) gd->UdpCheckFinish(Lib::EnumActionState::PlotAction);
    bingoCount = std::min(bingoCount, maxBingoCount);
    if (PlotData* r = Row0()) r->gaugeCurrent = bingoCount;
    if (bingoCount >= maxBingoCount) {
        playPlot = false;
        SetStop(true);
        finishAction = bingoCount == maxBingoCount;
    }
}

engine::Routine Plot700::CardAction(std::vector<int> cellidx) {
    while (!currentLine.empty()) co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    const int before = bingoCount;
    MarkCells(cellidx);
    beforedraw = true;
    SaveLocal();
    beforedraw = false;
    const float step = std::min(nextCheckInterval / static_cast<float>(cellidx.size() + currentLine.size() + 1), 0.1f);
    currentHitChecked.clear();
    for (int idx : cellidx) {
        PlaySound(2);
        if (idx >= 0 && U(idx) < cells.size()) cells[U(idx)].DrawCircle();
        currentHitChecked.push_back(idx);
        co_await engine::WaitForSeconds(step);
        co_await Lib::UtilRoutine::WaitPopup();
    }
    currentHit.clear();
    currentHitChecked.clear();
    while (!lineFinished) co_await engine::NextFrame{};
    lineFinished = false;
    const std::vector<int> drawn = currentLine;
    int lit = 0;
    for (int id : drawn) {
        PlaySound(3);
        lines[U(id)].DrawLine();
        EventBag::Trigger(EnumEvent::EvMs_Plot1);
        co_await engine::WaitForSeconds(step);
        co_await Lib::UtilRoutine::WaitPopup();
        if (before + lit < maxBingoCount) Show(At(bingoCounts, before + lit), true);
        ++lit;
        GetResult(id);
    }
    lineFinished = true;
    if (PlotData* r = Row0(); r && commonPlot) commonPlot->CheckCondition(*r);
    cellidx.clear();
    cellPool.push_back(std::move(cellidx));
    currentLine.clear();
}

engine::Routine Plot700::StopLater(engine::Ref<Effect> e, float after) {
    co_await engine::WaitForSeconds(after);
    if (Effect* p = e.get()) p->StopHighlight();
}

int Plot700::CoinAmount(float factor) const {
    const StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return 0;
    const auto amount = static_cast<int>(factor * sd->AvgTotalBet() * static_cast<float>(gd->usr.uInfo.lev));
    return Lib::UtilNumber::CutNumberTail(static_cast<float>(amount), 1);
}

// ----- Tuning -----

void Plot700::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (!doc.is_object()) {
            engine::Log::Warning("stage 700 plot tuning is not a JSON object");
        } else {
            std::vector<float> coins;
            if (UtilJson::ReadChecked(doc, "lineCoinReward", coins, kDocument) == Lib::JsonKeyRead::Read) {
                if (U(row) >= coins.size()) coins.resize(U(row), 0.0f);
                lineCoinReward = coins;
            }
            std::vector<int> exp;
            if (UtilJson::ReadChecked(doc, "lineExpReward", exp, kDocument) == Lib::JsonKeyRead::Read &&
                sd->stageClassLevel >= 0 && U(sd->stageClassLevel) < exp.size())
                lineExpReward = exp[U(sd->stageClassLevel)];
            UtilJson::ReadKey(doc, "maxDiaCoin", maxDiaCoin, kDocument);
            int bigCnt = 0;
            if (UtilJson::ReadKey(doc, "bigCnt", bigCnt, kDocument) == Lib::JsonKeyRead::Read)
                if (PlotData* r = Row0(); r && r->targetBonusGame && r->targetBonusGame->bigBonusLevel)
                    r->targetBonusGame->bigBonusLevel->baseBigBonusCount = bigCnt;
            if (UtilJson::ReadChecked(doc, "fsMulti", fsMulti, kDocument) == Lib::JsonKeyRead::Read) {
                if (Pay_FSMultiPerSpin* p = fsPay.get()) p->multiplier = fsMulti;
                for (std::size_t i = 0; i < fsMulti.size() && i < fsMultiRenderer.size(); ++i) {
                    const int v = fsMulti[i] - 1;
                    if (fsMultiRenderer[i] && v >= 0 && U(v) < fsMultiSpr.size())
                        fsMultiRenderer[i]->SetSprite(fsMultiSpr[U(v)]);
                }
            }
        }
    }
    if (StepMode() && !sd->plotFervoExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (!doc.is_object()) {
            engine::Log::Warning("stage 700 plotFervo tuning is not a JSON object");
            return;
        }
        if (UtilJson::ReadChecked(doc, "nTbm", sd->nTbm, kFervoDocument) == Lib::JsonKeyRead::Read)
            sd->subStep = static_cast<int>(sd->nTbm.size());
        UtilJson::ReadChecked(doc, "nLineBonusReward", lineBonusReward, kFervoDocument);
        UtilJson::ReadKey(doc, "bigCnt", sd->bigCnt, kFervoDocument);
    }
}

// ----- Save and restore -----

// What the card holds now, in its saved form: a key missing from a saved text keeps it.
Plot700::Saved Plot700::SavedNow() const {
    Saved saved;
    saved.bonusspincount = bonusSpinCount;
    saved.board = board;
    saved.bonuscount = bonusCount;
    saved.failcount = failCount;
    saved.getbonus = getBonus;
    for (float c : coinResults) saved.coinresult.push_back({c});
    for (R r : itemResults) saved.itemresults.push_back(static_cast<int>(r));
    saved.finishAction = finishAction;
    saved.savedcoin = savedCoin;
    saved.hitlines = hitLineList;
    saved.hitcells = hitCellIdxs;
    return saved;
}

Plot_Base::Json Plot700::Export() {
    if (StageSceneData* sd = sData.get()) sd->plotString.clear();
    Saved saved = SavedNow();
    int letters = bonusCount, fails = failCount;
    bool bonus = getBonus;
    if (beforedraw && bingoCount == maxBingoCount) {
        // The card is finished but its letter is not yet counted: save it as counted.
        if (getBonus) {
            fails = 0;
            letters = bonusCount + 1;
            bonus = false;
        } else {
            fails = failCount + 1;
        }
    }
    saved.bonuscount = letters;
    saved.failcount = fails;
    saved.getbonus = bonus;
    o = PlotSaved::Write(saved);
    return o;
}

std::string Plot700::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    constexpr int kMost = std::numeric_limits<int>::max();
    const int lineCount = LineCount(), cellsOnCard = row * row;
    if (std::string bad = C::Array(token, "board", board.size()); !bad.empty()) return bad;
    if (const auto it = token.find("board"); it != token.end())
        for (std::size_t r = 0; r < it->size(); ++r) {
            const Json entry = Json{{"row", (*it)[r]}};
            if (std::string bad = C::Ints(entry, "row", r < board.size() ? board[r].size() : 0, 1, 9); !bad.empty())
                return "\"board\" [" + std::to_string(r) + "]: " + bad;
        }
    // Five letters make the bonus: a count of five is a card saved as its last letter came.
    return C::First(
        {C::Int(token, "bonuscount", 0, 5), C::Int(token, "failcount", 0, kMost), C::Int(token, "savedcoin", 0, kMost),
         C::Bool(token, "getbonus"), C::Bool(token, "finishAction"),
         C::Numbers(token, "coinresult", coinResults.size()), C::Ints(token, "itemresults", itemResults.size(), 0, 4),
         C::Ints(token, "hitlines", static_cast<std::size_t>(std::max(lineCount, 0)), 0, lineCount - 1),
         C::Ints(token, "hitcells", static_cast<std::size_t>(std::max(cellsOnCard, 0)), 0, cellsOnCard - 1)});
}

void Plot700::Import(const Json& token) {
    StageSceneData* sd = sData.get();
    PlotData* r0 = Row0();
    if (sd && HasFlag(sd->enumStageState, SS::Es_BonusGame)) {
        if (r0) r0->selPer = sd->bigSelPer;
        StartCoroutine(ResetLetters());
        playPlot = true;
        SetStop(false);
        return;
    }
    if (token.is_object()) {
        Saved saved = SavedNow();
        PlotSaved::Read(token, saved, 700);
        const auto& b = saved.board;
        for (std::size_t r = 0; r < b.size() && r < board.size(); ++r)
            for (std::size_t c = 0; c < b[r].size() && c < board[r].size(); ++c) board[r][c] = b[r][c];
        bonusCount = saved.bonuscount;
        failCount = saved.failcount;
        savedCoin = saved.savedcoin;
        getBonus = saved.getbonus;
        finishAction = saved.finishAction;
        for (std::size_t i = 0; i < saved.coinresult.size() && i < coinResults.size(); ++i)
            coinResults[i] = saved.coinresult[i].value;
        const std::vector<int>& items = saved.itemresults;
        for (std::size_t i = 0; i < items.size() && i < itemResults.size(); ++i)
            itemResults[i] = items[i] >= 0 && items[i] <= 4 ? static_cast<R>(items[i]) : R::None;
        const auto inRange = [](const std::vector<int>& v, int max) {
            std::vector<int> kept;
            for (int x : v)
                if (x >= 0 && x < max && std::find(kept.begin(), kept.end(), x) == kept.end()) kept.push_back(x);
            return kept;
        };
        hitLineList = inRange(saved.hitlines, LineCount());
        hitCellIdxs = inRange(saved.hitcells, row * row);
        bingoCount = std::min(static_cast<int>(hitLineList.size()), maxBingoCount);
        bonusCount = std::clamp(bonusCount, 0, 5);
        ShowLetters();
        if (getBonus) {
            Show(At(bonusTitle, bonusCount), true);
            if (bingoCount == maxBingoCount) bonusCount = std::min(bonusCount + 1, 5);
        }
    }
    for (int r = 0; r < row; ++r)
        for (int c = 0; c < column; ++c)
            if (engine::SpriteRenderer* s = At(numbers, row * r + c)) {
                if (const engine::Sprite* img = Image(std::to_string(board[U(r)][U(c)]))) s->SetSprite(*img);
                ShowOf(engine::Ref<engine::SpriteRenderer>(s), true);
            }
    for (int idx : hitCellIdxs) {
        cells[U(idx)].isCheck = true;
        cells[U(idx)].DrawCircle();
    }
    resultObjects.clear();
    for (int id = 0; id < LineCount(); ++id) ShowResult(id);
    for (BingoLine& l : lines) {
        l.hitCount = 0;
        l.isComplete = false;
        l.CheckImport(cells);
    }
    for (int id : hitLineList) {
        lines[U(id)].isComplete = true;
        lines[U(id)].DrawLine();
        Show(At(resultHit, id), true);
        Show(At(resultCoinObjects, id), false);
        if (engine::SpriteRenderer* pic = ResultPicture(id)) ShowOf(engine::Ref<engine::SpriteRenderer>(pic), false);
        if (id < row) Show(At(rightCoinResults, id), false);
    }
    for (int i = 0; i < bingoCount; ++i) Show(At(bingoCounts, i), true);
    if (r0) r0->gaugeCurrent = bingoCount;
    if (bonusCount == 5 && sd) {
        if (r0) {
            r0->selPer = sd->bigSelPer;
            r0->isBonus = true;
        }
        EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
        StartCoroutine(ResetLetters());
    }
}

void Plot700::ShowResult(int id) {
    const R kind = itemResults[U(id)];
    if (id < row) {
        Show(At(rightCoinResults, id), kind == R::Coin);
        return;
    }
    engine::SpriteRenderer* pic = ResultPicture(id);
    if (!pic) return;
    static const char* const kLetters[] = {"b", "o", "n", "u", "s"};
    const engine::Sprite* s = nullptr;
    if (kind == R::Coin) s = Image(coinString);
    else if (kind == R::Exp) s = Image(expString);
    else if (kind == R::BONUS && bonusCount >= 0 && bonusCount < 5) s = Image(kLetters[bonusCount]);
    if (s) pic->SetSprite(*s);
    ShowOf(engine::Ref<engine::SpriteRenderer>(pic), kind != R::None);
    if (kind != R::None) resultObjects.emplace_back(pic->gameObject());
}

void Plot700::ShowLetters() {
    for (int i = 0; i < static_cast<int>(bonusTitle.size()); ++i) Show(At(bonusTitle, i), i < bonusCount);
}

engine::Routine Plot700::ImportCor() {
    if (finishAction || bingoCount == maxBingoCount) {
        if (engine::Text* t = resultText.get()) t->SetText(Lib::UtilString::MoneyFormat(savedCoin));
        if (bonusCount == 5) {
            if (PlotData* r = Row0()) r->isBonus = true;
            Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
        }
        Show(plotResult.get(), true);
        co_await ClosePanel();
    } else {
        co_await engine::NextFrame{};
    }
    playPlot = true;
    SetStop(false);
}

// ----- Helpers -----

const engine::Sprite* Plot700::Image(const std::string& name) const {
    const StageSceneData* sd = sData.get();
    if (!sd || !sd->imageDic.ContainsKey(name)) return nullptr;
    return &sd->imageDic[name];
}

engine::SpriteRenderer* Plot700::ResultPicture(int lineid) const {
    if (lineid < 0 || U(lineid) >= lines.size()) return nullptr;
    return lines[U(lineid)].result.get();
}

void Plot700::SaveLocal() { EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); }

void Plot700::PlaySound(int clip) {
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = clip;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
}

// ----- Registration -----

void RegisterPlot700(engine::ComponentRegistry& r) {
    using C = Plot700;
    r.Register<C>("Plot700", [](engine::ComponentBuilder<C>& b) {
        b.Field("numbers", &C::numbers)
            .Field("highlights", &C::highlights)
            .Field("cellHighlights", &C::cellHighlights)
            .Field("rightResultCellWidth", &C::rightResultCellWidth)
            .Field("bottomResultCellWidth", &C::bottomResultCellWidth)
            .Field("resultCellHeight", &C::resultCellHeight)
            .Field("circles", &C::circles)
            .Field("horizLines", &C::horizLines)
            .Field("vertLines", &C::vertLines)
            .Field("diaLineLeft", &C::diaLineLeft)
            .Field("diaLineRight", &C::diaLineRight)
            .Field("bonusTitle", &C::bonusTitle)
            .Field("bingoCounts", &C::bingoCounts)
            .Field("rightResults", &C::rightResults)
            .Field("rightCoinResults", &C::rightCoinResults)
            .Field("bottomResults", &C::bottomResults)
            .Field("diaLeftCoinResult", &C::diaLeftCoinResult)
            .Field("diaRightCoinResult", &C::diaRightCoinResult)
            .Field("diaLeftResult", &C::diaLeftResult)
            .Field("diaRightResult", &C::diaRightResult)
            .Field("ment", &C::ment)
            .Field("resultHit", &C::resultHit)
            .Field("resultCoinObjects", &C::resultCoinObjects)
            .Field("plotResult", &C::plotResult)
            .Field("resultText", &C::resultText)
            .Field("readyTime", &C::readyTime)
            .Field("nextCheckInterval", &C::nextCheckInterval)
            .Field("bonusCollectTime", &C::bonusCollectTime)
            .Field("resultHighlightPlayTime", &C::resultHighlightPlayTime)
            .Field("resultPopupWaitTime", &C::resultPopupWaitTime)
            .Field("bonusResetTime", &C::bonusResetTime)
            .Field("fsPay", &C::fsPay)
            .Field("fsMultiSpr", &C::fsMultiSpr)
            .Field("fsMultiRenderer", &C::fsMultiRenderer)
            .Method("Init", &C::Init);
    });
}

} // namespace Tarvo::StageScene_v2::Play
