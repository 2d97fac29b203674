#include "stage_v1/bonus/GameLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::PickBonus::GameLevelOn<
    Tarvo::StageScene::StageSceneData, Tarvo::StageScene::Bonus::BonusGame, Tarvo::StageScene::Bonus::SelectObject>;

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilNumber;
using Lib::UtilString;
using R = EnumBonusSelectReward;

namespace {
const int kAgain = Hash("again");
const int kReset = Hash("reset");
const int kAppear = Hash("appear");

void ShowObject(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
} // namespace

float GameLevel::BonusMoney() const { return static_cast<float>(BonusHub(sData.get(), gData.get()).BonusMoney()); }

int GameLevel::PlayerLevel() const { return BonusHub(sData.get(), gData.get()).PlayerLevel(); }

float GameLevel::SaveMoney(int g) const {
    const StageSceneData* sd = sData.get();
    if (!sd) return 0;
    const auto& save = sd->jsonRule_Engine.initOption.jackpotOption.saveMoney;
    return g >= 0 && static_cast<std::size_t>(g) < save.size() ? save[static_cast<std::size_t>(g)] : 0.0f;
}

// ----- A new play of the level -----

void GameLevel::Init() {
    TakeHubs();
    isImport = false;
    winBonusSelect = false;
    StageSceneData* sd = sData.get();
    const int n = ObjectCount();
    currentMaxCount = maxCount + FailBonus();
    CapPicks(currentMaxCount);
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount));
    selectQueue.clear();
    selectedIndex.clear();
    if (sd && sd->manipulate) winCount = AsideDraw(0, currentMaxCount);
    FitIndexPositions(n);
    Lib::UtilArray::Shuffle(indexPosition, 0, -1);
    selectCount = currentCount = 0;
    lastPick_ = -1;
    deferred_.clear();

    const BonusHub hub(sd, gData.get());
    const float bm = static_cast<float>(hub.BonusMoney());
    const int lev = hub.PlayerLevel();
    const int c = RowOf(R::Coin);
    int displayGrade = 0;
    float best = bm;
    if (c >= 0) {
        best = 0;
        for (int s = 0; s < n; ++s) {
            const float share = static_cast<std::size_t>(s) < currentSelPer.size()
                                    ? currentSelPer[static_cast<std::size_t>(s)]
                                    : 0.0f;
            SetValue(c, s, share * bm);
            best = std::max(best, share * bm);
        }
        displayGrade = UtilNumber::FindCutGrade(best, -1);
        engine::Log::Info(TextFormat::Format("{0}, {1}, {2}", best, hub.AvgTotalBet(), lev));
    }
    if (sd) {
        auto& ua = sd->udpAnalyticsData;
        ua.minReward = bm <= static_cast<float>(Nearest(hub.MinReward())) ? 1 : 0;
        const float avg = hub.AvgTotalBet();
        ua.mul = avg > 0 ? Nearest(best / avg / static_cast<float>(lev) * 10.0f) : 0;
        ua.tbm = static_cast<std::int64_t>(ua.mul) * sd->lineCount;
    }
    for (int e = 0; e < n; ++e) LayoutObject(e, displayGrade, false);
    for (const auto& a : actionObjects)
        if (auto* o = a.get()) o->Init();
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    InstallSelectAction();
    StopSelectCor();
}

