/*
 * Checks an address, hands it to the desktop if the settings say so, and records it in opened_.
 * Application::OpenURL reaches the running engine's UrlOpener, whose Open asks IsOpenable first,
 * so a refused address is neither started nor recorded.
 */
#include "engine/object/UrlOpener.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Starts the desktop's opener without a shell, so the address is one argument whatever it holds.
bool HandToDesktop(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc goes to strerror, not errno. Success
    // means the program started, not that it opened the address.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("open url " + url + ": xdg-open did not start: " + std::strerror(rc));
        return false;
    }
    // Reaped off the main thread: the opener may take its time.
    std::thread([pid] { (void)waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    // Refuses spaces, control characters and DEL; the unsigned cast lets bytes from 0x80 up pass.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("open url refused: '" + std::string(url) + "' is not an http, https or mailto address");
        return false;
    }
    Opened o{std::string(url), false};
    if (Settings::GetBool("open_url_desktop", false)) o.toDesktop = HandToDesktop(o.url);
    Log::Info("open url " + o.url + (o.toDesktop ? " (desktop)" : " (kept)"));
    // Recorded, and true returned, even when the desktop was not asked or did not start; toDesktop
    // tells which.
    opened_.push_back(std::move(o));
    return true;
}

bool Application::OpenURL(std::string_view url) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Warning("open url " + std::string(url) + ": no engine is running");
        return false;
    }
    return e->System<UrlOpener>().Open(url);
}

} // namespace engine
