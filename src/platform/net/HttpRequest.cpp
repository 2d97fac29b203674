/*
 * Ends a request exactly once and lets the game side read the outcome. Completion and cancellation
 * compete for the done flag under the transfer's mutex; the first one fixes the result. The
 * handle's getters take no lock and touch the result only after seeing done. Blocking callers
 * sleep on the condition variable, while a routine hands the engine a predicate to poll.
 */
#include "platform/net/HttpRequest.h"

#include "engine/object/Engine.h"

#include "platform/net/HttpTransfer.h"

namespace platform {
namespace detail {

bool HttpTransfer::Complete(HttpResult r) {
    {
        std::lock_guard lock(mutex);
        if (done.load(std::memory_order_relaxed)) return false;
        result = std::move(r);
        if (result.error.empty()) progress.store(1.f);
        // Stored after the result is filled in. The release pairs with the acquire in isDone, so a
        // reader that sees true also sees the whole result.
        done.store(true, std::memory_order_release);
    }
    cv.notify_all();
    return true;
}

void HttpTransfer::RequestCancel() {
    cancelRequested.store(true);
    HttpResult r;
    r.error = "cancelled";
    r.transportError = true;
    r.cancelled = true;
    // False means the request had already ended: its outcome stands and the worker needs no
    // wake-up.
    if (!Complete(std::move(r))) return;
    std::function<void()> w;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock but called outside it, so the callback may take this mutex without
        // deadlocking.
        w = wake;
    }
    if (w) w();
}

bool HttpTransfer::WaitDone(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, timeout, [&] { return done.load(); });
}

} // namespace detail

namespace {
const std::string kEmpty;
}

HttpRequest::HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer) : t_(std::move(transfer)) {}

HttpRequest::~HttpRequest() {
    if (!t_->done.load()) t_->RequestCancel();
}

bool HttpRequest::isDone() const { return t_->done.load(std::memory_order_acquire); }
const std::string& HttpRequest::error() const { return isDone() ? t_->result.error : kEmpty; }
bool HttpRequest::isTransportError() const { return isDone() && t_->result.transportError; }
bool HttpRequest::isHttpError() const { return isDone() && t_->result.httpError; }
bool HttpRequest::timedOut() const { return isDone() && t_->result.timedOut; }
bool HttpRequest::isCancelled() const { return isDone() && t_->result.cancelled; }
long HttpRequest::responseCode() const { return isDone() ? t_->result.code : 0; }
const std::string& HttpRequest::text() const { return isDone() ? t_->result.text : kEmpty; }
float HttpRequest::downloadProgress() const { return t_->progress.load(); }
const std::string& HttpRequest::url() const { return t_->url; }

void HttpRequest::Cancel() { t_->RequestCancel(); }

bool HttpRequest::Wait(std::chrono::milliseconds timeout) const { return t_->WaitDone(timeout); }

HttpAwaiter::HttpAwaiter(HttpRequestPtr request) : request_(std::move(request)) {
    // A plain pointer: the awaiter holds the request for as long as the wait lasts.
    done_ = [r = request_.get()] { return r->isDone(); };
}

bool HttpAwaiter::await_ready() const { return !request_ || request_->isDone(); }

// The engine receives the address of done_, so the awaiter must stay in place until the routine
// resumes; co_await keeps it in the coroutine frame.
void HttpAwaiter::await_suspend(std::coroutine_handle<>) const {
    if (engine::Engine* e = engine::Engine::Current()) e->routines().SetWaitPredicate(&done_, true);
}

} // namespace platform
