#include "stage_v1/bonus/BonusHub.h"

#include <algorithm>
#include <vector>

#include "core/records/analytics/AnalyticsData.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Application.h"
#include "platform/services/AnalyticsAuthService.h"
#include "stage_kernel/pools/AvgTotalBet.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

namespace {

Lib::UserStageClass* Room(StageSceneData* sd) {
    return sd && sd->userStage ? sd->userStage->RoomClass(sd->stageClassLevel) : nullptr;
}

bool AnalyticsReady(const Lib::GlobalData* gd) { return gd && gd->dependencyStatus == 0; }

} // namespace

int BonusHub::PlayerLevel() const {
    const Lib::GlobalData* gd = gd_ ? gd_ : (sd_ && sd_->gData ? sd_->gData.get() : Lib::GlobalData::Instance());
    return gd ? std::max(gd->usr.uInfo.lev, 1) : 1;
}

int BonusHub::BonusMoney() const {
    const Lib::UserStageClass* rc = Room(sd_);
    return rc && rc->sExt ? rc->sExt->bm : 0;
}

std::int64_t BonusHub::SavedMoney() const {
    const Lib::UserStageClass* rc = Room(sd_);
    if (!rc || rc->sInfo.tbm == Lib::StageInfo::kUnsetPool) return 0;
    return rc->sInfo.tbm * PlayerLevel() / 10;
}

float BonusHub::AvgTotalBet() const {
    if (!sd_) return 0;
    return StageKernel::AvgTotalBet(sd_->stageClassLevel, sd_->spinCounts, sd_->betLevel, sd_->lineCount);
}

float BonusHub::MinReward() const {
    if (!sd_ || sd_->_minReward.empty()) return 0;
    const int k = sd_->bonusGameLevel;
    const float r = k >= 0 && static_cast<std::size_t>(k) < sd_->_minReward.size()
                        ? sd_->_minReward[static_cast<std::size_t>(k)]
                        : sd_->_minReward.back();
    return r * AvgTotalBet() * static_cast<float>(PlayerLevel());
}

void BonusHub::TakeMoney(std::int64_t money) const {
    if (!sd_ || sd_->nStep >= 0) return;
    Lib::UserStageClass* rc = Room(sd_);
    if (!rc) return;
    if (rc->sInfo.tbm == Lib::StageInfo::kUnsetPool) rc->sInfo.tbm = 0;
    rc->sInfo.tbm -= money * 10 / PlayerLevel();
}

Lib::AnalyticsData* BonusHub::Analytics() const {
    return sd_ && sd_->uLocClass ? &sd_->uLocClass->analyticsData : nullptr;
}

void BonusHub::SendBonusStartAnalytics() const {
    Lib::AnalyticsData* r = Analytics();
    if (!r || !sd_ || sd_->nStep >= 0) return;
    const Lib::GlobalData* gd = gd_ ? gd_ : Lib::GlobalData::Instance();
    if (AnalyticsReady(gd)) {
        platform::AnalyticsAuthService::Current().LogEvent(
            Lib::TextModule::StageCode(sd_->gameId),
            {{"item_category", Lib::TextFormat::Format("stage{0}", engine::Application::Version())},
             {"class", static_cast<long long>(sd_->stageClassLevel)},
             {Lib::TextFormat::Format("winCoin_bonus{0}", sd_->bonusGameLevel),
              static_cast<long long>(r->winCoin_bonus)}});
    }
    r->winCoin_bonus = 0;
}

void BonusHub::SendBonusAnalytics() const {
    Lib::AnalyticsData* r = Analytics();
    if (!r || !sd_) return;
    const Lib::GlobalData* gd = gd_ ? gd_ : Lib::GlobalData::Instance();
    if (sd_->nStep == -1 && AnalyticsReady(gd)) {
        const float perBet = Lib::UtilMath::Divide(static_cast<float>(r->bonusWinCoin), sd_->betMoney, 0.0f);
        platform::AnalyticsAuthService::Current().LogEvent("stage",
                                                           {{"bonusLevel", static_cast<long long>(sd_->bonusGameLevel)},
                                                            {"class", static_cast<long long>(sd_->stageClassLevel)},
                                                            {"stage", Lib::TextModule::StageCode(sd_->gameId)},
                                                            {"bonus", static_cast<long long>(perBet)}});
    }
    r->bonusWinCoin = 0;
}

} // namespace Tarvo::StageScene::Bonus
