#pragma once
// A self-signed certificate for the loopback TLS servers, made at run time: an EC key and a certificate
// for "localhost" (and, when asked, 127.0.0.1), written as PEM files into a folder of the test's.

#include <filesystem>
#include <string>

namespace Tarvo::Lib::testing {

struct TestCertificate {
    std::string certFile;
    std::string keyFile;
};

[[nodiscard]] TestCertificate MakeTestCertificate(const std::filesystem::path& dir, bool withLoopbackAddress = false);

} // namespace Tarvo::Lib::testing
