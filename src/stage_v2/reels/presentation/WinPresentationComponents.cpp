#include "stage_v2/reels/presentation/WinPresentationComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/reels/presentation/EffectPlay.h"
#include "stage_v2/reels/presentation/LineControl.h"
#include "stage_v2/reels/presentation/Popup_Std.h"

namespace Tarvo::StageScene_v2 {

void RegisterWinPresentationComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Play::EffectPlay>("EffectPlay", [](engine::ComponentBuilder<Play::EffectPlay>& b) {
        using E = Play::EffectPlay;
        b.Field("symbolhighlighttype", &E::symbolhighlighttype)
            .Field("hitActionType", &E::hitActionType)
            .Field("hittype", &E::hittype)
            .Field("hitActionTime", &E::hitActionTime)
            .Field("hitAnimation", &E::hitAnimation)
            .Field("hitFastAnimation", &E::hitFastAnimation)
            .Field("fastSpeed", &E::fastSpeed)
            .Field("lineControl", &E::lineControl);
    });
    auto lineFields = [](auto& b) {
        using L = Play::LineControl;
        b.Field("normalLineGroup", &L::normalLineGroup)
            .Field("hitLineGroup", &L::hitLineGroup)
            .Field("box", &L::box)
            .Field("colors", &L::colors)
            .Field("colorTable", &L::colorTable)
            .Field("lineData", &L::lineData);
    };
    r.Register<Play::LineControl>("LineControl",
                                  [&](engine::ComponentBuilder<Play::LineControl>& b) { lineFields(b); });
    r.Register<Play::LineControl1>("LineControl1", [&](engine::ComponentBuilder<Play::LineControl1>& b) {
        lineFields(b);
        b.Field("lines", &Play::LineControl1::lines).Field("boxLine", &Play::LineControl1::boxLine);
    });
    r.Register<Play::Popup_Std>("Popup_Std", [](engine::ComponentBuilder<Play::Popup_Std>&) {});
    r.Register<Play::Display>("Display", [](engine::ComponentBuilder<Play::Display>& b) {
        b.Field("nsObject", &Play::Display::nsObject).Field("display", &Play::Display::display);
    });
}

} // namespace Tarvo::StageScene_v2
