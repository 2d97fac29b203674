#pragma once
// A plot with no game of its own that hands the stage's three plot events on to another part of the
// stage: the restore of a saved level, every save of the stage state and the stage tuning. It hears them
// from the moment it comes up until it goes (not while the application quits). Main thread only.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class PlotBridge : public engine::Component {
public:
    engine::Ref<Lib::GlobalData> gData;
    // Set in the scene, else the stage's hub when the plot comes up.
    engine::Ref<StageSceneData> sData;
    bool isquitting = false;

    // Restore of a saved level, once per stage entry.
    virtual void Ev_ImportPlot() = 0;
    // Every save of the stage state, just before the plot string is stored.
    virtual void Ev_ExportPlot() = 0;
    // The stage tuning, once per stage entry.
    virtual void SetExternalData() = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }
    // The loading gauge of the stage grows by the share.
    void ProgressAdd(float share) const;

    PlotBridge() = default;

private:
    bool listening_ = false;
};

} // namespace Tarvo::StageScene::Play
