#pragma once
// The server's TLS identity: a P-256 key and a self-signed certificate for 127.0.0.1 and localhost,
// valid for 30 days. Clients trust it by its PEM text (their CA setting). Made fresh at each start, or
// kept in a file where the server keeps its records (readable by its owner alone) and made again only
// when that file is missing, unreadable, its key and certificate do not match, or less than a day of it
// is left.

#include <string>

#include "engine/base/Result.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace webserver {

class TlsIdentity {
public:
    [[nodiscard]] static engine::Result<TlsIdentity> Make();
    // The identity kept in `file`, or a fresh one written there (a write that fails keeps the fresh
    // identity for this run: the next start makes one again). Why a kept one was not used is logged.
    [[nodiscard]] static engine::Result<TlsIdentity> LoadOrMake(const std::string& file);
    // Seconds a kept identity must still be valid for to be used again.
    static constexpr long kKeptMinSeconds = 24L * 3600;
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
    // "" when `file` holds a sound identity, else why it cannot be used.
    [[nodiscard]] static std::string Load(const std::string& file, TlsIdentity& out);
    [[nodiscard]] bool Save(const std::string& file) const;
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    std::string pem_;
};

} // namespace webserver
