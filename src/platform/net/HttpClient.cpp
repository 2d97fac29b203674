#include "platform/net/HttpClient.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Url.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>

namespace platform {

using detail::HttpKind;
using detail::HttpResult;
using detail::HttpTransfer;

namespace {

std::atomic<unsigned> gTempCounter{0};

// Only reached once the client or the address check has the library.
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;
// Idle connections kept for the next requests: curl's default follows the requests running at the
// moment, so a lull would close connections a burst then opens again.
constexpr long kKeptConnections = 256;
constexpr long long kDefaultTimeoutMs = 300000;           // the whole request, redirects included
constexpr long long kDefaultMaxReplyBytes = 32ll << 20;   // a reply held in memory
constexpr long long kDefaultMaxDownloadBytes = 1ll << 30; // a download to a file
constexpr long long kDefaultLowSpeedBytes = 100;          // slower than this ...
constexpr long long kDefaultLowSpeedSeconds = 30;         // ... for this long ends the request

// What one running transfer needs on the worker side; freed on the worker only. A redirect starts a
// new one for the same request.
struct Active {
    std::shared_ptr<HttpTransfer> t;
    std::string url;               // this hop's address
    HttpKind kind = HttpKind::Get; // this hop's method: a redirect may turn a post into a get
    int redirects = 0;
    bool sendHeaders = true; // the request's own headers go only to its first address's origin
    Clock::time_point deadline;
    std::size_t limit = 0; // the most body bytes this request may take
    std::size_t taken = 0;
    bool tooLarge = false;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    FILE* file = nullptr;
    std::string tmpPath;
    int writeErrno = 0;
    std::string received;
    std::string statusLine;
    char errbuf[CURL_ERROR_SIZE] = {};

    Active() = default;
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;
    ~Active() {
        if (easy) Curl().easy_cleanup(easy);
        if (mime) Curl().mime_free(mime);
        if (headers) Curl().slist_free_all(headers);
        DropFile();
    }
    void DropFile() {
        if (!file) return;
        std::fclose(file);
        file = nullptr;
        std::remove(tmpPath.c_str());
    }
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const size_t len = size * count;
    if (a->t->cancelRequested.load()) return 0;
    if (len > a->limit - a->taken) {
        a->tooLarge = true;
        return 0;
    }
    a->taken += len;
    if (a->file) {
        if (std::fwrite(data, 1, len, a->file) != len) {
            a->writeErrno = errno ? errno : EIO;
            return 0;
        }
        return len;
    }
    a->received.append(data, len);
    return len;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const size_t len = size * count;
    std::string_view line(data, len);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        a->statusLine = std::string(line); // the last one wins: after redirects and 100 Continue
    }
    return len;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* a = static_cast<Active*>(user);
    if (a->t->cancelRequested.load()) return 1;
    if (dlTotal > 0) {
        const double p = static_cast<double>(dlNow) / static_cast<double>(dlTotal);
        a->t->progress.store(static_cast<float>(p < 1.0 ? p : 1.0));
    }
    return 0;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

HttpResult Failure(std::string text) {
    HttpResult r;
    r.error = std::move(text);
    r.transportError = true;
    return r;
}

HttpResult ShutDownResult() {
    HttpResult r = Failure("cancelled: the HTTP client shut down");
    r.cancelled = true;
    return r;
}

long long PositiveSetting(const char* key, long long fallback) {
    const long long v = engine::Settings::GetInt(key, fallback);
    return v > 0 ? v : fallback;
}

bool IsPost(HttpKind kind) {
    return kind == HttpKind::PostForm || kind == HttpKind::PostMultipart || kind == HttpKind::PostRaw;
}

// Sets up the easy handle; an error text when the request cannot even start.
std::string Prepare(Active& a) {
    HttpTransfer& t = *a.t;
    CURL* e = a.easy;
    Curl().easy_setopt(e, CURLOPT_URL, a.url.c_str());
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, hop by hop, so each can be checked (see FollowRedirect).
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Verification stays on whatever the settings say; a setting can only add trust.
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The key exchange offers the fast curves first (a system's settings may put P-384 first, whose
    // handshake costs several times as much); every curve stays on offer.
    Curl().easy_setopt(e, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384:P-521");
    if (auto ca = engine::Settings::Get("http_ca_file"); ca && !ca->empty())
        Curl().easy_setopt(e, CURLOPT_CAINFO, ca->c_str());
    Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, a.errbuf);
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, &a);
    Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    Curl().easy_setopt(e, CURLOPT_HEADERDATA, &a);
    Curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Curl().easy_setopt(e, CURLOPT_XFERINFODATA, &a);
    Curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    const long connectMs = t.options.connectTimeoutMs > 0
                               ? t.options.connectTimeoutMs
                               : static_cast<long>(engine::Settings::GetInt("http_connect_timeout_ms", 10000));
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(a.deadline - Clock::now()).count();
    Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp<long long>(left, 1, LONG_MAX)));
    // A server that accepts and then stays silent or drips ends the request long before the time-out.
    Curl().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT,
                       static_cast<long>(PositiveSetting("http_low_speed_bytes", kDefaultLowSpeedBytes)));
    Curl().easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                       static_cast<long>(PositiveSetting("http_low_speed_seconds", kDefaultLowSpeedSeconds)));
    // An announced length past the cap ends the request before the body; OnWrite counts the rest.
    Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(a.limit));
    const std::string agent = "Tarvo/" + engine::Application::Version();
    Curl().easy_setopt(e, CURLOPT_USERAGENT, agent.c_str()); // curl copies option strings

    // No "Expect: 100-continue" round trip before a body.
    a.headers = Curl().slist_append(a.headers, "Expect:");
    for (const auto& [name, value] : t.options.headers) {
        if (HasLineBreak(name) || HasLineBreak(value) || name.empty() || name.find(':') != std::string::npos)
            return "bad request header \"" + name + "\"";
        if (a.sendHeaders) a.headers = Curl().slist_append(a.headers, (name + ": " + value).c_str());
    }

    switch (a.kind) {
    case HttpKind::Get: Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
    case HttpKind::PostRaw:
        if (HasLineBreak(t.contentType)) return "bad content type";
        a.headers = Curl().slist_append(a.headers, ("Content-Type: " + t.contentType).c_str());
        [[fallthrough]];
    case HttpKind::PostForm:
        Curl().easy_setopt(e, CURLOPT_POST, 1L);
        Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        Curl().easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
        break;
    case HttpKind::PostMultipart:
        a.mime = Curl().mime_init(e);
        for (const auto& [name, value] : t.fields) {
            curl_mimepart* part = Curl().mime_addpart(a.mime);
            Curl().mime_name(part, name.c_str());
            Curl().mime_data(part, value.data(), value.size());
        }
        Curl().easy_setopt(e, CURLOPT_MIMEPOST, a.mime);
        break;
    case HttpKind::Download: {
        Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
        a.tmpPath = t.path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++gTempCounter);
        a.file = std::fopen(a.tmpPath.c_str(), "wb");
        if (!a.file) return "cannot write " + a.tmpPath + ": " + std::strerror(errno);
        break;
    }
    }
    Curl().easy_setopt(e, CURLOPT_HTTPHEADER, a.headers);
    return {};
}

