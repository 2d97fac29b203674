#include "stage_v2/cycle/features/scatter/Scatter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/containers/ContainerFields.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Scatter<Tarvo::StageScene_v2::Play::ScatterNames>;

namespace Tarvo::StageScene_v2::Play {

bool ScatterNames::ChangesSymbols(const Hub& h) { return Lib::HasFlag(h.opState, EnumStageOption::Eo_ChangeSymbol); }
void ScatterNames::AddScatterCoins(Hub& h, int coins) { h.totalWinCoin += coins; }

void Scatter::NewDraw() { sData->fsAwardAfterRun.reset(); }

void Scatter::SetSoundType(int type) {
    if (sData->features.setSoundType) sData->features.setSoundType(type);
}

void Scatter::AwardRun() {
    const IRespin* respin = sData->respin.get();
    const bool startMoney = respin && respin->RespinType() == EnumRespinType::Spin3;
    if (Lib::HasFlag(sData->enumStageState, SS::Es_FS)) {
        // The ending run still shows its counts and money: the award waits for normal spins.
        StageSceneData::FsAwardAfterRun award{addCount, startMoney, sData->fsMoney, sData->fsTotalMoney};
        if (startMoney) {
            SetStartMoney();
            std::swap(award.fsMoney, sData->fsMoney);
            std::swap(award.fsTotalMoney, sData->fsTotalMoney);
        }
        sData->fsAwardAfterRun = award;
        return;
    }
    sData->fsMax = addCount;
    sData->fsCnt = addCount;
    if (startMoney) SetStartMoney();
}

void Scatter::SetStartMoney() {
    // The three coin values a run starts with, each cut to the leading digits the largest one shows.
    std::int64_t coins[3]{};
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const float c = i < sData->symbolCoins.size() ? sData->symbolCoins[i] : 0.0f;
        coins[i] = Lib::UtilNumber::TruncToLong(c * sData->betMoney);
        largest = std::max(largest, coins[i]);
    }
    const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(largest), -1);
    std::int64_t sum = 0;
    for (std::int64_t c : coins) sum += Lib::UtilNumber::FormattedNumber(c, grade);
    sData->fsMoney = sum;
    sData->fsTotalMoney = static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

void RegisterScatter(engine::ComponentRegistry& r) {
    r.Register<Scatter>("Scatter", [](engine::ComponentBuilder<Scatter>& b) {
        b.Field("multiplier", &Scatter::multiplier).Field("retrigger", &Scatter::retrigger);
    });
}

} // namespace Tarvo::StageScene_v2::Play
