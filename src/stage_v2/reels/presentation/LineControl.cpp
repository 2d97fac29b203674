/*
 * Compiles both kernel payline displays for this engine and registers them as scene components.
 * The two registrations share LineFields, so a field added there reaches both.
 */
#include "stage_v2/reels/presentation/LineControl.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

// The header declares these instantiations extern, so their code has to be emitted here; without
// them users of the header would fail to link.
template class Tarvo::StageKernel::LineControl<Tarvo::StageScene_v2::Play::ReelEngine>;
template class Tarvo::StageKernel::LineControl1<Tarvo::StageScene_v2::Play::LineControl>;

namespace Tarvo::StageScene_v2::Play {

namespace {

// The fields both payline displays share.
template <class B>
void LineFields(B& b) {
    StageKernel::LineFields<LineControl>(b);
    b.Field("lineData", &LineControl::lineData);
}

} // namespace

void RegisterLineControl(engine::ComponentRegistry& r) {
    r.Register<LineControl>("LineControl", [](engine::ComponentBuilder<LineControl>& b) { LineFields(b); });
}

void RegisterLineControl1(engine::ComponentRegistry& r) {
    r.Register<LineControl1>("LineControl1", [](engine::ComponentBuilder<LineControl1>& b) {
        LineFields(b);
        b.Field("lines", &LineControl1::lines).Field("boxLine", &LineControl1::boxLine);
    });
}

} // namespace Tarvo::StageScene_v2::Play
