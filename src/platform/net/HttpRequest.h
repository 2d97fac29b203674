#pragma once
// One HTTP request in flight. The client's worker thread runs the transfer; game code polls the request
// each frame, or a routine waits for it with `auto done = co_await req;`. Everything but isDone and
// downloadProgress reads as empty until the request is done, and never changes afterwards.
// Dropping the last handle cancels a transfer that is still running.

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
struct HttpTransfer;
}

// Form fields in the order they go on the wire.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

// Every request also ends when it runs slower than "http_low_speed_bytes" a second (default 100) for
// "http_low_speed_seconds" (default 30), and when its body passes "http_max_reply_bytes" (default
// 32 MiB) in memory or "http_max_download_bytes" (default 1 GiB) into a file.
struct HttpOptions {
    int timeoutMs = 0;        // the whole request, redirects included; 0 = setting "http_timeout_ms" (default 300000)
    int connectTimeoutMs = 0; // 0 = setting "http_connect_timeout_ms" (default 10000)
    // Sent to the request's own origin only: a redirect to another scheme, host or port drops them.
    std::vector<std::pair<std::string, std::string>> headers;
};

class HttpRequest {
public:
    explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    [[nodiscard]] bool isDone() const;
    // "" on success. A transport failure gives the client's text (refused, time-out, dropped, TLS,
    // cancelled); a reply with status 400 or above gives its status line ("HTTP/1.1 500 Internal Server Error").
    [[nodiscard]] const std::string& error() const;
    [[nodiscard]] bool isTransportError() const; // no usable reply at all
    [[nodiscard]] bool isHttpError() const;      // a reply whose status is 400 or above
    [[nodiscard]] bool timedOut() const;
    [[nodiscard]] bool isCancelled() const;
    [[nodiscard]] long responseCode() const;       // 0 without a reply
    [[nodiscard]] const std::string& text() const; // the body's bytes; empty for a download to a file
    [[nodiscard]] float downloadProgress() const;  // 0..1 while it runs (0 when the size is unknown), 1 when done
    [[nodiscard]] const std::string& url() const;

    // Ends the request at once with the error "cancelled"; no-op once done.
    void Cancel();
    // Blocks until done or the time passes; for worker threads and tests, never the frame loop.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    std::shared_ptr<detail::HttpTransfer> t_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// Waits in a routine, checked once a frame, until the request is done; yields the request. Keeps the
// request alive while it waits. A null request goes on at once.
class HttpAwaiter {
public:
    explicit HttpAwaiter(HttpRequestPtr request);
    [[nodiscard]] bool await_ready() const;
    void await_suspend(std::coroutine_handle<>) const;
    HttpRequestPtr await_resume() { return std::move(request_); }

private:
    HttpRequestPtr request_;
    std::function<bool()> done_;
};

// `co_await request` in a routine (found through the request pointer's type).
[[nodiscard]] inline HttpAwaiter operator co_await(HttpRequestPtr request) { return HttpAwaiter(std::move(request)); }

} // namespace platform
