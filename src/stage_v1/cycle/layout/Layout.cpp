#include "stage_v1/cycle/layout/Layout.h"

#include "core/scene/UtilScreen.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::SpinBar {

using Lib::UtilScreen;

void Layout::Start() {
    if (StageSceneData* s = StageSceneData::Instance()) FitTop(s->topParent.get());
    if (Lib::GlobalData* g = Lib::GlobalData::Instance()) ApplyStageInfo(g->stageStateString);
}

void Layout::ScaleBody(float rate0, float rate1, float t) { UtilScreen::SetLayoutRate(parent.get(), rate0, rate1, t); }

void Layout::ScaleBodyLast(float rate) { UtilScreen::SetLayout(parent.get(), rate * 0.01f); }

void RegisterLayout(engine::ComponentRegistry& r) {
    r.Register<Layout>("v1:SpinBar.Layout",
                       [](engine::ComponentBuilder<Layout>& b) { StageKernel::RegisterSpinBarLayoutFields(b); });
}

} // namespace Tarvo::StageScene::SpinBar
