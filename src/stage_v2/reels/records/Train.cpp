/*
 * Registers the train car for scenes; the quoted names are the keys a scene description uses, so
 * renaming one breaks scenes that set it.
 */
#include "stage_v2/reels/records/Train.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterTrain(engine::ComponentRegistry& r) {
    r.Register<Train>("Train", [](engine::ComponentBuilder<Train>& b) {
        b.Field("trainID", &Train::trainID)
            .Field("mainBody", &Train::mainBody)
            .Field("trainMoneyText", &Train::trainMoneyText);
    });
}

} // namespace Tarvo::StageScene_v2::Play
