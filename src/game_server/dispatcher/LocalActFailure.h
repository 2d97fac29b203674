#pragma once
// How an act's request handler gives up: the reply already holds "not succeeded" and the message; the
// exception only carries the handler out to its dispatcher, which reports and applies nothing.

#include <stdexcept>
#include <string>

namespace Tarvo::Lib {

class LocalActFailure : public std::runtime_error {
public:
    explicit LocalActFailure(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Tarvo::Lib
