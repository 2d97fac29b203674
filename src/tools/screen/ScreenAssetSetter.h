#pragma once
// What the four screen asset setters share: each reads three picture lists from the network share
// (one row per line, columns split at tabs: column 0 the picture's folder, column 1 its name without
// ".png"), copies every listed picture whose last-write time changed since its last copy into the
// project, and records the copy in a profile file beside the pictures (sections "common", "img", "ui";
// key "<folder>-<name>"; value the time text and every column, each followed by a comma). A column that
// holds a comma or a quote is written in quotes, so it stays one column when the record is read back.
// A list row whose folder or name would lead out of the roots is refused like a missing picture.

#include <filesystem>
#include <string>
#include <vector>

#include "core/containers/StringArray2D.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class RectTransform;
}

namespace Tarvo::Tool {

class ScreenAssetSetter : public engine::Component {
public:
    // The settings of the share root and of the project folder the destinations are under.
    static constexpr const char* kShareRootSetting = "screen_share_root";
    static constexpr const char* kProjectSetting = "screen_project_dir";

    using Row = Lib::StringArray2D;

    // --- Scene values ---
    int langSel = 0;
    bool bStepOne = false;
    std::string sCommImgFile, sLangImgFile, sLangUiFile; // list file names, empty at first
    std::string shareRoot;                               // empty: the setting
    std::string projectPath;                             // empty: the setting, else the working folder
    engine::Ref<engine::RectTransform> canvasRect;

    std::vector<Row> listCommImg, listLangImg, listLangUi;

    virtual void Init() {}
    // The three lists in turn; stops at the first that fails.
    bool FileRead();
    void ClearFile();
    bool StepOneFileRead(std::vector<Row>& list, const std::string& listFileName, const std::string& section);
    // Whether the key's record starts with this time text.
    bool CompareFile(const std::string& section, const std::string& key, const std::string& timeText,
                     const std::string& profilePath);
    void CreateDir(const std::string& path);

    // The roots of this setter, with a trailing separator.
    [[nodiscard]] std::filesystem::path SourceRoot() const;
    [[nodiscard]] std::filesystem::path DestRoot() const;

    // A file's last-write time as the record's time text ("M/d/yyyy h:mm:ss AM", local time).
    [[nodiscard]] static std::string TimeText(std::filesystem::file_time_type time);
    // The record of a row: the time text, a comma, then every column followed by a comma.
    [[nodiscard]] static std::string Record(const std::string& timeText, const Row& row);
    // A record split at the commas outside quotes; the final comma gives an empty last part.
    [[nodiscard]] static std::vector<std::string> SplitRecord(const std::string& record);

protected:
    // Below the share root and the project folder: "그래픽/build/stage/100/", "Assets/Game/100/", ...
    [[nodiscard]] virtual std::string SourceFolder() const = 0;
    [[nodiscard]] virtual std::string DestFolder() const = 0;
    // Whether the folders are usable (a stage number that is one plain name).
    [[nodiscard]] virtual bool FoldersValid() const { return true; }
};

} // namespace Tarvo::Tool