// Moves a finished download into place: flushed to disk first, so a crash never leaves a short file there.
std::string CommitFile(Active& a) {
    FILE* f = std::exchange(a.file, nullptr);
    bool ok = std::fflush(f) == 0;
    int err = ok ? 0 : errno;
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(a.tmpPath, a.t->path, ec);
        if (!ec) return {};
        std::remove(a.tmpPath.c_str());
        return "cannot move the download to " + a.t->path + ": " + ec.message();
    }
    std::remove(a.tmpPath.c_str());
    return "writing " + a.t->path + " failed: " + std::strerror(err);
}

HttpResult Finish(Active& a, CURLcode rc) {
    HttpResult r;
    Curl().easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &r.code);
    if (rc != CURLE_OK) {
        r.transportError = true;
        r.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        if (a.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            r.error = std::string(a.t->kind == HttpKind::Download ? "download" : "reply") + " larger than " +
                      std::to_string(a.limit) + " bytes (setting " +
                      (a.t->kind == HttpKind::Download ? "http_max_download_bytes" : "http_max_reply_bytes") + ")";
        } else if (a.writeErrno) {
            r.error = "writing " + a.t->path + " failed: " + std::strerror(a.writeErrno);
        } else {
            r.error = Curl().easy_strerror(rc);
            std::string detail = a.errbuf;
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
            if (!detail.empty()) r.error += ": " + detail;
        }
    } else if (r.code >= 400) {
        r.httpError = true;
        r.error = a.statusLine.empty() ? "HTTP " + std::to_string(r.code) : a.statusLine;
    }
    if (a.t->kind == HttpKind::Download) {
        if (r.error.empty()) {
            if (std::string failed = CommitFile(a); !failed.empty()) {
                r.transportError = true;
                r.error = std::move(failed);
            }
        } else {
            a.DropFile();
        }
    } else {
        r.text = std::move(a.received);
    }
    return r;
}

