#pragma once
// libcurl's entry points, loaded when the first request or mail needs them rather than at start-up: with
// libcurl come its TLS, LDAP, SSH and Kerberos libraries, a third of the process's start-up, and a player
// who only spins never needs them. curl.h gives the types only; nothing links against libcurl.

#include "engine/base/Result.h"

#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_name) mime_name = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_share_cleanup) share_cleanup = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;

    // The game's libcurl, loaded and started once for the whole run (from any thread, the first caller
    // waits for it); null when it cannot be loaded, with why in LoadError(). Kept until the process ends.
    [[nodiscard]] static const CurlLibrary* Get();
    [[nodiscard]] static const std::string& LoadError();
    // Whether Get() has loaded it yet.
    [[nodiscard]] static bool Loaded();

    // Loads the library of that file name and resolves every entry point, without starting it: an error
    // names the file or the first entry point it lacks.
    [[nodiscard]] static engine::Result<CurlLibrary> Open(const char* file);
};

} // namespace platform
