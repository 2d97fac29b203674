#include "stage_v1/reels/presentation/LineControl.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

template class Tarvo::StageKernel::LineControl<Tarvo::StageScene::Play::LineEngine>;
template class Tarvo::StageKernel::LineControl1<Tarvo::StageScene::Play::LineControl>;

namespace Tarvo::StageScene::Play {

namespace {

// The fields both payline displays share.
template <class B>
void LineFields(B& b) {
    StageKernel::LineFields<LineControl>(b);
    b.Field("strips", &LineControl::strips);
}

} // namespace

void RegisterLineControl(engine::ComponentRegistry& r) {
    r.Register<LineControl>("v1:LineControl", [](engine::ComponentBuilder<LineControl>& b) { LineFields(b); });
}

void RegisterLineControl1(engine::ComponentRegistry& r) {
    r.Register<LineControl1>("v1:LineControl1", [](engine::ComponentBuilder<LineControl1>& b) {
        LineFields(b);
        b.Field("lines", &LineControl1::lines).Field("boxLine", &LineControl1::boxLine);
    });
}

} // namespace Tarvo::StageScene::Play
