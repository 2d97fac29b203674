#include "app/WebServerRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <pthread.h>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

namespace Tarvo::App {
namespace {

webserver::ServiceOptions Service(const std::string& dataDir, const std::string& database) {
    webserver::ServiceOptions o;
    o.dataDir = dataDir;
    o.databasePath = database;
    // The error collector the first reply names: the one the install's settings name.
    o.errUrl = engine::Settings::Get("error_url", "127.0.0.1");
    o.errPort = static_cast<int>(engine::Settings::GetInt("error_port", 41234));
    return o;
}

} // namespace

std::int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string OutsideWebServer(const std::string& option) {
    if (!option.empty()) return option;
    return engine::Settings::Get("web_server", "");
}

engine::Result<std::unique_ptr<webserver::WebServer>> StartRunWebServer(const std::string& home) {
    namespace fs = std::filesystem;
    webserver::WebServerOptions o;
    o.service = Service(engine::Settings::DataDir(), (fs::path(home) / "web_server.db").string());
    // A server is a machine of its own: it checks request codes by the wall clock, as the run's game
    // makes them (the game's own clock is virtual).
    o.service.codeClock = WallSeconds;
    o.caFile = (fs::path(home) / "web_server_ca.pem").string();
    // Kept between runs: making a key and signing a certificate at every start is the first spin's wait.
    o.identityFile = (fs::path(home) / "web_server_key.pem").string();
    auto server = webserver::WebServer::Start(o);
    if (!server) return engine::Error{server.error()};
    engine::Settings::Set("url_base", (*server)->BaseUrl());
    engine::Settings::Set("http_ca_file", o.caFile);
    engine::Log::Info("game web server on " + (*server)->BaseUrl());
    return server;
}

int ServeWebServer(const ServeOptions& options) {
    // The signals wait for this thread alone: blocked before the server's threads start, so they
    // inherit the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    webserver::WebServerOptions o;
    o.service = Service(options.dataDir, options.database);
    o.service.serverId = options.serverId;
    o.port = options.port;
    o.caFile = options.caFile.empty() ? options.database + ".ca.pem" : options.caFile;
    // Beside the records, so the games keep trusting the same certificate from one start to the next.
    o.identityFile = options.database + ".key.pem";
    auto server = webserver::WebServer::Start(o);
    if (!server) {
        std::fprintf(stderr, "tarvo web-server: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("game web server on %s\ncertificate in %s\n", (*server)->BaseUrl().c_str(), o.caFile.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    (*server)->Stop();
    std::printf("game web server stopped\n");
    return 0;
}

} // namespace Tarvo::App
