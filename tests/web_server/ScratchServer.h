#pragma once
// A game web server of the shipped game data whose records and certificate live in a scratch folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Settings.h"
#include "web_server/WebServer.h"

namespace webserver::test {

// The options of such a server: its database and the certificate a client trusts, by file name.
inline WebServerOptions ScratchOptions(const std::filesystem::path& dir, const std::string& database = "records.db",
                                       const std::string& caFile = "ca.pem") {
    WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = (dir / database).string();
    o.caFile = (dir / caFile).string();
    return o;
}

// Starts the server and makes the game's client trust its certificate; a failed start fails the test.
inline void StartTrusted(const WebServerOptions& o, std::unique_ptr<WebServer>& server) {
    auto started = WebServer::Start(o);
    ASSERT_TRUE(started) << started.error();
    server = std::move(*started);
    engine::Settings::Set("http_ca_file", o.caFile);
}

} // namespace webserver::test
