#include "title_lobby/bundles/StageBundleStore.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::LobbyScene {

using Lib::GlobalData;
using Lib::UtilPrefs;

void StageBundleStore::SetDownloadList() {
    downloaded.clear();
    const auto text = UtilPrefs::GetString(downloadCheckString);
    if (!text) return;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warning(std::string("download list ") + downloadCheckString + " is not readable: " + *text);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // Keys are stage numbers written as text; anything else is skipped.
        std::size_t used = 0;
        int sNo = 0;
        try {
            sNo = std::stoi(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != key.size() || !value.is_number_integer()) {
            engine::Log::Warning(std::string("download list entry skipped: ") + key);
            continue;
        }
        downloaded[sNo] = value.get<int>();
    }
}

std::string StageBundleStore::DownloadListJson() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [sNo, version] : downloaded) doc[std::to_string(sNo)] = version;
    return doc.dump();
}

bool StageBundleStore::RecordDownload(int sNo, int version) {
    downloaded[sNo] = version;
    UtilPrefs::SetString(downloadCheckString, DownloadListJson());
    if (!platform::Preferences::Current().Save()) {
        engine::Log::Warning(std::string("download list not saved: ") + downloadCheckString);
        return false;
    }
    return true;
}

std::string StageBundleStore::PackFolder() {
    std::string pack;
    if (GlobalData* g = GlobalData::Instance()) pack = g->usr.uExt.sPack.value_or("");
    std::transform(pack.begin(), pack.end(), pack.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return pack;
}

std::string StageBundleStore::StageFolder(int sNo) {
    return engine::Application::PersistentDataPath() + "/Games/" + PackFolder() + "/stage/" + std::to_string(sNo) + "/";
}

std::string StageBundleStore::StageFile(int sNo, int version) {
    return StageFolder(sNo) + std::to_string(version) + "_stage" + std::to_string(sNo);
}

std::optional<std::string> StageBundleStore::HeldFile(int sNo) {
    const auto it = downloaded.find(sNo);
    if (it == downloaded.end() || it->second < 0) return std::nullopt;
    return StageFile(sNo, it->second);
}

} // namespace Tarvo::LobbyScene
