#include "support/LocalGameWebServer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "engine/base/Settings.h"

namespace testsupport {
namespace {

constexpr const char* kPages[] = {"first", "usr",         "usrAll",  "usrStage",  "stage",  "noti",
                                  "jp",    "jpcoin",      "push",    "socialin",  "social", "socialout",
                                  "gift",  "giftReceive", "fbLogin", "missionDow"};

std::filesystem::path FreshFolder() {
    static std::atomic<int> next{0};
    auto path = std::filesystem::temp_directory_path() /
                ("tarvo-localweb-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

} // namespace

LocalGameWebServer::LocalGameWebServer(std::string packageCode, std::string dataDir, bool wallClockCodes)
    : folder_(FreshFolder()), pack_(std::move(packageCode)) {
    webserver::ServiceOptions o;
    if (wallClockCodes)
        o.codeClock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    o.dataDir = dataDir.empty() ? engine::Settings::DataDir() : std::move(dataDir);
    o.databasePath = (folder_ / "records.db").string();
    auto opened = webserver::GameService::Open(o);
    if (!opened) throw std::runtime_error(opened.error());
    service_ = std::move(*opened);
    service_->SetPublicBase(loopback_.BaseUrl());

    auto* service = service_.get();
    const GameWebServer::Handler answer = [service](const WebRequest& req) {
        webserver::WebCall call{req.method, req.path, req.fields};
        const webserver::WebAnswer a = service->Answer(call);
        WebReply reply;
        reply.status = a.status;
        reply.body = a.body;
        reply.contentType = a.contentType;
        return reply;
    };
    for (const char* page : kPages) loopback_.Handle("/" + pack_ + "/release/" + page + ".php", answer);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(o.dataDir) / "bundles", ec))
        loopback_.Handle("/bundles/" + entry.path().filename().string(), answer);
}

LocalGameWebServer::~LocalGameWebServer() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string LocalGameWebServer::PageUrl(const std::string& page) const {
    return BaseUrl() + pack_ + "/release/" + page;
}

} // namespace testsupport