void GameLevel::LayoutObject(int e, int displayGrade, bool import) {
    SelectObject* o = Object(e);
    if (!o) return;
    const int s = SlotOf(e);
    o->index = static_cast<short>(e);
    o->Init(rewardType);
    if (import) o->isImporting = true;
    if (engine::Text* t = o->rewardText.get()) t->SetText("");
    const float bm = BonusMoney();
    const auto share = [this](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < currentSelPer.size() ? currentSelPer[static_cast<std::size_t>(i)]
                                                                            : 0.0f;
    };
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        float v = Value(row, s);
        engine::Text* text = o->rewardText.get();
        const bool empty = !text || text->text().empty();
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
                if (import && static_cast<std::size_t>(e) >= currentSelPer.size()) break;
                const int amount = UtilNumber::CutNumberHead(share(s), 3);
                SetValue(row, s, static_cast<float>(amount));
                if (engine::Text* label = o->RewardLabel()) label->SetText(UtilString::BigMoneyFormat(amount, 3));
            } else {
                if (import) {
                    v = static_cast<std::size_t>(e) < currentSelPer.size()
                            ? static_cast<float>(UtilNumber::CutNumberHead(share(s) * bm, 3))
                            : 0.0f;
                    SetValue(row, s, v);
                }
                if (v == 0) {
                    ShowObject(text, false);
                    break;
                }
                ShowObject(text, true);
                if (!text) break;
                if (empty) {
                    float value = v;
                    text->SetText(UtilString::NumberFormat(value, displayGrade));
                    SetValue(row, s, value);
                } else {
                    text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                     UtilString::BigMoneyFormat(Nearest(v), 3)));
                }
            }
            break;
        case R::Win: {
            if (findObjects.empty() || static_cast<std::size_t>(e) >= findObjects.size()) break;
            engine::GameObject* f = findObjects[static_cast<std::size_t>(e)].get();
            if (!f) break;
            f->SetActive(v > 0);
            if (v > 0 && !findImages.empty()) {
                const int gl = Game() ? Game()->gaugeLevel : 0;
                if (engine::Image* img = f->GetComponent<engine::Image>())
                    if (gl >= 0 && static_cast<std::size_t>(gl) < findImages.size())
                        img->SetSprite(findImages[static_cast<std::size_t>(gl)]);
            }
            break;
        }
        case R::Multi:
            if (BonusGame* g = Game()) g->isMulti = true;
            if (text) {
                if (empty) text->SetText(TextFormat::Format("x{0}", v));
                else text->SetText(TextFormat::Format("{0}{1}x{2}", text->text(), "\r\n", v));
            }
            break;
        case R::SelectCount:
            if (v > 0 && text) {
                if (empty) text->SetText("Pick Again");
                else text->SetText(TextFormat::Format("{0}{1}+{2}Again", text->text(), "\r\n", "\r\n"));
            }
            break;
        case R::BigBonus: {
            // The row holds jackpot grades, which index the saved jackpot money: no coin floor is laid on
            // them, and a grade the jackpot list does not hold shows and pays 0.
            if (!text) break;
            const int amount = Nearest(SaveMoney(static_cast<int>(v)));
            if (import) {
                static const char* const names[] = {"None", "Base", "Mini", "Minor", "Major", "Grand", "Mega", "Maxi"};
                const int g = static_cast<int>(v);
                const char* name = g >= 0 && g < 8 ? names[g] : "";
                if (empty) text->SetText(TextFormat::Format("{0}\n\r{1}", name, amount));
                else text->SetText(TextFormat::Format("{0}{1}{2}\n\r{3}", text->text(), "\r\n", name, amount));
            } else if (empty) {
                text->SetText(TextFormat::Format("{0}", amount));
            } else {
                text->SetText(TextFormat::Format("{0}{1}\n\r{2}", text->text(), "\r\n", amount));
            }
            break;
        }
        case R::Count:
            o->grade = static_cast<short>(v);
            oxIndex = row;
            break;
        case R::Find:
        case R::CountCoin: break;
        }
    }
}

void GameLevel::RefreshObject(int e, Refresh member) {
    SelectObject* o = Object(e);
    if (!o) return;
    engine::Text* text = o->rewardText.get();
    if (text) text->SetText("");
    const int s = SlotOf(e);
    const int c = RowOf(R::Coin);
    int g = -1;
    if (c >= 1) {
        float best = 0;
        for (int i = 0; i < rewardValue[static_cast<std::size_t>(c)].Count(); ++i) best = std::max(best, Value(c, i));
        g = UtilNumber::FindCutGrade(static_cast<float>(Nearest(best)), -1);
    }
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const float v = Value(static_cast<int>(k), s);
        switch (rewardType[k]) {
        case R::OX: ShowObject(o->rewardImage.get(), v != 0); break;
        case R::Grade: o->grade = static_cast<short>(v); break;
        case R::Coin:
            if (fixedReward) {
                if (engine::Text* label = o->RewardLabel()) label->SetText(UtilString::BigMoneyFormat(Nearest(v), 3));
            } else if (text) {
                if (v == 0) text->SetText("");
                else if (member == Refresh::FailOld && !text->text().empty())
                    text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                     UtilString::BigMoneyFormat(static_cast<int>(v), 3)));
                else text->SetText(UtilString::NumberFormat(Nearest(v), g, true));
            }
            break;
        case R::Win:
            if (static_cast<std::size_t>(e) < findObjects.size() && v > 0)
                SetActive(findObjects[static_cast<std::size_t>(e)], true);
            break;
        case R::Multi: AddMultiplierLine(text, v); break;
        case R::SelectCount:
            if (v > 0) {
                if (text && text->text().empty()) ShowObject(text, false);
                ShowObject(o->rewardImage.get(), true);
            } else {
                ShowObject(o->rewardImage.get(), false);
            }
            break;
        case R::BigBonus:
            if (o->rewardImage) ShowObject(o->rewardImage.get(), v > 0);
            break;
        default: break;
        }
    }
}

