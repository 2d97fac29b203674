#pragma once
// The win presenter of a stage scene: the kernel's, on this engine's hub. This engine also plays a
// coin-count sound as each coin lands while the coin drop is on, settles the batch after a big win or
// while the server is awaited, and keeps the player's record on the device after each settlement.

#include "stage_kernel/reels/win/CoinAni_Std.h"
#include "stage_v2/data/StageEnums.h"
#include "stage_v2/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

struct CoinEngine {
    using Hub = StageSceneData;
    // This engine's settlement beyond the shared batch rule: after an engine win of level Big or above
    // (`winBranch`: the spin won), and whenever the server is awaited.
    [[nodiscard]] static bool SettleAlsoDue(const Lib::GlobalData& gd, bool winBranch, Lib::EnumWinLevel level);
    // The player's record is kept on the device after each settlement.
    static void AfterSettle(Lib::GlobalData& gd);
    static void CountNoWin(StageSceneData* sd);
};

class CoinAni_Std : public StageKernel::CoinAni_Std<CoinEngine> {
protected:
    void ListenMore() override;
    void SoundType(int type) override;

private:
    void EvCa_NoCoinDrop() { coinDrop = false; }
    void EvCa_CoinDrop() { coinDrop = true; }
};

// Registers CoinAni_Std for scene descriptions (part of RegisterWinComponents).
void RegisterCoinAni_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::CoinAni_Std<Tarvo::StageScene_v2::Play::CoinEngine>;
