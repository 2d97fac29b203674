#include "stage_v2/bonus/GameLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusRandom.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::PickBonus::GameLevelOn<Tarvo::StageScene_v2::StageSceneData,
                                                          Tarvo::StageScene_v2::Bonus::BonusGame,
                                                          Tarvo::StageScene_v2::Bonus::SelectObject>;

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumBonusNextType;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilNumber;
using Lib::UtilString;
using R = Lib::EnumBonusSelectReward;

namespace {
const int kAgain = Hash("again");
const int kReset = Hash("reset");
const int kFirst = Hash("first");
const int kAppear = Hash("appear");
const int kNext = Hash("next");

int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

void ShowLabel(engine::Text* t, bool on) {
    if (t && t->gameObject()) t->gameObject()->SetActive(on);
}

const char* JackpotGradeName(int g) {
    static const char* const names[] = {"None", "Base", "Mini", "Minor", "Major", "Grand", "Mega", "Maxi"};
    return g >= 0 && g < 8 ? names[g] : "";
}
} // namespace

float GameLevel::BonusMoney() const {
    const StageSceneData* sd = sData.get();
    if (!sd || !sd->userStage) return 0;
    const Lib::UserStageClass* rc = sd->userStage->RoomClass(sd->stageClassLevel);
    return rc && rc->sExt ? static_cast<float>(rc->sExt->bm) : 0.0f;
}

int GameLevel::PlayerLevel() const {
    const Lib::GlobalData* gd = gData.get();
    return gd ? gd->usr.uInfo.lev : 1;
}

// ----- Shares and picks of the play -----

void GameLevel::SetMaxMoney() {
    engine::Text* label = maxMoneyText.get();
    if (!label || (!Has(R::Coin) && !Has(R::CountCoin))) return;
    TakeHubs();
    const float best = currentSelPer.empty() ? 0.0f : *std::max_element(currentSelPer.begin(), currentSelPer.end());
    const int amount = RoundEven(best * BonusMoney());
    label->SetText(UtilString::NumberFormat(amount, UtilNumber::FindCutGrade(static_cast<float>(amount), -1), true));
}

// ----- Laying out a board for a new play -----

void GameLevel::Init(int maxcnt) {
    TakeHubs();
    isImport = false;
    StageSceneData* sd = sData.get();
    const int n = ObjectCount();
    if (maxcnt < 1) maxcnt = maxCount + (sd ? sd->bonusFailCount : 0);
    currentMaxCount = maxcnt;
    CapPicks(currentMaxCount);
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount));
    selectQueue.clear();
    selectedIndex.clear();
    openedIndex.clear();
    if (sd && HasFlag(sd->bonusState, EnumBonusState::Es_Manipulate) && selectType != EnumBonusLevelType::Fail)
        winCount = currentMaxCount > 0 ? AsideDraw(0, currentMaxCount) : 0;
    FitIndexPositions(n);
    Lib::UtilArray::Shuffle(indexPosition, 0, -1);
    selectCount = selectStopCount = currentCount = 0;

    const float bm = BonusMoney();
    const int lev = PlayerLevel();
    int c = RowOf(R::Coin);
    if (c < 0) c = RowOf(R::CountCoin);
    int bestGrade = 0;
    const float avgBet = sd ? sd->AvgTotalBet() : 0.0f;
    const float perBet = avgBet * static_cast<float>(std::max(lev, 1));
    if (sd) {
        auto& ua = sd->udpAnalyticsData;
        ua.minReward = (sd->nStep < 0 && bm > static_cast<float>(RoundEven(sd->MinReward()))) ? 0 : 1;
        if (c >= 0) {
            int best = 0;
            for (int s = 0; s < n; ++s) {
                const float share = static_cast<std::size_t>(s) < currentSelPer.size()
                                        ? currentSelPer[static_cast<std::size_t>(s)]
                                        : 0.0f;
                const int v = RoundEven(share * bm);
                SetValue(c, s, static_cast<float>(v));
                best = std::max(best, v);
            }
            bestGrade = UtilNumber::FindCutGrade(static_cast<float>(best), -1);
            if (perBet > 0) ua.mul = std::max(ua.mul, RoundEven(static_cast<float>(best) / perBet * 10.0f));
        } else if (perBet > 0) {
            ua.mul = RoundEven(bm / perBet * 10.0f);
        }
        ua.tbm = static_cast<std::int64_t>(sd->lineCount) * ua.mul;
    }
    for (int i = 0; i < n; ++i) LayoutObject(i, bestGrade);
    for (const auto& a : actionObjects)
        if (ActionObject* o = a.get()) o->Init();
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    InstallSelectAction();
    StopSelectCor();
}