void GameLevel::SetMaxMoney() {
    engine::Text* label = maxMoneyText.get();
    if (!label || !Has(R::Coin)) return;
    TakeHubs();
    const float best = currentSelPer.empty() ? 0.0f : *std::max_element(currentSelPer.begin(), currentSelPer.end());
    const int amount = Nearest(best * BonusMoney());
    label->SetText(UtilString::NumberFormat(amount, UtilNumber::FindCutGrade(static_cast<float>(amount), -1), true));
}

void GameLevel::SetMaxMoney_old() {
    engine::Text* label = maxMoneyText.get();
    const int c = RowOf(R::Coin);
    if (!label || c < 0) return;
    float best = 0;
    for (int i = 0; i < rewardValue[static_cast<std::size_t>(c)].Count(); ++i) best = std::max(best, Value(c, i));
    label->SetText(UtilString::BigMoneyFormat(static_cast<int>(best), true));
}

// ----- Showing and hiding -----

engine::Routine GameLevel::AppearCor(bool uiappear) {
    ResetObjects();
    co_await engine::WaitForSeconds(0.1f);
    co_await Lib::UtilRoutine::WaitPopup();
    if (uiappear) EventBag::Trigger(EnumEvent::EvUI_SpinbarDown);
    for (const auto& o : objectOnEnable) SetActive(o, true);
    for (const auto& a : appearAction) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        Activate(ani);
        TriggerOrPlay(ani, kAppear);
    }
    if (selectType == EnumBonusLevelType::VS) {
        isPlaying = false;
        StartCoroutine(SetEnemy(false));
        co_await engine::WaitForSeconds(enemyWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
        SetPlayer();
    }
}

float GameLevel::Disappear(bool uidisappear) {
    const float t = PlayDisappear(uidisappear);
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(DisappearCor(t));
    else
        for (const auto& o : objectOnDisable) SetActive(o, false);
    return t;
}

engine::Routine GameLevel::RepeatCor() {
    // A new play of the same board: its objects take taps again (the last reveal marked them all).
    ResetObjects();
    deferred_.clear();
    for (const auto& a : repeatAction) PlayState(a.get(), kAgain);
    co_await engine::WaitForSeconds(repeatAction.empty() ? 0.0f : StateLength(repeatAction.front().get()));
    co_await Lib::UtilRoutine::WaitPopup();
    if (selectType == EnumBonusLevelType::VS) {
        StartCoroutine(SetEnemy(true));
        co_await engine::WaitForSeconds(enemyWaitTime + enemyResetTime);
        co_await Lib::UtilRoutine::WaitPopup();
        SetPlayer();
    }
}

} // namespace Tarvo::StageScene::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

namespace Tarvo::StageScene::Bonus {

void RegisterGameLevel(engine::ComponentRegistry& registry) {
    using C = GameLevel;
    registry.Register<C>("v1:GameLevel", [](engine::ComponentBuilder<C>& b) {
        b.Field("fixedReward", &C::fixedReward)
            .Field("bonusRoot", &C::bonusRoot)
            .Field("selectType", &C::selectType)
            .Field("rewardType", &C::rewardType)
            .Field("objectOnEnable", &C::objectOnEnable)
            .Field("objectOnDisable", &C::objectOnDisable)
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
            .Field("selectAfterEventWaitTime", &C::selectAfterEventWaitTime)
            .Field("animEvent", &C::animEvent)
            .Field("selectWaitTime", &C::selectWaitTime)
            .Field("actionObjects", &C::actionObjects)
            .Field("actionWaitTime", &C::actionWaitTime)
            .Field("lastShowTime", &C::lastShowTime)
            .Field("nextWaitTime", &C::nextWaitTime)
            .Field("rollType", &C::rollType)
            .Field("rollObject", &C::rollObject)
            .Field("maxCount", &C::maxCount)
            .Field("rewardValue", &C::rewardValue)
            .Field("findObjects", &C::findObjects)
            .Field("findImages", &C::findImages)
            .Field("failWavIndex", &C::failWavIndex);
    });
}

} // namespace Tarvo::StageScene::Bonus
