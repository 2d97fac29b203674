#pragma once
// The game web server in the executable: in the run's own process by default, or on its own
// (`tarvo web-server`) so that several game processes share one.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "web_server/WebServer.h"

namespace Tarvo::App {

// The outside server a run uses instead of its own: option --web-server, else setting "web_server";
// "" when the run starts its own.
[[nodiscard]] std::string OutsideWebServer(const std::string& option);

// Starts the run's own server on a port the system picks, its records in <home>/web_server.db and its
// certificate in <home>/web_server_ca.pem, and points the game at it (settings "url_base" and
// "http_ca_file"). The server lives as long as the handle.
[[nodiscard]] engine::Result<std::unique_ptr<webserver::WebServer>> StartRunWebServer(const std::string& home);

// The unix seconds of the wall clock, whatever the game's clock reads.
[[nodiscard]] std::int64_t WallSeconds();

struct ServeOptions {
    int port = 0;
    std::string database;
    std::string caFile; // "" = "<database>.ca.pem"
    std::string dataDir;
    std::string serverId = "a";
};
// `tarvo web-server`: serves until SIGINT or SIGTERM; the process's exit code.
int ServeWebServer(const ServeOptions& options);

} // namespace Tarvo::App
