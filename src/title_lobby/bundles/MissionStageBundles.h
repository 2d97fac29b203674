#pragma once
// The mission popups' way to the stage bundles: the same download list, folder and file names that the
// lobby's icons and the loading scene use, so a stage downloaded from a mission is found by the loading
// scene and shown as playable by the lobby. A download is one GET per attempt (the game's retry count),
// proved by a test load with the bundle's CRC before anything is written, written whole (a temporary
// file renamed into place) and only then recorded. A failed request, a corrupt bundle or a failed write
// leave no file and no record behind, and say why.
//
// The routines run on a host component that lives for the whole run; a host that is gone ends a
// download as failed.

#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::LobbyScene {

class MissionStageBundles : public Top::IMissionStageBundles {
public:
    explicit MissionStageBundles(engine::Ref<engine::Component> host) : host_(std::move(host)) {}

    // Held in the download list at the version the stage info names (or later), with its file on disk.
    [[nodiscard]] bool IsDownloaded(int sno) const override;
    void Download(int sno, std::function<void(float)> progress,
                  std::function<void(const Top::StageDownloadEnd&)> done) override;

private:
    static engine::Routine Fetch(int sno, std::function<void(float)> progress,
                                 std::function<void(const Top::StageDownloadEnd&)> done);

    engine::Ref<engine::Component> host_;
};

} // namespace Tarvo::LobbyScene