void GameLevel::LayoutObject(int i, int bestGrade) {
    SelectObject* o = Object(i);
    if (!o) return;
    StageSceneData* sd = sData.get();
    const int s = SlotOf(i);
    const std::size_t si = static_cast<std::size_t>(std::max(s, 0));
    o->index = static_cast<short>(i);
    o->Init(rewardType);
    if (engine::Text* t = o->rewardText.get()) t->SetText("");
    const float bm = BonusMoney();
    const int lev = PlayerLevel();
    const float avgBet = sd ? sd->AvgTotalBet() : 0.0f;
    int cnt = RowOf(R::Count);
    if (cnt < 0) cnt = RowOf(R::SelectCount);
    const auto per = [&](int slot) {
        return slot >= 0 && static_cast<std::size_t>(slot) < currentSelPer.size()
                   ? currentSelPer[static_cast<std::size_t>(slot)]
                   : 0.0f;
    };
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        float v = Value(row, s);
        engine::Text* text = o->rewardText.get();
        switch (rewardType[k]) {
        case R::OX: {
            const int idx = static_cast<int>(v);
            if (engine::Image* img = o->rewardImage.get())
                if (idx >= 0 && static_cast<std::size_t>(idx) < rewardImages.size())
                    img->SetSprite(rewardImages[static_cast<std::size_t>(idx)]);
            o->grade = static_cast<short>(idx);
            oxIndex = row;
            break;
        }
        case R::Grade: o->grade = static_cast<short>(v); break;
        case R::Coin:
            if (fixedReward) {
                const int amount = UtilNumber::CutNumberHead(per(s), 3);
                SetValue(row, s, static_cast<float>(amount));
                if (engine::Text* label = o->RewardLabel()) label->SetText(UtilString::BigMoneyFormat(amount, 3));
            } else if (v == 0) {
                ShowLabel(text, false);
            } else {
                ShowLabel(text, true);
                if (text && text->text().empty()) {
                    int value = static_cast<int>(v);
                    text->SetText(UtilString::NumberFormat(value, bestGrade));
                    SetValue(row, s, static_cast<float>(value));
                } else if (text) {
                    text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                     UtilString::BigMoneyFormat(static_cast<int>(v), 3)));
                }
            }
            break;
        case R::Win:
        case R::Find: {
            if (findObjects.empty()) break;
            const bool shown = rewardType[k] == R::Win ? v > 0 : v >= 0;
            if (static_cast<std::size_t>(i) >= findObjects.size()) break;
            engine::GameObject* f = findObjects[static_cast<std::size_t>(i)].get();
            if (!f) break;
            f->SetActive(shown);
            if (shown && !findImages.empty()) {
                int gl = Game() ? Game()->gaugeLevel : 0;
                if (restoring_ && rewardType[k] == R::Win) gl = std::min(gl, static_cast<int>(findImages.size()) - 1);
                if (engine::Image* img = f->GetComponent<engine::Image>())
                    if (gl >= 0 && static_cast<std::size_t>(gl) < findImages.size())
                        img->SetSprite(findImages[static_cast<std::size_t>(gl)]);
            }
            break;
        }
        case R::Multi:
            if (BonusGame* g = Game()) g->isMulti = true;
            AddMultiplierLine(text, v);
            break;
        case R::SelectCount:
            if (v > 0 && text) {
                if (text->text().empty()) text->SetText("Pick Again");
                else text->SetText(TextFormat::Format("{0}{1}+{2}Again", text->text(), "\r\n", "\r\n"));
            }
            break;
        case R::BigBonus: {
            const float floor = static_cast<float>(UtilNumber::CutNumberHead(per(ObjectCount() - 1) * bm, 3));
            if (!restoring_ && v < floor) {
                v = floor;
                SetValue(row, s, v);
            }
            const auto& save = sd ? sd->jsonRule_Engine.initOption.jackpotOption.saveMoney : std::vector<float>{};
            const int g = static_cast<int>(v);
            if (g < 0 || static_cast<std::size_t>(g) >= save.size() || !text) break; // a tuning fault: no amount
            const int a = static_cast<int>(save[static_cast<std::size_t>(g)]);
            if (restoring_) {
                if (text->text().empty()) text->SetText(TextFormat::Format("{0}\n\r{1}", JackpotGradeName(g), a));
                else
                    text->SetText(TextFormat::Format("{0}{1}{2}\n\r{3}", text->text(), "\r\n", JackpotGradeName(g), a));
            } else if (text->text().empty()) {
                text->SetText(TextFormat::Format("{0}", a));
            } else {
                text->SetText(TextFormat::Format("{0}{1}\n\r{2}", text->text(), "\r\n", a));
            }
            break;
        }
        case R::Count:
            o->grade = static_cast<short>(v);
            oxIndex = row;
            break;
        case R::CountCoin: {
            const float base = cnt >= 0 ? avgBet * static_cast<float>(static_cast<int>(Value(cnt, s))) *
                                              static_cast<float>(lev)
                                        : per(s) * avgBet * static_cast<float>(lev);
            const int amount = UtilNumber::CutNumberHead(base, 3);
            SetValue(row, s, static_cast<float>(amount));
            engine::Text* label = o->RewardLabel();
            if (amount == 0) {
                ShowLabel(label, false);
            } else if (label) {
                ShowLabel(label, true);
                label->SetText(UtilString::BigMoneyFormat(amount, 3));
            }
            break;
        }
        }
    }
    (void)si;
}

