#pragma once
// The server's TLS identity, made when it starts: a fresh P-256 key and a self-signed certificate for
// 127.0.0.1 and localhost, valid for 30 days. Clients trust it by its PEM text (their CA setting); the
// key never leaves the process.

#include <string>

#include "engine/base/Result.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace webserver {

class TlsIdentity {
public:
    [[nodiscard]] static engine::Result<TlsIdentity> Make();
    ~TlsIdentity();
    TlsIdentity(TlsIdentity&& other) noexcept;
    TlsIdentity& operator=(TlsIdentity&& other) noexcept;
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    // Borrowed: they live as long as this identity.
    [[nodiscard]] X509* Certificate() const { return cert_; }
    [[nodiscard]] EVP_PKEY* Key() const { return key_; }
    [[nodiscard]] const std::string& CertificatePem() const { return pem_; }

private:
    TlsIdentity() = default;
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    std::string pem_;
};

} // namespace webserver
