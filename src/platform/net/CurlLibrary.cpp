#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace platform {

namespace {

// The soname the build's curl.h belongs to.
constexpr const char* kCurlFile = "libcurl.so.4";

std::atomic<bool> gLoaded{false};

template <class Fn>
bool Resolve(void* handle, const char* name, Fn& out, std::string& missing) {
    if (!missing.empty()) return false;
    void* symbol = ::dlsym(handle, name);
    if (!symbol) {
        missing = name;
        return false;
    }
    out = reinterpret_cast<Fn>(symbol);
    return true;
}

struct LoadState {
    engine::Result<CurlLibrary> lib;
    std::string error;
};

LoadState LoadOnce() {
    LoadState out{CurlLibrary::Open(kCurlFile), {}};
    if (!out.lib) {
        out.error = out.lib.error();
        return out;
    }
    if (const CURLcode rc = out.lib->global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        out.error = std::string(kCurlFile) + " does not start: " + out.lib->easy_strerror(rc);
        out.lib = engine::Error{out.error};
        return out;
    }
    gLoaded.store(true);
    return out;
}

const LoadState& Shared() {
    static const LoadState loaded = LoadOnce();
    return loaded;
}

} // namespace

engine::Result<CurlLibrary> CurlLibrary::Open(const char* file) {
    // Global, so the TLS libraries it brings resolve their own symbols as if linked at start. Lazy: the
    // game calls few of the functions of the thirty libraries it brings, and binding them all up front
    // is a fifth of the load.
    void* handle = ::dlopen(file, RTLD_LAZY | RTLD_GLOBAL);
    if (!handle) {
        const char* why = ::dlerror();
        return engine::Error{std::string("cannot load ") + file + ": " + (why ? why : "not found")};
    }
    CurlLibrary c;
    std::string missing;
    Resolve(handle, "curl_global_init", c.global_init, missing);
    Resolve(handle, "curl_easy_init", c.easy_init, missing);
    Resolve(handle, "curl_easy_setopt", c.easy_setopt, missing);
    Resolve(handle, "curl_easy_perform", c.easy_perform, missing);
    Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, missing);
    Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, missing);
    Resolve(handle, "curl_easy_strerror", c.easy_strerror, missing);
    Resolve(handle, "curl_free", c.free, missing);
    Resolve(handle, "curl_slist_append", c.slist_append, missing);
    Resolve(handle, "curl_slist_free_all", c.slist_free_all, missing);
    Resolve(handle, "curl_mime_init", c.mime_init, missing);
    Resolve(handle, "curl_mime_addpart", c.mime_addpart, missing);
    Resolve(handle, "curl_mime_name", c.mime_name, missing);
    Resolve(handle, "curl_mime_data", c.mime_data, missing);
    Resolve(handle, "curl_mime_free", c.mime_free, missing);
    Resolve(handle, "curl_multi_init", c.multi_init, missing);
    Resolve(handle, "curl_multi_setopt", c.multi_setopt, missing);
    Resolve(handle, "curl_multi_add_handle", c.multi_add_handle, missing);
    Resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, missing);
    Resolve(handle, "curl_multi_perform", c.multi_perform, missing);
    Resolve(handle, "curl_multi_info_read", c.multi_info_read, missing);
    Resolve(handle, "curl_multi_poll", c.multi_poll, missing);
    Resolve(handle, "curl_multi_wakeup", c.multi_wakeup, missing);
    Resolve(handle, "curl_multi_cleanup", c.multi_cleanup, missing);
    Resolve(handle, "curl_share_init", c.share_init, missing);
    Resolve(handle, "curl_share_setopt", c.share_setopt, missing);
    Resolve(handle, "curl_share_cleanup", c.share_cleanup, missing);
    Resolve(handle, "curl_url", c.url, missing);
    Resolve(handle, "curl_url_set", c.url_set, missing);
    Resolve(handle, "curl_url_get", c.url_get, missing);
    Resolve(handle, "curl_url_cleanup", c.url_cleanup, missing);
    if (!missing.empty()) {
        ::dlclose(handle);
        return engine::Error{std::string(file) + " has no " + missing};
    }
    return c; // the handle stays open: the entry points are used until the process ends
}

const CurlLibrary* CurlLibrary::Get() {
    const LoadState& l = Shared();
    return l.lib ? &*l.lib : nullptr;
}

const std::string& CurlLibrary::LoadError() { return Shared().error; }

bool CurlLibrary::Loaded() { return gLoaded.load(); }

} // namespace platform
