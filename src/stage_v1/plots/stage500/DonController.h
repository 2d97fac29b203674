#pragma once
// What the stage-500 plot asks of the stage's multi-bonus controller: its save into the plot string and
// its application of the stage tuning. The controller answers it; the plot reaches it through the scene's
// reference.

namespace Tarvo::StageScene::Play {

class DonController {
public:
    virtual ~DonController() = default;
    virtual void Ev_ExportPlot() = 0;
    virtual void SetExternalData() = 0;

protected:
    DonController() = default;
};

} // namespace Tarvo::StageScene::Play
