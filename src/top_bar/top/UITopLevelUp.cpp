// The top bar's level-up popup: the new level, the coins credited for it, the coins of the next one and the
// bet the current room class and bet level now cost. The stage pauses while it is open.

#include <algorithm>
#include <cstdint>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/settings/LevelUpSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumSceneState;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;

std::int64_t UITop::MinBetTarget() const {
    const GlobalData* g = gData.get();
    if (!g || !g->selectedStage) return 0;
    std::int64_t bet = static_cast<std::int64_t>(g->usr.uInfo.lev) * g->selectedStage->line;
    for (int i = 0; i < g->selectRClass; ++i) bet *= 10;
    for (int i = 0; i < g->betLevel; ++i) bet *= 2;
    return bet;
}

void UITop::EvPop_LevelUp() {
    GlobalData& g = gd();
    if (g.enumSceneState == EnumSceneState::Es_LoadingScene) return;
    if (Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_ExpDetail))
        Pop_Close(static_cast<int>(EnumTopState::Es_ExpDetail));
    expNext = static_cast<double>(g.usr.uInfo.nExp);
    if (engine::GameObject* d = darkBack.get()) d->SetActive(true);
    g.topState = g.topState | EnumTopState::Es_LevelUp;
    if (InStage()) EventBag::Invoke(EnumEvent::EvPlay_Pause);
    const Lib::User& u = g.usr;
    if (engine::Text* t = levelupLevel.get()) t->SetText(TextFormat::Format("{0}", u.uInfo.lev));
    // Both amounts in one unit, the one the larger needs.
    const int grade = SharedRewardGrade(u.reward, u.nextReward);
    if (engine::Text* t = levelupBonus.get()) t->SetText(Lib::UtilString::NumberFormat(u.reward, grade, true));
    if (engine::Text* t = levelupNext.get()) t->SetText(Lib::UtilString::NumberFormat(u.nextReward, grade, true));
    if (engine::Text* t = minNext.get()) t->SetText("");
    g.topState = g.topState | EnumTopState::Es_Popup;
    Lib::AnimationEvent::param() = 0;
    if (engine::Animator* a = panLevelUp.get()) a->gameObject()->SetActive(true);
    Lib::SoundManager::type() = Lib::PlayType::None;
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    g.PushPopup(&levelupPopup);
    Lib::SoundManager::type() = Lib::PlayType::Sound_LevelUp;
    EventBag::Invoke(EnumEvent::EvSn_Play);
    levUpClosed = false;
    g.coinAniMoney = u.reward;
    EventBag::Invoke(EnumEvent::EvTop_CoinAni);
    if (InStage() && g.levelUp && g.levelUp->autoClose) StartCoroutine(AutoClose());
}

engine::Routine UITop::AutoClose() {
    const float wait = gd().levelUp ? gd().levelUp->autoCloseTi : 3.0f;
    co_await engine::WaitForSeconds{wait};
    if (!levUpClosed) CloseLevUp();
}

void UITop::OnLevelUpOpen() {
    if (levelUpCor) StopCoroutine(levelUpCor);
    levelUpCor = StartCoroutine(MinBetCount());
}

engine::Routine UITop::MinBetCount() {
    if (!gd().selectedStage) {
        levelUpCor = {};
        co_return;
    }
    const std::int64_t target = MinBetTarget();
    float t = 0;
    while (t < 1) {
        t += engine::Time::smoothDeltaTime();
        const float k = std::min(t, 1.0f);
        const auto shown = static_cast<std::int64_t>(static_cast<double>(target) * static_cast<double>(k));
        if (engine::Text* m = minNext.get()) m->SetText(TextFormat::Format("{0:0,0}", shown));
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
    if (engine::Text* m = minNext.get()) m->SetText(TextFormat::Format("{0:0,0}", target));
    levelUpCor = {};
}

void UITop::OnLevelUpClose() {
    if (levelUpCor) StopCoroutine(levelUpCor);
    levelUpCor = {};
    if (gd().selectedStage)
        if (engine::Text* m = minNext.get()) m->SetText(TextFormat::Format("{0:0,0}", MinBetTarget()));
    Lib::AnimationEvent::param() = 0;
}

void UITop::CloseLevUp() {
    GlobalData& g = gd();
    levUpClosed = true;
    if (reExpChange) StopCoroutine(reExpChange);
    reExpChange = {};
    expChangeSpeed = Lib::UtilMath::Divide(static_cast<float>(g.usr.uInfo.exp), g.topExpChangeRate, 0.f);
    reExpChange = StartCoroutine(ExpChange());
    if (InStage()) {
        EventBag::Invoke(EnumEvent::EvPlay_Play);
        EventBag::Invoke(EnumEvent::EvPlay_PauseOff);
    }
    if (levelUpCor) StopCoroutine(levelUpCor);
    levelUpCor = {};
    if (g.selectedStage)
        if (engine::Text* m = minNext.get()) m->SetText(TextFormat::Format("{0:0,0}", MinBetTarget()));
    Pop_Close(static_cast<int>(EnumTopState::Es_LevelUp));
}

engine::Routine UITop::LevelUpClose() {
    co_await CloseCor(panLevelUp, true);
    GlobalData& g = gd();
    if (g.PeekPopup() == &levelupPopup) g.PopupRemove(true);
    g.topState = g.topState & ~EnumTopState::Es_LevelUp;
    if (engine::Text* t = txtLevel.get()) t->SetText(TextFormat::Format("{0}", g.usr.uInfo.lev));
    EventBag::Trigger(EnumEvent::Ev_LevelUp);
}

} // namespace Tarvo::Top
