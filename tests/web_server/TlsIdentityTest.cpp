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

#include "engine/base/Log.h"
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
    engine::LogCapture log;
    auto first = TlsIdentity::LoadOrMake(File().string());
    ASSERT_TRUE(first) << first.error();
    // The first start has nothing kept yet: no warning for it.
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "is not there; a new one is made"));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    ASSERT_TRUE(std::filesystem::exists(File()));
    // The key is a secret: the owner alone may read it, and no half-written file is left beside it.
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));

    log.Clear();
    auto again = TlsIdentity::LoadOrMake(File().string());
    ASSERT_TRUE(again) << again.error();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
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
        engine::LogCapture log;
        auto loaded = TlsIdentity::LoadOrMake(File().string());
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(EVP_PKEY_eq(loaded->Key(), made->Key()) == 1, c.kept) << c.secondsLeft << " s left";
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "has expired or ends within a day; a new one is made"),
                  !c.kept)
            << c.secondsLeft << " s left";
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
        const char* logged;
    };
    const Case cases[] = {
        {"a certificate with another key", [&] { WriteKept(File(), other->Key(), *mine, 20 * 24 * 3600); },
         "is damaged (its key is not its certificate's)"},
        {"text that is no PEM", [&] { std::ofstream(File()) << "not a key at all\n"; },
         "is damaged (no key and certificate in it)"},
        {"an empty file", [&] { std::ofstream{File()}; }, "is damaged (no key and certificate in it)"},
        {"a key without its certificate",
         [&] {
             FILE* f = std::fopen(File().c_str(), "wb");
             PEM_write_PrivateKey(f, mine->Key(), nullptr, nullptr, 0, nullptr, nullptr);
             std::fclose(f);
         },
         "is damaged (no key and certificate in it)"},
    };
    for (const Case& c : cases) {
        c.write();
        engine::LogCapture log;
        auto loaded = TlsIdentity::LoadOrMake(File().string());
        ASSERT_TRUE(loaded) << c.what << ": " << loaded.error();
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, File().string() + " " + c.logged + "; a new one is made"))
            << c.what;
        EXPECT_EQ(X509_check_private_key(loaded->Certificate(), loaded->Key()), 1) << c.what;
        EXPECT_NE(EVP_PKEY_eq(loaded->Key(), mine->Key()), 1) << c.what;
        EXPECT_NE(EVP_PKEY_eq(loaded->Key(), other->Key()), 1) << c.what;
        // What was made is what the next start finds.
        auto next = TlsIdentity::LoadOrMake(File().string());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->CertificatePem(), loaded->CertificatePem()) << c.what;
    }
}

// Where nothing can be kept the run still gets an identity, and the log says the next start makes one.
TEST_F(TlsIdentityTest, AFileThatCannotBeWrittenStillGivesAnIdentity) {
    struct Case {
        const char* what;
        std::filesystem::path file;
    };
    std::filesystem::create_directory(scratch_.path / "a folder");
    const Case cases[] = {{"in a missing folder", scratch_.path / "no such folder" / "identity.pem"},
                          {"a folder in its place", scratch_.path / "a folder"}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto made = TlsIdentity::LoadOrMake(c.file.string());
        ASSERT_TRUE(made) << c.what << ": " << made.error();
        EXPECT_FALSE(made->CertificatePem().empty()) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "cannot keep it in " + c.file.string())) << c.what;
        EXPECT_FALSE(std::filesystem::is_regular_file(c.file)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.file.string() + ".tmp")) << c.what;
    }
}

// A kept key others may read is used again, made the owner's alone, and the log says so.
TEST_F(TlsIdentityTest, AKeptKeyOthersMayReadIsMadePrivate) {
    auto made = TlsIdentity::Make();
    ASSERT_TRUE(made);
    WriteKept(File(), made->Key(), *made, 20 * 24 * 3600);
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    engine::LogCapture log;
    auto loaded = TlsIdentity::LoadOrMake(File().string());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(EVP_PKEY_eq(loaded->Key(), made->Key()), 1);
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "was readable by others; now by its owner alone"));
}

} // namespace
} // namespace webserver::test
