// The rule records are plain field lists; this unit makes the stage library a library of its own and
// checks that every record reads and writes through its field list.

#include "core/json/JsonFields.h"
#include "stage_v2/data/BaseHitConf.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/JsonRule_Symbol.h"

namespace Tarvo::StageScene_v2 {

static_assert(Lib::FieldRecord<JsonRule_Engine>);
static_assert(Lib::FieldRecord<JsonRule_Line>);
static_assert(Lib::FieldRecord<JsonRule_Pay>);
static_assert(Lib::FieldRecord<JsonRule_Symbol>);
static_assert(Lib::FieldRecord<SymbolDicItem>);
static_assert(Lib::FieldRecord<HighlightView>);
static_assert(Lib::FieldRecord<BaseHitConf>);
static_assert(Lib::FieldRecord<BaseHitEx>);
static_assert(Lib::FieldRecord<StageUserState>);

} // namespace Tarvo::StageScene_v2
