#pragma once
// A loopback game web server for tests: handlers per endpoint path, replies in the game's form (the JSON
// text, "@KQ@", the lowercase MD5 of the JSON text) and faults on demand. Binds 127.0.0.1 on a port the
// system picks, serves each connection on its own thread, and stops in its destructor: every wait in it
// (a delay fault included) ends when the server stops.

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct WebRequest {
    std::string method;
    std::string path;                                         // without the query
    std::string query;                                        // after '?', as sent
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    std::string body;
    // Decoded fields in the order they arrived: urlencoded or multipart bodies, else the query.
    std::vector<std::pair<std::string, std::string>> fields;

    [[nodiscard]] std::optional<std::string> Field(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> Header(const std::string& lowerName) const;
    [[nodiscard]] std::vector<std::string> FieldNames() const;
};

enum class WebFault {
    None,
    Delay,          // wait `delay` before answering (past the client's time-out)
    Http500,        // status 500
    BadDigest,      // a game reply whose digest does not match its JSON
    TruncatedBody,  // announce the whole length, send half, close
    DropConnection, // read the request, close without a byte of reply
    Silent,         // read the request, send nothing for `delay`, then close
    Drip,           // the handler's reply, its body one byte per `delay`
    Endless,        // a chunked body that never ends (until the client goes, the server stops or 1 GiB)
};

struct WebReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers; // besides the content type and length
    // Send the body in this many pieces with a pause between, so a client sees progress.
    int pieces = 1;
    std::chrono::milliseconds pause{0};
};

class GameWebServer {
public:
    using Handler = std::function<WebReply(const WebRequest&)>;
    using JsonHandler = std::function<nlohmann::ordered_json(const WebRequest&)>;

    GameWebServer();
    ~GameWebServer();
    GameWebServer(const GameWebServer&) = delete;
    GameWebServer& operator=(const GameWebServer&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] std::string Url(const std::string& path) const; // path with its leading '/'

    // A path without a handler answers 404.
    void Handle(const std::string& path, Handler handler);
    // Answers the JSON in the game's reply form.
    void HandleJson(const std::string& path, JsonHandler handler);
    // The game's reply form of a JSON text.
    [[nodiscard]] static std::string GameReply(const std::string& jsonText);
    // A redirect (301, 302, 303, 307 or 308) to the address.
    [[nodiscard]] static WebReply Redirect(int status, const std::string& location);

    // The fault applies to the next `times` requests of the path ("" = every path; -1 = until cleared).
    void SetFault(const std::string& path, WebFault fault, int times = -1,
                  std::chrono::milliseconds delay = std::chrono::milliseconds(2000));
    void ClearFaults();

    [[nodiscard]] std::vector<WebRequest> Requests() const;
    [[nodiscard]] std::vector<WebRequest> RequestsTo(const std::string& path) const;
    // Waits (bounded) until at least `count` requests have arrived.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct FaultRule {
        WebFault fault = WebFault::None;
        int times = -1;
        std::chrono::milliseconds delay{0};
    };

    class Http; // the cpp-httplib server, its connections and its listener thread

    FaultRule TakeFault(const std::string& path);
    bool SleepUnlessStopped(std::chrono::milliseconds d);

    int port_ = 0;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, FaultRule> faults_;
    std::vector<WebRequest> requests_;
    std::unique_ptr<Http> http_; // last: it stops first, while everything it uses still lives
};

} // namespace testsupport
