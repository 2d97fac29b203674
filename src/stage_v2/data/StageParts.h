#pragma once
// The stage's parts as the data hub and the stage start-up see them: each is a scene component that the
// stage scene names on the hub, set up once when the stage starts. A stage without a part leaves it empty
// and the start-up skips it.

#include "stage_v2/data/ICommon.h"

namespace Tarvo::StageScene_v2 {

// The win evaluator the stage scores with.
enum class EnumActorHit : int { None = 0, Hit_Line = 1, Hit_All = 2, Hit_Classic = 3, Hit_9Reels = 4 };

// The win highlights also learn which evaluator scored the wins they show.
class IEffectPlay : public ICommon {
public:
    virtual void SetHitType(EnumActorHit hittype) = 0;
};

} // namespace Tarvo::StageScene_v2
