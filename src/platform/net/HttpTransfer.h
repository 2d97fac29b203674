#pragma once
// Shared state of one request between its handle (game side) and the client's worker. Internal to platform.

#include "platform/net/HttpRequest.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::detail {

enum class HttpKind { Get, PostForm, PostMultipart, PostRaw, Download };

struct HttpResult {
    std::string error;
    std::string text;
    long code = 0;
    bool transportError = false;
    bool httpError = false;
    bool timedOut = false;
    bool cancelled = false;
};

struct HttpTransfer {
    // Fixed at submission.
    HttpKind kind = HttpKind::Get;
    std::string url;
    std::string body;        // raw and form bodies
    std::string contentType; // raw bodies
    HttpFields fields;       // multipart
    std::string path;        // downloads
    HttpOptions options;

    std::atomic<bool> done{false};
    std::atomic<bool> cancelRequested{false};
    std::atomic<float> progress{0.f};
    HttpResult result; // written once, before done turns true

    std::function<void()> wake; // tells the worker to look again; empty once the client is gone

    // Stores the outcome unless the request already ended (a cancel wins over a late completion).
    bool Complete(HttpResult r);
    void RequestCancel();
    bool WaitDone(std::chrono::milliseconds timeout);

    std::mutex mutex;
    std::condition_variable cv;
};

// Whether two addresses share scheme, host and port: a request's own headers go only there.
bool SameOrigin(std::string_view a, std::string_view b);
// Why a redirect from one address to another is not followed ("" when it is): only http and https,
// and never from https down to http.
std::string RedirectRefusal(std::string_view from, std::string_view to);

} // namespace platform::detail
