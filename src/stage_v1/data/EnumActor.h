#pragma once
// Which result generator and which win evaluator an engine-v1 stage scene asks its start-up for.

namespace Tarvo::StageScene {

enum class EnumActorGen : int { None = 0, Gen_Std = 1, Gen_Train = 2, Gen_Ladder = 3 };

enum class EnumActorHit : int { None = 0, Hit_Line = 1, Hit_All = 2, Hit_Classic = 3, Hit_9Reels = 4 };

} // namespace Tarvo::StageScene
