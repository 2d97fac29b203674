#pragma once
// The win presenter of an engine-v1 stage: the kernel's, on this engine's hub. Here a spin that won
// nothing ends without switching the spin bar on, a direct count-up of nothing ends at once, a bonus
// game's count-up always raises its end, the batch is settled only for its spins, its won coins and the
// waiting level-ups, and the free spins of a stage that shows their total fly no coins.

#include <cstdint>

#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "stage_kernel/reels/win/CoinAni_Std.h"
#include "stage_v1/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

// This engine settles the batch only by the shared rule and keeps nothing after a settlement.
struct CoinEngine {
    using Hub = StageSceneData;
    [[nodiscard]] static bool SettleAlsoDue(const Lib::GlobalData&, bool, Lib::EnumWinLevel) { return false; }
    static void AfterSettle(Lib::GlobalData&) {}
    static void CountNoWin(StageSceneData* sd);
};

class CoinAni_Std : public StageKernel::CoinAni_Std<CoinEngine> {
public:
    // Counts a text from start to end in `duration` seconds, a whole-coin step a frame, then shows end.
    static engine::Routine MoneyChangeCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end,
                                          float duration);
    static engine::Routine MoneyChangeCor(engine::Ref<engine::TextMesh> text, std::int64_t start, std::int64_t end,
                                          float duration);

    // Books of this engine's count-up kept apart from its presentation (with the shared ones): a spin
    // that won nothing counted, and the event that ends a direct count-up of nothing.
    static void CountNoWin(StageSceneData* sd);
    [[nodiscard]] static Lib::EnumEvent ZeroAmountEndEvent(const StageSceneData* sd);

    // The earlier skip, which nothing registers: it moves on without a music skip time, giving the next
    // phase its normal wait.
    void EvCa_Skip_old();

protected:
    void NoWinEnd() override;
    void ZeroAmountEnd() override;
    [[nodiscard]] bool BonusEndHeld() const override { return false; }
    [[nodiscard]] int CoinCount(std::int64_t amount, bool plain) const override;
};

// Registers CoinAni_Std under the scope "v1" (part of RegisterStageV1Components).
void RegisterCoinAni_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::CoinAni_Std<Tarvo::StageScene::Play::CoinEngine>;