// Parts of an address, for comparing origins; false when it does not parse (the scheme may still be set).
bool Parts(std::string_view url, std::string& scheme, std::string& host, std::string& port) {
    if (!CurlLibrary::Get()) return false;
    CURLU* u = Curl().url();
    if (!u) return false;
    bool ok = Curl().url_set(u, CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &scheme}, {CURLUPART_HOST, &host}, {CURLUPART_PORT, &port}}) {
        char* text = nullptr;
        ok = ok && Curl().url_get(u, part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK;
        if (ok) *out = text;
        Curl().free(text);
    }
    Curl().url_cleanup(u);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ok;
}

} // namespace

namespace detail {

bool SameOrigin(std::string_view a, std::string_view b) {
    std::string sa, ha, pa, sb, hb, pb;
    return Parts(a, sa, ha, pa) && Parts(b, sb, hb, pb) && sa == sb && ha == hb && pa == pb;
}

std::string RedirectRefusal(std::string_view from, std::string_view to) {
    std::string sf, hf, pf, st, ht, pt;
    const bool parsed = Parts(to, st, ht, pt);
    if (!st.empty() && st != "http" && st != "https") return "redirect to " + st + " refused";
    if (!parsed) return "redirect to a bad address refused";
    if (!Parts(from, sf, hf, pf) || (sf == "https" && st == "http")) return "redirect from https to http refused";
    return {};
}

} // namespace detail

namespace {

// A finished hop that answered a redirect: the next hop of the same request, or its end with the
// reason it was not followed. Null when the hop was no redirect.
struct Hop {
    std::unique_ptr<Active> next;
    std::string refused;
};

Hop FollowRedirect(Active& a) {
    long code = 0;
    Curl().easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &code);
    char* location = nullptr;
    if ((code != 301 && code != 302 && code != 303 && code != 307 && code != 308) ||
        Curl().easy_getinfo(a.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return {};
    if (a.redirects >= kMaxRedirects) return {nullptr, "more than " + std::to_string(kMaxRedirects) + " redirects"};
    if (std::string bad = detail::RedirectRefusal(a.url, location); !bad.empty()) return {nullptr, bad};
    auto n = std::make_unique<Active>();
    n->t = a.t;
    n->url = location;
    // As browsers do: a post answered with 301, 302 or 303 asks for the new address with a plain get.
    n->kind = IsPost(a.kind) && (code == 301 || code == 302 || code == 303) ? HttpKind::Get : a.kind;
    n->redirects = a.redirects + 1;
    n->sendHeaders = a.sendHeaders && detail::SameOrigin(a.t->url, n->url);
    n->deadline = a.deadline;
    n->limit = a.limit;
    return {std::move(n), {}};
}

} // namespace

struct HttpClient::Core {
    CURLM* multi = nullptr;
    // The TLS sessions of every request, so a new connection to a server resumes its session rather
    // than doing the whole handshake again. Used on the worker alone: no lock.
    CURLSH* share = nullptr;
    std::string unavailable; // why no request can run: the library did not load
    std::mutex mutex;
    std::deque<std::shared_ptr<HttpTransfer>> pending;
    bool stopping = false;
    std::atomic<size_t> inFlight{0};

