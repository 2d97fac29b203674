#include "title_lobby/loading/StageBundleSeam.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/util/UtilPrefs.h"

namespace Tarvo::LoadScene::StageLoad {

namespace {

StageBundleSeam::Lookup& Slot() {
    static StageBundleSeam::Lookup lookup;
    return lookup;
}

} // namespace

void StageBundleSeam::Set(Lookup lookup) { Slot() = std::move(lookup); }

std::optional<int> StageBundleSeam::DownloadedVersion(int sno) {
    if (const Lookup& lookup = Slot()) return lookup(sno);
    return StoredVersion(sno);
}

std::optional<int> StageBundleSeam::StoredVersion(int sno) {
    const auto text = Lib::UtilPrefs::GetString(downloadCheckString);
    if (!text || text->empty()) return std::nullopt;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto found = doc.find(std::to_string(sno));
    if (found == doc.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int>();
}

} // namespace Tarvo::LoadScene::StageLoad
