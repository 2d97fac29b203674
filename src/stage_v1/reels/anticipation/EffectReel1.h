#pragma once
// The older one-class anticipation, which no stage scene carries: the standard kind's lengths with an
// "all" rule for each feature that has lights, the current, next and extra modes only, every light sized
// to its reel, the scatters always checked, no sounds, and a bonus light that is only noted. Its next
// mode judges the landed reel itself and lights the next reel without asking the appear reels.

#include <string>

#include "stage_v1/reels/anticipation/EffectReel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

class EffectReel1 : public EffectReel_Std {
public:
    void Init(const ReelOption& option, IReelGroup* rg) override;
    // Sizes every light again; the bundle and its asset path are not read.
    void InitView(const std::string& bundle, const std::string& assetPath, StageSceneData* data);
    // Notes the reel and the kind; the light is not started.
    void BonusHighlightOn(int reelID) override;
    void CheckNext1(int r);

protected:
    [[nodiscard]] bool ChecksScatter() const override { return true; }
    [[nodiscard]] bool PlaysSounds() const override { return false; }

private:
    void SizeLights();
};

// Registers EffectReel1 as "v1:EffectReel1" (part of RegisterStageV1Components).
void RegisterEffectReel1(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
