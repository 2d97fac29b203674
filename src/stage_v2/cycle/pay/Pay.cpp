#include "stage_v2/cycle/pay/Pay.h"

#include <cstddef>

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

StageSceneData* Pay::sData() const { return sData_.get(); }

void Pay::Awake() {
    sData_ = StageSceneData::Instance();
    AddSteps();
    EventRegister();
}

void Pay::BindPayList() {
    StageSceneData* sd = sData();
    payList_ = sd ? &sd->payList : nullptr;
}

void Pay::RunSteps() {
    // A step may add another (a plot hooking in late): index, never iterate the list itself.
    for (std::size_t i = 0; i < GetPay.size(); ++i)
        if (GetPay[i]) GetPay[i]();
}

void Pay::PayWildMulti() {
    StageSceneData* sd = sData();
    std::vector<int>* list = payList();
    if (!sd || !list || multiList.Count() == 0 || sd->allPlayLineData.empty()) return;
    const auto& lines = sd->jsonRule_Line.lineNS;
    const auto& shown = sd->pLastResultSymbol;
    for (const int a : sd->allPlayLineData) {
        if (a < 0 || static_cast<std::size_t>(a) >= lines.size() || static_cast<std::size_t>(a) >= list->size())
            continue;
        const auto& col = lines[static_cast<std::size_t>(a)].col;
        if (!col) continue;
        const std::vector<int>& rows = *col;
        for (int r = 0; r < sd->reelCount; ++r) {
            const auto reel = static_cast<std::size_t>(r);
            if (reel >= rows.size() || reel >= shown.size()) break;
            const int row = rows[reel];
            if (row < 0 || static_cast<std::size_t>(row) >= shown[reel].size()) continue;
            int multi = 1;
            if (multiList.TryGetValue(shown[reel][static_cast<std::size_t>(row)], multi))
                (*list)[static_cast<std::size_t>(a)] *= multi;
        }
    }
}

} // namespace Tarvo::StageScene_v2::Play
