#pragma once
// The game's HTTP client on libcurl. Requests run on one worker thread (curl multi), several at once, and
// complete into HttpRequest objects that the game polls. TLS peers are always verified; the setting
// "http_ca_file" names an extra CA bundle. Only http and https URLs are followed, redirects included (at
// most 10, never from https to http).
// The client, or Shutdown, cancels whatever still runs and never waits on the network.

#include "platform/net/HttpRequest.h"

#include <memory>
#include <string>
#include <thread>

namespace platform {

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The game's client, started on first use and stopped at exit.
    static HttpClient& Shared();

    [[nodiscard]] HttpRequestPtr Get(std::string url, HttpOptions options = {});
    // application/x-www-form-urlencoded, UTF-8, fields in the given order.
    [[nodiscard]] HttpRequestPtr PostForm(std::string url, HttpFields fields, HttpOptions options = {});
    // multipart/form-data, one text section per field, in order.
    [[nodiscard]] HttpRequestPtr PostMultipart(std::string url, HttpFields fields, HttpOptions options = {});
    // The bytes as they are, with this content type and their length.
    [[nodiscard]] HttpRequestPtr PostRaw(std::string url, std::string body, std::string contentType,
                                         HttpOptions options = {});
    // GET into a file: written to a temporary beside it and renamed only when complete with a 2xx status,
    // so a failed download leaves no half file and keeps any older file of that name.
    [[nodiscard]] HttpRequestPtr Download(std::string url, std::string path, HttpOptions options = {});

    // Cancels everything and stops the worker; later requests complete at once with an error.
    void Shutdown();
    [[nodiscard]] size_t InFlight() const;

    struct Core;

private:
    HttpRequestPtr Submit(std::shared_ptr<detail::HttpTransfer> t);

    std::shared_ptr<Core> core_;
    std::thread worker_;
};

} // namespace platform
