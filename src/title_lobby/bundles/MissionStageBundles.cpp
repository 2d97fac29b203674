#include "title_lobby/bundles/MissionStageBundles.h"

#include <optional>
#include <string>
#include <utility>

#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/StageListData.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "platform/net/HttpClient.h"
#include "title_lobby/bundles/BundleFile.h"
#include "title_lobby/bundles/StageBundleStore.h"

namespace Tarvo::LobbyScene {

using Lib::GlobalData;
using Top::StageDownloadEnd;

namespace {

const Lib::AssetBundleInfo* BundleOf(int sno) {
    const GlobalData* g = GlobalData::Instance();
    if (!g) return nullptr;
    const auto it = g->stageInfo.find(sno);
    if (it == g->stageInfo.end() || !it->second.bundle) return nullptr;
    return &*it->second.bundle;
}

} // namespace

bool MissionStageBundles::IsDownloaded(int sno) const {
    const auto held = StageBundleStore::downloaded.find(sno);
    if (held == StageBundleStore::downloaded.end()) return false;
    // An older version than the stage info names is downloaded again, as the lobby's icon does.
    if (const Lib::AssetBundleInfo* info = BundleOf(sno); info && held->second < info->ver) return false;
    return BundleFile::Exists(StageBundleStore::StageFile(sno, held->second));
}

void MissionStageBundles::Download(int sno, std::function<void(float)> progress,
                                   std::function<void(const StageDownloadEnd&)> done) {
    engine::Component* host = host_.get();
    if (!host) {
        engine::Log::Warning(Lib::TextFormat::Format("stage {0} download: nothing to run it on", sno));
        if (done) done(StageDownloadEnd{false, false, "the download has no host"});
        return;
    }
    host->StartCoroutine(Fetch(sno, std::move(progress), std::move(done)));
}

engine::Routine MissionStageBundles::Fetch(int sno, std::function<void(float)> progress,
                                           std::function<void(const StageDownloadEnd&)> done) {
    const auto finish = [&done](StageDownloadEnd end) {
        if (done) done(end);
    };
    const Lib::AssetBundleInfo* found = BundleOf(sno);
    if (!found || found->url.empty()) {
        engine::Log::Warning(Lib::TextFormat::Format("stage {0} has no bundle to download", sno));
        finish({false, false, "no bundle address"});
        co_return;
    }
    const Lib::AssetBundleInfo info = *found; // the stage list may be replaced while the bytes come
    (void)BundleFile::MakeFolder(StageBundleStore::StageFolder(sno));
    std::string reason;
    for (int attempt = 0; attempt < GlobalData::networkRetry; ++attempt) {
        auto req = platform::HttpClient::Shared().Get(info.url);
        while (!req->isDone()) {
            if (progress) progress(req->downloadProgress());
            co_await engine::NextFrame{};
        }
        if (progress) progress(1);
        if (!req->error().empty()) {
            reason = req->error();
            engine::Log::Info(Lib::TextFormat::Format("stage {0} download failed: {1}", sno, reason));
            continue;
        }
        // A bundle that does not load is never kept: the stage would fail at its start.
        auto test = engine::AssetBundle::LoadFromBytes(req->text(), info.url, info.crc);
        if (!test.bundle) {
            engine::Log::Warning("stage bundle CRC error. " + test.error);
            finish({false, false, "stage bundle CRC error."});
            co_return;
        }
        test.bundle->Unload();
        const BundleFile::WriteResult written = BundleFile::Write(StageBundleStore::StageFile(sno, info.ver),
                                                                  req->text());
        if (!written.ok()) {
            finish({false, written.outcome == BundleFile::Outcome::DiskFull, written.error});
            co_return;
        }
        // Written whole: now the lobby and the loading scene may take it, and an older version goes.
        const auto older = StageBundleStore::downloaded.find(sno);
        const std::optional<int> was = older != StageBundleStore::downloaded.end() ? std::optional<int>(older->second)
                                                                                   : std::nullopt;
        (void)StageBundleStore::RecordDownload(sno, info.ver);
        if (was && *was != info.ver) (void)BundleFile::Remove(StageBundleStore::StageFile(sno, *was));
        finish({true, false, ""});
        co_return;
    }
    finish({false, false, reason});
}

} // namespace Tarvo::LobbyScene