// ----- On screen, leaving, repeating -----

engine::Routine GameLevel::AppearCor(bool uiappear) {
    ResetObjects();
    co_await engine::WaitForSeconds(0.1f);
    co_await Lib::UtilRoutine::WaitPopup();
    if (uiappear) EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    for (const auto& o : objectOnEnable) SetActive(o, true);
    const StageSceneData* sd = sData.get();
    const bool first = Game() && Game()->gaugeLevel == 0 && sd && sd->bonusFailCount == 0 && !firstAppearAction.empty();
    for (const auto& a : first ? firstAppearAction : appearAction) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        Activate(ani);
        TriggerOrPlay(ani, first ? kFirst : kAppear);
    }
    if (selectType != EnumBonusLevelType::VS) co_return;
    co_await engine::WaitForSeconds(2.0f);
    isPlaying = false;
    StartCoroutine(SetEnemy(false));
    co_await engine::WaitForSeconds(enemyWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    SetPlayer();
}

float GameLevel::Disappear(bool uidisappear) {
    openedIndex.clear();
    const float longest = PlayDisappear(uidisappear);
    StartCoroutine(DisappearCor(longest));
    return longest;
}

engine::Routine GameLevel::RepeatCor() {
    for (const auto& a : repeatAction)
        if (engine::Animator* ani = a.get()) PlayState(ani, kAgain);
    co_await engine::WaitForSeconds(2.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    if (selectType != EnumBonusLevelType::VS) co_return;
    StartCoroutine(SetEnemy(true));
    co_await engine::WaitForSeconds(enemyWaitTime + enemyResetTime);
    co_await Lib::UtilRoutine::WaitPopup();
    SetPlayer();
}

float GameLevel::DisappearBigBonus() {
    openedIndex.clear();
    return StageKernel::PickBonus::GameLevel::DisappearBigBonus();
}

} // namespace Tarvo::StageScene_v2::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/bonus/BonusComponents.h"

namespace Tarvo::StageScene_v2::Bonus {

void RegisterGameLevel(engine::ComponentRegistry& registry) {
    using C = GameLevel;
    registry.Register<C>("GameLevel", [](engine::ComponentBuilder<C>& b) {
        b.Field("fixedReward", &C::fixedReward)
            .Field("bonusRoot", &C::bonusRoot)
            .Field("selectType", &C::selectType)
            .Field("rewardType", &C::rewardType)
            .Field("objectOnEnable", &C::objectOnEnable)
            .Field("objectOnDisable", &C::objectOnDisable)
            .Field("firstAppearAction", &C::firstAppearAction)
            .Field("appearAction", &C::appearAction)
            .Field("disappearAction", &C::disappearAction)
            .Field("importActions", &C::importActions)
            .Field("repeatAction", &C::repeatAction)
            .Field("enemyAction", &C::enemyAction)
            .Field("enemyResetTime", &C::enemyResetTime)
            .Field("enemyWaitTime", &C::enemyWaitTime)
            .Field("countText", &C::countText)
            .Field("maxMoneyText", &C::maxMoneyText)
            .Field("rewardImages", &C::rewardImages)
            .Field("selectObjects", &C::selectObjects)
            .Field("selectAfterActions", &C::selectAfterActions)
            .Field("selectAfterEvent", &C::selectAfterEvent)
            .Field("animEvent", &C::animEvent)
            .Field("selectAfterEventWaitTime", &C::selectAfterEventWaitTime)
            .Field("selectWaitTime", &C::selectWaitTime)
            .Field("actionObjects", &C::actionObjects)
            .Field("actionWaitTime", &C::actionWaitTime)
            .Field("lastShowTime", &C::lastShowTime)
            .Field("nextWaitTime", &C::nextWaitTime)
            .Field("moneyUpdateWaitTime", &C::moneyUpdateWaitTime)
            .Field("rollType", &C::rollType)
            .Field("rollObject", &C::rollObject)
            .Field("maxCount", &C::maxCount)
            .Field("rewardValue", &C::rewardValue)
            .Field("findObjects", &C::findObjects)
            .Field("findImages", &C::findImages)
            .Field("failWavIndex", &C::failWavIndex)
            .Field("winWavIndex", &C::winWavIndex);
    });
}

} // namespace Tarvo::StageScene_v2::Bonus
