// This engine's steps of the win presenter, its two free count-up routines and its registration.

#include "stage_v1/reels/win/CoinAni_Std.h"

#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/util/UtilMath.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/reels/win/CoinAni_StdImpl.h"

template class Tarvo::StageKernel::CoinAni_Std<Tarvo::StageScene::Play::CoinEngine>;

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;

namespace {

template <class TextT>
engine::Routine CountText(engine::Ref<TextT> text, std::int64_t start, std::int64_t end, float duration) {
    // A zero duration is reported by the safe division and counts as one second.
    const double perSecond = static_cast<double>(end - start) * Lib::UtilMath::Divide(1.0f, duration, 1.0f);
    std::int64_t value = start;
    float elapsed = 0;
    while (elapsed <= duration) {
        if (TextT* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(value));
        else co_return;
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        value += static_cast<std::int64_t>(static_cast<double>(dt) * perSecond);
        co_await engine::NextFrame{};
    }
    if (TextT* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(end));
}

} // namespace

engine::Routine CoinAni_Std::MoneyChangeCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end,
                                            float duration) {
    return CountText(std::move(text), start, end, duration);
}

engine::Routine CoinAni_Std::MoneyChangeCor(engine::Ref<engine::TextMesh> text, std::int64_t start, std::int64_t end,
                                            float duration) {
    return CountText(std::move(text), start, end, duration);
}

void CoinAni_Std::EvCa_Skip_old() {
    Halt(currentWinCor_);
    const EnumWinLevel showing = currentPlayLevel;
    auto shownLevel = [this](std::size_t i) {
        if (i < winlevels.size()) ShowBigText(MulSaturated(winlevels[i], betMoney));
    };
    if (showing == EnumWinLevel::Normal) return;
    if (showing == EnumWinLevel::Big && winLevel == EnumWinLevel::Mega) {
        shownLevel(1);
        Launch(currentWinCor_, MegaStep(targetMoney, false));
    } else if (showing == EnumWinLevel::Big && winLevel == EnumWinLevel::Ultra) {
        shownLevel(1);
        Launch(currentWinCor_, UltraStep(targetMoney, false));
    } else if (showing == EnumWinLevel::Mega && winLevel == EnumWinLevel::Ultra) {
        shownLevel(2);
        Launch(currentWinCor_, UltraStep(targetMoney, false));
    } else if (showing == EnumWinLevel::Ultra) {
        Launch(closeUltraWin_, CloseUltraWinCor(targetMoney));
    } else {
        Launch(closeCor_, CloseCor(targetMoney));
    }
}

void CoinAni_Std::CountNoWin(StageSceneData* sd) {
    if (!sd) return;
    ++sd->noHitCount_analytics;
    ++sd->noHitCount;
}

EnumEvent CoinAni_Std::ZeroAmountEndEvent(const StageSceneData* sd) {
    if (sd && UtilEnum::HasState(sd->preState, EnumStageSceneState::Es_FS) &&
        !UtilEnum::HasState(sd->nextState, EnumStageSceneState::Es_FS))
        return EnumEvent::EvCaNg_PlayFSEn;
    return EnumEvent::EvCa_PlayEn;
}

void CoinEngine::CountNoWin(StageSceneData* sd) { CoinAni_Std::CountNoWin(sd); }

void CoinAni_Std::NoWinEnd() {
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
}

void CoinAni_Std::ZeroAmountEnd() { EventBag::Trigger(ZeroAmountEndEvent(hub())); }

int CoinAni_Std::CoinCount(std::int64_t amount, bool) const {
    const Lib::GlobalData* gd = global();
    if (!gd || gd->bigWin.coinCnt.empty()) return 0;
    const Lib::BigwinSetting& s = gd->bigWin;
    const StageSceneData* sd = hub();
    // A free-spin run whose total is shown at its end flies its coins then.
    if (sd && StateHas(EnumStageSceneState::Es_FS) && sd->jsonRule_Engine.rule.bonusFS.totalMoney) return 0;
    int count = s.coinCnt[0];
    if (sd) {
        for (std::size_t i = 0; i < s.coinRate.size() && i < s.coinCnt.size(); ++i) {
            if (static_cast<double>(amount) < static_cast<double>(sd->betMoney) * s.coinRate[i]) break;
            count = s.coinCnt[i];
        }
    }
    return std::max(count, 0);
}

void RegisterCoinAni_Std(engine::ComponentRegistry& r) {
    r.Register<CoinAni_Std>("v1:CoinAni_Std", [](engine::ComponentBuilder<CoinAni_Std>& b) {
        using C = CoinAni_Std;
        b.Field("noBigWin", &C::noBigWin).Method("CloseBigwin", &C::CloseBigwin);
        StageKernel::CoinAniFields<C>(b);
    });
}

} // namespace Tarvo::StageScene::Play
