#pragma once
// The misuse errors of the core containers. Each keeps the message and, for argument errors, the name of
// the argument at fault, so a caller (and a test) can tell "key" from "index" without parsing text.
// what() joins them the way the error channel shows them: "message (parameter: name)".

#include <stdexcept>
#include <string>

namespace Tarvo::Lib {

class LibException : public std::runtime_error {
public:
    explicit LibException(const std::string& message, std::string paramName = {})
        : std::runtime_error(paramName.empty() ? message : message + " (parameter: " + paramName + ")"),
          message_(message),
          paramName_(std::move(paramName)) {}

    [[nodiscard]] const std::string& Message() const { return message_; }
    [[nodiscard]] const std::string& ParamName() const { return paramName_; }

private:
    std::string message_;
    std::string paramName_;
};

class ArgumentException : public LibException {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : LibException(message, std::move(paramName)) {}
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName, const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

class IndexOutOfRangeException : public LibException {
public:
    IndexOutOfRangeException() : LibException("Index was outside the bounds of the array.") {}
};

class KeyNotFoundException : public LibException {
public:
    explicit KeyNotFoundException(const std::string& message = "The given key was not present in the dictionary.")
        : LibException(message) {}
};

class InvalidOperationException : public LibException {
public:
    explicit InvalidOperationException(const std::string& message) : LibException(message) {}
};

class NotSupportedException : public LibException {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.")
        : LibException(message) {}
};

class NotImplementedException : public LibException {
public:
    explicit NotImplementedException(const std::string& message = "The method or operation is not implemented.")
        : LibException(message) {}
};

class InvalidCastException : public LibException {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.")
        : LibException(message) {}
};

} // namespace Tarvo::Lib
