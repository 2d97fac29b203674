#pragma once
// Where the downloaded stage bundles live and which version of each the device holds. The download list
// is one map for the whole run, shared by the lobby's icons and the mission popups, and stored whole in
// the preference "DownloadStage" ({"200":7,"1100":3}) after every download. An entry n -> v means the
// file of stage n, version v, was written completely.
//
//   stage folder: <persistent>/Games/<package code, lower case>/stage/<n>/
//   stage file:   <persistent>/Games/<package code, lower case>/stage/<n>/<v>_stage<n>

#include <map>
#include <optional>
#include <string>

namespace Tarvo::LobbyScene {

class StageBundleStore {
public:
    static constexpr const char* downloadCheckString = "DownloadStage";

    // Stage number -> bundle version held on the device.
    static inline std::map<int, int> downloaded;

    // Reads the list from its preference; a missing or unreadable one gives an empty list (an unreadable
    // one is logged).
    static void SetDownloadList();
    // Records a completed download and writes the whole list back. False when the preferences could
    // not take it (logged).
    static bool RecordDownload(int sNo, int version);
    [[nodiscard]] static std::string DownloadListJson();

    // The package code as the folder names use it.
    [[nodiscard]] static std::string PackFolder();
    [[nodiscard]] static std::string StageFolder(int sNo);
    [[nodiscard]] static std::string StageFile(int sNo, int version);
    // The file of the version the list holds for the stage; none when the list has no such stage.
    [[nodiscard]] static std::optional<std::string> HeldFile(int sNo);
};

} // namespace Tarvo::LobbyScene
