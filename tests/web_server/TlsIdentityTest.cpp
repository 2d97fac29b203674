#include "web_server/TlsIdentity.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/ScratchDir.h"

namespace webserver::test {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes `key` and a copy of `id`'s certificate valid until `secondsLeft` from now (signed again with
// `id`'s key), the way a kept identity is stored.
void WriteKept(const std::filesystem::path& p, EVP_PKEY* key, const TlsIdentity& id, long secondsLeft) {
    X509* cert = X509_dup(id.Certificate());
    ASSERT_NE(cert, nullptr);
    ASSERT_NE(X509_gmtime_adj(X509_getm_notAfter(cert), secondsLeft), nullptr);
    ASSERT_GT(X509_sign(cert, id.Key(), EVP_sha256()), 0);
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr), 1);
    EXPECT_EQ(PEM_write_X509(f, cert), 1);
    std::fclose(f);
    X509_free(cert);
}

class TlsIdentityTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return scratch_.path / "identity.pem"; }
    testsupport::ScratchDir scratch_{"tlsid"};
};

TEST_F(TlsIdentityTest, AMissingFileGetsAFreshIdentityTheNextStartUsesAgain) {
    auto first = TlsIdentity::LoadOrMake(File().string());
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(std::filesystem::exists(File()));
    // The key is a secret: the owner alone may read it, and no half-written file is left beside it.
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));

    auto again = TlsIdentity::LoadOrMake(File().string());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->CertificatePem(), first->CertificatePem());
    EXPECT_EQ(X509_check_private_key(again->Certificate(), again->Key()), 1);
    EXPECT_EQ(EVP_PKEY_eq(again->Key(), first->Key()), 1);
}

TEST_F(TlsIdentityTest, MakeAloneNeverReusesAnIdentity) {
    auto a = TlsIdentity::Make();
    auto b = TlsIdentity::Make();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->CertificatePem(), b->CertificatePem());
}

// A kept identity is used again only while more than a day of it is left.
TEST_F(TlsIdentityTest, AKeptIdentityNearItsEndIsMadeAgain) {
    struct Case {
        long secondsLeft;
        bool kept;
    };
    const long day = TlsIdentity::kKeptMinSeconds;
    for (const Case c : {Case{-60, false}, Case{day - 120, false}, Case{day + 120, true}, Case{20 * day, true}}) {
        auto made = TlsIdentity::Make();
        ASSERT_TRUE(made);
        WriteKept(File(), made->Key(), *made, c.secondsLeft);
        const std::string written = ReadAll(File());
        auto loaded = TlsIdentity::LoadOrMake(File().string());
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(EVP_PKEY_eq(loaded->Key(), made->Key()) == 1, c.kept) << c.secondsLeft << " s left";
        // A remade identity replaces the file; a kept one leaves it as it was.
        EXPECT_EQ(ReadAll(File()) == written, c.kept) << c.secondsLeft << " s left";
        EXPECT_EQ(X509_check_private_key(loaded->Certificate(), loaded->Key()), 1);
    }
}

TEST_F(TlsIdentityTest, AnUnsoundKeptFileIsReplacedByAFreshIdentity) {
    auto mine = TlsIdentity::Make();
    auto other = TlsIdentity::Make();
    ASSERT_TRUE(mine && other);
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a certificate with another key", [&] { WriteKept(File(), other->Key(), *mine, 20 * 24 * 3600); }},
        {"text that is no PEM", [&] { std::ofstream(File()) << "not a key at all\n"; }},
        {"an empty file", [&] { std::ofstream{File()}; }},
        {"a key without its certificate",
         [&] {
             FILE* f = std::fopen(File().c_str(), "wb");
             PEM_write_PrivateKey(f, mine->Key(), nullptr, nullptr, 0, nullptr, nullptr);
             std::fclose(f);
         }},
    };
    for (const Case& c : cases) {
        c.write();
        auto loaded = TlsIdentity::LoadOrMake(File().string());
        ASSERT_TRUE(loaded) << c.what << ": " << loaded.error();
        EXPECT_EQ(X509_check_private_key(loaded->Certificate(), loaded->Key()), 1) << c.what;
        EXPECT_NE(EVP_PKEY_eq(loaded->Key(), mine->Key()), 1) << c.what;
        EXPECT_NE(EVP_PKEY_eq(loaded->Key(), other->Key()), 1) << c.what;
        // What was made is what the next start finds.
        auto next = TlsIdentity::LoadOrMake(File().string());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->CertificatePem(), loaded->CertificatePem()) << c.what;
    }
}

TEST_F(TlsIdentityTest, AFolderThatCannotBeWrittenStillGivesAnIdentity) {
    const auto file = scratch_.path / "no such folder" / "identity.pem";
    auto made = TlsIdentity::LoadOrMake(file.string());
    ASSERT_TRUE(made) << made.error();
    EXPECT_FALSE(made->CertificatePem().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace webserver::test
