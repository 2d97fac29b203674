#include "stage_v1/data/StageSceneData.h"

#include "game_server/stage_acts/LocalHandler10000_v1.h"
#include "stage_v1/data/Json_Root.h"

namespace Tarvo::StageScene {

static_assert(Lib::FieldRecord<JsonRule_Engine>);
static_assert(Lib::FieldRecord<JsonRule_Gauge>);
static_assert(Lib::FieldRecord<JsonRule_Line>);
static_assert(Lib::FieldRecord<JsonRule_Pay>);
static_assert(Lib::FieldRecord<JsonRule_Symbol>);
static_assert(Lib::FieldRecord<StageStateLevel>);
static_assert(Lib::FieldRecord<StageUserState>);
static_assert(Lib::FieldRecord<JsonMission>);
static_assert(Lib::FieldRecord<Json_Root>);
static_assert(Lib::FieldRecord<JsonView_Paytable>);
static_assert(Lib::FieldRecord<JsonView_Preloader>);
static_assert(Lib::FieldRecord<JsonView_Reel>);
static_assert(Lib::FieldRecord<JsonView_Skin>);
static_assert(Lib::FieldRecord<JsonView_Symbol>);
static_assert(Lib::FieldRecord<RespinSymbolRule>);
static_assert(Lib::FieldRecord<FlagOption>);
static_assert(Lib::FieldRecord<Engine>);

StageSceneData::StageSceneData() = default;
StageSceneData::~StageSceneData() = default;

} // namespace Tarvo::StageScene
