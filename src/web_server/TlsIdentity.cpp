#include "web_server/TlsIdentity.h"

#include <openssl/bio.h>
#include <openssl/decoder.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "engine/base/Log.h"

namespace webserver {
namespace {

constexpr long kValidSeconds = 30L * 24 * 3600;
constexpr const char* kMissing = "is not there";

std::string OpenSslError(const char* what) {
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return std::string("web server certificate: ") + what + (code != 0 ? std::string(": ") + text : "");
}

bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// The PEM text of a certificate ("" when it cannot be written).
std::string PemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    if (bio && PEM_write_bio_X509(bio, cert) == 1) {
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        if (n > 0) pem.assign(data, static_cast<std::size_t>(n));
    }
    BIO_free(bio);
    return pem;
}

// The kept key, as Save writes it (PEM, PKCS#8, P-256); null for anything else. A reader told what it
// reads takes half the time of the one that tries every kind of key.
EVP_PKEY* ReadKey(BIO* bio) {
    EVP_PKEY* key = nullptr;
    OSSL_DECODER_CTX* dec = OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", "PrivateKeyInfo", "EC", EVP_PKEY_KEYPAIR,
                                                          nullptr, nullptr);
    if (dec == nullptr || OSSL_DECODER_from_bio(dec, bio) != 1) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    OSSL_DECODER_CTX_free(dec);
    return key;
}

} // namespace

engine::Result<TlsIdentity> TlsIdentity::LoadOrMake(const std::string& file) {
    TlsIdentity kept;
    const std::string why = Load(file, kept);
    if (why.empty()) return kept;
    const std::string line = "web server certificate: " + file + " " + why + "; a new one is made";
    if (why == kMissing) engine::Log::Info(line);
    else engine::Log::Warning(line);
    auto made = Make();
    if (made && !made->Save(file))
        engine::Log::Warning("web server certificate: cannot keep it in " + file + "; the next start makes one again");
    return made;
}

std::string TlsIdentity::Load(const std::string& file, TlsIdentity& out) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return errno == ENOENT ? kMissing : "cannot be read";
    BIO* bio = BIO_new_file(file.c_str(), "rb");
    if (!bio) {
        ERR_clear_error();
        return "cannot be read";
    }
    out.key_ = ReadKey(bio);
    out.cert_ = out.key_ ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    ERR_clear_error();
    std::time_t now = std::time(nullptr);
    std::time_t needed = now + kKeptMinSeconds;
    if (!out.key_ || !out.cert_) return "is damaged (no key and certificate in it)";
    if (X509_check_private_key(out.cert_, out.key_) != 1) {
        ERR_clear_error();
        return "is damaged (its key is not its certificate's)";
    }
    if (X509_cmp_time(X509_get0_notBefore(out.cert_), &now) >= 0) return "is not valid yet";
    if (X509_cmp_time(X509_get0_notAfter(out.cert_), &needed) <= 0) return "has expired or ends within a day";
    out.pem_ = PemOf(out.cert_);
    if (out.pem_.empty()) return "is damaged (its certificate cannot be written out)";
    // The key is a secret: a kept file others may read is made the owner's alone.
    if ((st.st_mode & 077) != 0) {
        if (::chmod(file.c_str(), 0600) != 0) return "is readable by others and cannot be made private";
        engine::Log::Warning("web server certificate: " + file + " was readable by others; now by its owner alone");
    }
    return "";
}

bool TlsIdentity::Save(const std::string& file) const {
    // Written whole beside and renamed, owner-only from its first byte: the key is a secret.
    const std::string tmp = file + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    FILE* f = ok ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ok = PEM_write_PrivateKey(f, key_, nullptr, nullptr, 0, nullptr, nullptr) == 1 && PEM_write_X509(f, cert_) == 1;
    ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ERR_clear_error();
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

engine::Result<TlsIdentity> TlsIdentity::Make() {
    TlsIdentity id;
    id.key_ = EVP_EC_gen("P-256");
    if (!id.key_) return engine::Error{OpenSslError("no key")};
    id.cert_ = X509_new();
    if (!id.cert_) return engine::Error{OpenSslError("no certificate")};
    X509* c = id.cert_;
    unsigned char serial[8] = {};
    if (RAND_bytes(serial, sizeof serial) != 1) return engine::Error{OpenSslError("no serial number")};
    serial[0] &= 0x7f; // a positive serial
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c)) != nullptr;
    BN_free(bn);
    X509_NAME* name = X509_get_subject_name(c);
    const auto* cn = reinterpret_cast<const unsigned char*>("Tarvo local game web server");
    const bool ok = serialSet && X509_set_version(c, 2) == 1 &&
                    X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr &&
                    X509_gmtime_adj(X509_getm_notAfter(c), kValidSeconds) != nullptr &&
                    X509_set_pubkey(c, id.key_) == 1 &&
                    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0) == 1 &&
                    X509_set_issuer_name(c, name) == 1 && AddExtension(c, NID_basic_constraints, "critical,CA:TRUE") &&
                    AddExtension(c, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
                    AddExtension(c, NID_ext_key_usage, "serverAuth") &&
                    AddExtension(c, NID_subject_key_identifier, "hash") &&
                    AddExtension(c, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                    X509_sign(c, id.key_, EVP_sha256()) > 0;
    if (!ok) return engine::Error{OpenSslError("cannot make it")};
    id.pem_ = PemOf(c);
    if (id.pem_.empty()) return engine::Error{OpenSslError("cannot write it")};
    return id;
}

TlsIdentity::~TlsIdentity() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

TlsIdentity::TlsIdentity(TlsIdentity&& other) noexcept
    : cert_(std::exchange(other.cert_, nullptr)),
      key_(std::exchange(other.key_, nullptr)),
      pem_(std::move(other.pem_)) {}

TlsIdentity& TlsIdentity::operator=(TlsIdentity&& other) noexcept {
    if (this != &other) {
        X509_free(cert_);
        EVP_PKEY_free(key_);
        cert_ = std::exchange(other.cert_, nullptr);
        key_ = std::exchange(other.key_, nullptr);
        pem_ = std::move(other.pem_);
    }
    return *this;
}

} // namespace webserver