    Core() {
        if (!CurlLibrary::Get()) unavailable = "the HTTP client has no network library: " + CurlLibrary::LoadError();
        else if (!(multi = Curl().multi_init())) unavailable = "the HTTP client is out of resources";
        else Curl().multi_setopt(multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
        if (multi && (share = Curl().share_init()))
            Curl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~Core() {
        if (multi) Curl().multi_cleanup(multi);
        if (share) Curl().share_cleanup(share);
    }
    void Wake() {
        if (multi) Curl().multi_wakeup(multi);
    }
    void Run();
    // Prepares one hop and hands it to curl, or completes the request with why it cannot start.
    void Start(std::unique_ptr<Active> a, std::map<CURL*, std::unique_ptr<Active>>& active);
};

void HttpClient::Core::Start(std::unique_ptr<Active> a, std::map<CURL*, std::unique_ptr<Active>>& active) {
    a->easy = Curl().easy_init();
    if (!a->easy) {
        a->t->Complete(Failure("the HTTP client is out of resources"));
        return;
    }
    if (std::string failed = Prepare(*a); !failed.empty()) {
        a->t->Complete(Failure(failed));
        return;
    }
    if (share) Curl().easy_setopt(a->easy, CURLOPT_SHARE, share);
    Curl().multi_add_handle(multi, a->easy);
    CURL* key = a->easy;
    active.emplace(key, std::move(a));
}

void HttpClient::Core::Run() {
    std::map<CURL*, std::unique_ptr<Active>> active;
    for (;;) {
        std::deque<std::shared_ptr<HttpTransfer>> batch;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            batch.swap(pending);
            // Counted as they leave the queue: a request is in flight from its call until it is done.
            inFlight.store(active.size() + batch.size());
        }
        for (auto& t : batch) {
            if (t->done.load()) continue;
            auto a = std::make_unique<Active>();
            a->t = t;
            a->url = t->url;
            a->kind = t->kind;
            a->deadline = Clock::now() +
                          std::chrono::milliseconds(t->options.timeoutMs > 0
                                                        ? t->options.timeoutMs
                                                        : PositiveSetting("http_timeout_ms", kDefaultTimeoutMs));
            a->limit = static_cast<std::size_t>(
                t->kind == HttpKind::Download ? PositiveSetting("http_max_download_bytes", kDefaultMaxDownloadBytes)
                                              : PositiveSetting("http_max_reply_bytes", kDefaultMaxReplyBytes));
            Start(std::move(a), active);
        }
        // Cancelled requests already completed on the caller's side; just drop the transfer.
        for (auto it = active.begin(); it != active.end();) {
            if (it->second->t->cancelRequested.load()) {
                Curl().multi_remove_handle(multi, it->first);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        int running = 0;
        Curl().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode rc = msg->data.result;
            auto it = active.find(easy);
            Curl().multi_remove_handle(multi, easy);
            if (it == active.end()) continue;
            Hop hop = rc == CURLE_OK ? FollowRedirect(*it->second) : Hop{};
            if (hop.next) Start(std::move(hop.next), active);
            else if (!hop.refused.empty()) it->second->t->Complete(Failure(hop.refused));
            else it->second->t->Complete(Finish(*it->second, rc));
            active.erase(it);
        }
        inFlight.store(active.size());
        Curl().multi_poll(multi, nullptr, 0, 500, nullptr);
    }
    for (auto& [easy, a] : active) {
        Curl().multi_remove_handle(multi, easy);
        a->t->Complete(ShutDownResult());
    }
    active.clear();
    std::lock_guard lock(mutex);
    for (auto& t : pending) t->Complete(ShutDownResult());
    pending.clear();
    inFlight.store(0);
}

HttpClient::HttpClient() : core_(std::make_shared<Core>()) {
    if (core_->unavailable.empty()) worker_ = std::thread([core = core_] { core->Run(); });
    else engine::Log::Error(core_->unavailable);
}

HttpClient::~HttpClient() { Shutdown(); }

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

void HttpClient::Shutdown() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->Wake();
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

size_t HttpClient::InFlight() const {
    std::lock_guard lock(core_->mutex);
    return core_->inFlight.load() + core_->pending.size();
}

HttpRequestPtr HttpClient::Submit(std::shared_ptr<HttpTransfer> t) {
    t->wake = [weak = std::weak_ptr<Core>(core_)] {
        if (auto core = weak.lock()) core->Wake();
    };
    bool refused = false;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->stopping || !core_->unavailable.empty()) refused = true;
        else core_->pending.push_back(t);
    }
    if (refused) t->Complete(Failure(core_->unavailable.empty() ? "the HTTP client is shut down" : core_->unavailable));
    else core_->Wake();
    return std::make_shared<HttpRequest>(std::move(t));
}

HttpRequestPtr HttpClient::Get(std::string url, HttpOptions options) {
    auto t = std::make_shared<HttpTransfer>();
    t->kind = HttpKind::Get;
    t->url = std::move(url);
    t->options = std::move(options);
    return Submit(std::move(t));
}

HttpRequestPtr HttpClient::PostForm(std::string url, HttpFields fields, HttpOptions options) {
    auto t = std::make_shared<HttpTransfer>();
    t->kind = HttpKind::PostForm;
    t->url = std::move(url);
    t->body = Url::FormEncode(fields);
    t->options = std::move(options);
    return Submit(std::move(t));
}

HttpRequestPtr HttpClient::PostMultipart(std::string url, HttpFields fields, HttpOptions options) {
    auto t = std::make_shared<HttpTransfer>();
    t->kind = HttpKind::PostMultipart;
    t->url = std::move(url);
    t->fields = std::move(fields);
    t->options = std::move(options);
    return Submit(std::move(t));
}

HttpRequestPtr HttpClient::PostRaw(std::string url, std::string body, std::string contentType, HttpOptions options) {
    auto t = std::make_shared<HttpTransfer>();
    t->kind = HttpKind::PostRaw;
    t->url = std::move(url);
    t->body = std::move(body);
    t->contentType = std::move(contentType);
    t->options = std::move(options);
    return Submit(std::move(t));
}

HttpRequestPtr HttpClient::Download(std::string url, std::string path, HttpOptions options) {
    auto t = std::make_shared<HttpTransfer>();
    t->kind = HttpKind::Download;
    t->url = std::move(url);
    t->path = std::move(path);
    t->options = std::move(options);
    return Submit(std::move(t));
}

} // namespace platform
