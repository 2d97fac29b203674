#pragma once
// One request to the game web server as the endpoints see it, and its answer: the transport (TLS
// listener, a test's loopback server) fills the call and sends the answer as it stands.

#include <string>
#include <utility>
#include <vector>

namespace webserver {

struct WebCall {
    std::string method; // "GET", "POST", ...
    std::string path;   // without the query, as sent
    // Form fields in the order they came (urlencoded or multipart body; for a GET the query's).
    std::vector<std::pair<std::string, std::string>> fields;
};

struct WebAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

} // namespace webserver
