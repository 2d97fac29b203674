// The socket act client's mail sender: one mail over SMTP with STARTTLS through libcurl. Nothing of the
// account is built into the game: the server, the accounts and the password are settings, and without a
// password the mail goes unsigned to a relay that takes it.

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "platform/net/CurlLibrary.h"
#include "server_link/socket/NetworkHandler.h"

namespace Tarvo::Lib {

namespace {

struct Upload {
    std::string text;
    std::size_t at = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, up->text.size() - up->at);
    std::memcpy(buffer, up->text.data() + up->at, n);
    up->at += n;
    return n;
}

// An address of the settings, without anything that could start another header line.
std::string OneLine(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

} // namespace

bool NetworkHandler::SendMail(const std::string& content) {
    const std::string host = OneLine(engine::Settings::Get("mail_host", ""));
    const std::string from = OneLine(engine::Settings::Get("mail_from", ""));
    const std::string to = OneLine(engine::Settings::Get("mail_to", ""));
    const std::string user = OneLine(engine::Settings::Get("mail_user", from));
    const std::string password = engine::Settings::Get("mail_password", "");
    const long long port = engine::Settings::GetInt("mail_port", 587);
    if (host.empty() || from.empty() || to.empty()) {
        engine::Log::Warning("mail not sent: the settings name no mail server, sender or recipient");
        return false;
    }
    const platform::CurlLibrary* lib = platform::CurlLibrary::Get();
    if (!lib) {
        engine::Log::Warning("mail not sent: " + platform::CurlLibrary::LoadError());
        return false;
    }
    CURL* curl = lib->easy_init();
    if (!curl) return false;
    Upload upload;
    upload.text = "To: <" + to + ">\r\nFrom: <" + from + ">\r\nSubject: Test Mail\r\n\r\n" + content + "\r\n";
    const std::string url = "smtp://" + host + ":" + std::to_string(port);
    const std::string mailFrom = "<" + from + ">";
    curl_slist* rcpt = lib->slist_append(nullptr, ("<" + to + ">").c_str());
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    // TLS or nothing: the sign-in never crosses in the clear.
    lib->easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string ca = engine::Settings::Get("mail_ca_file", "");
    if (!ca.empty()) lib->easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    if (!password.empty()) {
        lib->easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        lib->easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    lib->easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
    lib->easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    lib->easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    lib->easy_setopt(curl, CURLOPT_READDATA, &upload);
    lib->easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    const CURLcode result = lib->easy_perform(curl);
    lib->slist_free_all(rcpt);
    lib->easy_cleanup(curl);
    if (result != CURLE_OK) {
        engine::Log::Warning(std::string("mail not sent: ") + lib->easy_strerror(result));
        return false;
    }
    return true;
}

} // namespace Tarvo::Lib
