#include "tools/screen/ScreenAssetSetter.h"

#include <chrono>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "tools/base/ToolPaths.h"
#include "tools/screen/IniFileHelper.h"

namespace Tarvo::Tool {

namespace fs = std::filesystem;

namespace {

std::string Missing(const std::string& path) { return path + " 파일이 존재하지 않습니다."; }

std::string Quoted(const std::string& column) {
    if (column.find_first_of(",\"") == std::string::npos) return column;
    std::string out = "\"";
    for (char c : column) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

int Columns(const ScreenAssetSetter::Row& row) { return row.col ? static_cast<int>(row.col->size()) : 0; }

} // namespace

fs::path ScreenAssetSetter::SourceRoot() const {
    const std::string root = shareRoot.empty() ? engine::Settings::Get(kShareRootSetting, "") : shareRoot;
    return fs::path(root) / SourceFolder();
}

fs::path ScreenAssetSetter::DestRoot() const {
    std::string root = projectPath.empty() ? engine::Settings::Get(kProjectSetting, "") : projectPath;
    if (root.empty()) root = ".";
    return fs::path(root) / DestFolder();
}

bool ScreenAssetSetter::FileRead() {
    if (!StepOneFileRead(listCommImg, sCommImgFile, "common")) return false;
    if (!StepOneFileRead(listLangImg, sLangImgFile, "img")) return false;
    return StepOneFileRead(listLangUi, sLangUiFile, "ui");
}

void ScreenAssetSetter::ClearFile() {
    listCommImg.clear();
    listLangImg.clear();
    listLangUi.clear();
}

void ScreenAssetSetter::CreateDir(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) fs::create_directories(path, ec);
    if (ec) engine::Log::Error("cannot make folder " + path + ": " + ec.message());
}

bool ScreenAssetSetter::CompareFile(const std::string& section, const std::string& key, const std::string& timeText,
                                    const std::string& profilePath) {
    const std::string record = IniFileHelper::ReadValue(section, key, profilePath, "");
    return SplitRecord(record).front() == timeText;
}

std::string ScreenAssetSetter::TimeText(fs::file_time_type time) {
    const auto sys = std::chrono::file_clock::to_sys(time);
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
    std::tm local{};
    localtime_r(&t, &local);
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

std::string ScreenAssetSetter::Record(const std::string& timeText, const Row& row) {
    std::string record = timeText + ",";
    for (int i = 0; i < Columns(row); ++i) record += Quoted(row[i]) + ",";
    return record;
}

std::vector<std::string> ScreenAssetSetter::SplitRecord(const std::string& record) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (quoted) {
            if (c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
                parts.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                parts.back() += c;
            }
        } else if (c == '"' && parts.back().empty()) {
            quoted = true;
        } else if (c == ',') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

bool ScreenAssetSetter::StepOneFileRead(std::vector<Row>& list, const std::string& listFileName,
                                        const std::string& section) {
    const fs::path source = SourceRoot();
    const fs::path dest = DestRoot();
    const fs::path listPath = source / listFileName;
    std::error_code ec;
    if (!FoldersValid() || !SafeName(listFileName) || !fs::is_regular_file(listPath, ec)) {
        engine::Log::Error(Missing(listPath.string()));
        return false;
    }
    const std::string profile = (dest / listFileName).string();
    const auto text = ReadWholeFile(listPath);
    if (!text) {
        engine::Log::Error(Missing(listPath.string()));
        return false;
    }
    list.clear();
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    for (const std::string& line : lines) {
        Row row;
        int c = 0;
        for (std::size_t start = 0;; ++c) {
            const std::size_t tab = line.find('\t', start);
            row.SetItem(c, line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        list.push_back(row);
        const std::string folder = row[0], name = row[1];
        const std::string key = folder + "-" + name;
        const std::string relative = (folder.empty() ? "" : folder + "/") + name + ".png";
        const auto picture = ConfinedPath(source, relative);
        const auto target = ConfinedPath(dest, relative);
        if (!picture || !target) {
            engine::Log::Error("picture path not allowed: " + relative + " in " + listPath.string());
            return false;
        }
        if (!fs::is_regular_file(*picture, ec)) {
            engine::Log::Error(Missing(picture->string()));
            return false;
        }
        const std::string timeText = TimeText(fs::last_write_time(*picture, ec));
        std::string record = Record(timeText, row);
        if (CompareFile(section, key, timeText, profile)) continue;

        CreateDir(target->parent_path().string());
        fs::copy_file(*picture, *target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            engine::Log::Error("cannot copy " + picture->string() + " to " + target->string() + ": " + ec.message());

        // The profile's columns 4 and 5 outlive a new copy of the picture.
        const auto parts = SplitRecord(IniFileHelper::ReadValue(section, key, profile, ""));
        if (parts.size() >= 7) {
            if (Columns(row) <= 6) row.SetItem(6, row[6]);
            if (parts[5] != row[4] || parts[6] != row[5]) {
                row.SetItem(4, parts[5]);
                row.SetItem(5, parts[6]);
                list.back() = row;
                record = Record(timeText, row);
            }
        }
        if (!IniFileHelper::WriteValue(section, key, record, profile))
            engine::Log::Error("cannot write the profile " + profile + " key " + key);
    }
    return true;
}

} // namespace Tarvo::Tool
