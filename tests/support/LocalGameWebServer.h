#pragma once
// The local game web server's endpoints behind the loopback test server: client tests meet the real
// endpoints (first.php, the uploads, stage.php, ... and the bundles) with the loopback server's faults on
// top (delay, 500, bad digest, truncated, dropped, silent, drip, endless; GameWebServer::SetFault).
// Plain HTTP on 127.0.0.1, its records in a database of its own that goes with it; the HTTPS listener
// of the real server has its own tests.

#include <filesystem>
#include <memory>
#include <string>

#include "support/GameWebServer.h"
#include "web_server/GameService.h"

namespace testsupport {

class LocalGameWebServer {
public:
    // Serves the endpoints under "/<packageCode>/release/" and the data folder's bundles under
    // "/bundles/" (data folder: the shipped one unless named).
    // `wallClockCodes`: request codes are checked by the wall clock, as a session with a wall code clock
    // makes them; else by the engine's clock.
    explicit LocalGameWebServer(std::string packageCode = "tarvo", std::string dataDir = "",
                                bool wallClockCodes = false);
    ~LocalGameWebServer();
    LocalGameWebServer(const LocalGameWebServer&) = delete;
    LocalGameWebServer& operator=(const LocalGameWebServer&) = delete;

    // "http://127.0.0.1:<port>/": the game's base address of this server.
    [[nodiscard]] std::string BaseUrl() const { return loopback_.BaseUrl(); }
    // The address of an endpoint page ("first.php").
    [[nodiscard]] std::string PageUrl(const std::string& page) const;
    // Faults and the requests seen.
    [[nodiscard]] GameWebServer& Loopback() { return loopback_; }
    // The endpoints' own state: records, notices, rooms.
    [[nodiscard]] webserver::GameService& Service() { return *service_; }

private:
    std::filesystem::path folder_;
    std::string pack_;
    std::unique_ptr<webserver::GameService> service_;
    GameWebServer loopback_; // last: it stops first, while the service still lives
};

} // namespace testsupport
