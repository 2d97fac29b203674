#include "stage_v2/cycle/layout/Layout.h"

#include "core/scene/UtilScreen.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::SpinBar {

using Lib::UtilScreen;

void Layout::Start() {
    gData = Lib::GlobalData::Instance();
    sData = engine::Engine::Get().FindObjectOfType<StageSceneData>();
    if (sData) FitTop(sData->topParent.get());
    if (gData) ApplyStageInfo(gData->stageStateString);
}

void Layout::ScaleBody(float rate0, float rate1, float t) {
    for (auto& bg : background)
        if (bg) UtilScreen::SetLayoutUI(bg.get(), rate0, rate1, t);
}

void Layout::ScaleBodyLast(float rate) {
    for (auto& bg : background)
        if (bg) UtilScreen::SetLayoutUI(bg.get(), rate * 0.01f);
}

void RegisterLayout(engine::ComponentRegistry& r) {
    r.Register<Layout>("SpinBar.Layout", [](engine::ComponentBuilder<Layout>& b) {
        using L = Layout;
        b.Field("parent", &L::parent)
            .Field("background", &L::background)
            .Field("layoutPosObj", &L::layoutPosObj)
            .Field("layoutRateObj", &L::layoutRateObj)
            .Field("layoutRatePosObj", &L::layoutRatePosObj)
            .Field("layoutObj", &L::layoutObj)
            .Field("totalMenu", &L::totalMenu)
            .Field("autoMenu", &L::autoMenu)
            .Field("autoText", &L::autoText);
    });
}

} // namespace Tarvo::StageScene_v2::SpinBar
