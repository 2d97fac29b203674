#pragma once
// Holds one engine-v2 stage's rule set for the work scenes; nothing reads or writes it yet.

#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/JsonRule_Symbol.h"
#include "stage_v2/data/StageParts.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
class StageSceneInit;
} // namespace Tarvo::StageScene_v2

namespace Tarvo::Tool {

// An empty record of the tool set.
struct StageType {};

class SimDataSerializer : public engine::Component {
public:
    struct SimulData {
        int gameID = 0;
        StageScene_v2::JsonRule_Pay payTable;
        StageScene_v2::JsonRule_Line lineTable;
        StageScene_v2::JsonRule_Engine engineOption;
        StageScene_v2::JsonRule_Symbol symbolOption;
        StageScene_v2::Play::EnumActorGen genType = StageScene_v2::Play::EnumActorGen::None;
        StageScene_v2::EnumActorHit hitType = StageScene_v2::EnumActorHit::None;
    };

    engine::Ref<StageScene_v2::StageSceneData> stageSceneData;
    engine::Ref<StageScene_v2::StageSceneInit> stageSceneInit;
    SimulData simData;
    std::optional<std::string> simDataJson;
};

} // namespace Tarvo::Tool
