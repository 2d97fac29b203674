#pragma once
// Where the loading scene learns which version of a stage's bundle the device holds: the download list
// lives with the lobby's stage icons, which fill this call as they come up. Until something fills it, the
// list is read straight from its preference ("DownloadStage": stage number as text to version).

#include <functional>
#include <optional>

namespace Tarvo::LoadScene::StageLoad {

class StageBundleSeam {
public:
    using Lookup = std::function<std::optional<int>(int sno)>;
    // The version held for the stage; none when the device has no file of it.
    [[nodiscard]] static std::optional<int> DownloadedVersion(int sno);
    static void Set(Lookup lookup);
    static void Clear() { Set(nullptr); }
    // The stored list alone, as the preference holds it.
    [[nodiscard]] static std::optional<int> StoredVersion(int sno);

    static constexpr const char* downloadCheckString = "DownloadStage";
};

} // namespace Tarvo::LoadScene::StageLoad
