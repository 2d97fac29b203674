#include "server_link/web/Crypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/UtilFile.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

using namespace Tarvo::Lib;

namespace {

// A test key of its own, so the vectors below do not depend on the shipped setting.
constexpr const char* kTestKey = "0123456789abcdefghijklmnopqrstuv";

class CryptTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Settings::Set(Crypt::kKeySetting, kTestKey); }
};

// Computed independently with `openssl enc -aes-128-cbc / -aes-256-cbc -K <key> -iv <first 16> -base64`.
struct Vector {
    const char* plain;
    const char* aes128;
    const char* aes256;
    const char* md5;
    const char* sha256;
};
const Vector kVectors[] = {
    {"", "7Uf+4FRcP6fdBw1EuG6Y2Q==", "B65JadISOmfhRTti1zuNZg==", "d41d8cd98f00b204e9800998ecf8427e",
     "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
    {"0123456789abcdef", "C5sV2ktEoPUVHc/EwB811b8xuRnjiS3cO1khLWp7EeY=", "gKhGr1W9XxjFLeAu874g4YT5fx3j+hlYeqZ+LSiptXo=",
     "4032af8d61035123906e58e067140cc5", "n59REfeyengfHx3d5evC3St5a/xzZcnCi1SOVkF2kp8="},
    {"암호화되지 않은 문자", "tupfe8Ja4vWLPQBz61W2i24wpK5gDhwSnf+iHjKmaM8=",
     "vvTNlr/H9VFAT+pEiVkJ9ubx74Lg3LBUcO7abjXlD8M=", "21e7b0b9d46501d2e94654bd61105f89",
     "BnvIgDfAoDmo4n5Tv6rfzS9LWZ/xaCMyW0bV91EyPn4="},
    {R"({"gData":{"opt":1}})", "ubTk7VUtrCPpJY9r3MD9SHg33ZjxyXrczBPzIcSl/Is=",
     "q0s+KJ2PGA3H/+GRl3a/Pt3raLb1dBWhEHSGsyPORiU=", "bf9fa1b343f5a5ab2331193e0975a87f",
     "Kk9Ba++LOxBVmVIiWVPExY/beRI0Y/gK8XnQ5yCvJFg="},
};

} // namespace

TEST_F(CryptTest, KnownVectorsBothWays) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(Crypt::encryptAES128(v.plain), v.aes128) << v.plain;
        EXPECT_EQ(Crypt::decryptAES128(v.aes128), v.plain);
        EXPECT_EQ(Crypt::encryptAES256(v.plain), v.aes256) << v.plain;
        EXPECT_EQ(Crypt::decryptAES256(v.aes256), v.plain);
        EXPECT_EQ(Crypt::GetMd5Hash(v.plain), v.md5) << v.plain;
        EXPECT_EQ(Crypt::encryptSHA256(v.plain), v.sha256) << v.plain;
    }
}

TEST_F(CryptTest, CipherTextLengthFollowsWholeBlocks) {
    struct Case {
        std::size_t plainBytes, base64Chars;
    };
    const Case cases[] = {{0, 24}, {15, 24}, {16, 44}, {31, 44}, {32, 64}, {100, 152}};
    for (const auto& c : cases) {
        auto cipher = Crypt::encryptAES128(std::string(c.plainBytes, 'x'));
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), c.base64Chars) << c.plainBytes;
        EXPECT_EQ(Crypt::decryptAES128(*cipher), std::string(c.plainBytes, 'x'));
    }
}

TEST_F(CryptTest, SameTextGivesTheSameCipherText) {
    EXPECT_EQ(Crypt::encryptAES128("stage 500"), Crypt::encryptAES128("stage 500"));
}

TEST_F(CryptTest, TextThatDoesNotDecipherGivesEmptyOrNothing) {
    engine::LogCapture capture;
    const std::string otherKeyCipher = *Crypt::encryptAES128("the player's coins");
    engine::Settings::Set(Crypt::kKeySetting, "zyxwvutsrqponmlk0123456789abcdef");
    const char* bad[] = {"not base64 at all!", "AAAA", "7Uf+4FRcP6fdBw1EuG6Y2Q", ""};
    for (const char* text : bad) {
        EXPECT_EQ(Crypt::decryptAES128(text), "") << text;
        EXPECT_FALSE(Crypt::decryptAES256(text)) << text;
    }
    // Another key: the padding check fails (or, rarely, passes on garbage that is never this text).
    EXPECT_NE(Crypt::decryptAES128(otherKeyCipher), "the player's coins");
}

TEST_F(CryptTest, MissingOrMalformedKeySettingFailsWithoutShowingTheKey) {
    const char* keys[] = {"short", "0123456789abcdefghijklmnopqrstuvw"};
    for (const char* key : keys) {
        engine::Settings::Set(Crypt::kKeySetting, key);
        engine::LogCapture capture;
        EXPECT_FALSE(Crypt::encryptAES128("x"));
        EXPECT_EQ(Crypt::decryptAES128(kVectors[0].aes128), "");
        EXPECT_FALSE(Crypt::encryptAES256("x"));
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, "crypt_key"));
        EXPECT_FALSE(capture.Contains(key));
    }
    // Digests need no key.
    EXPECT_EQ(Crypt::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// The local files' cipher and the message cipher take their key by one rule: the same keys work for
// both, giving the same cipher text, and the same keys are refused by both.
TEST_F(CryptTest, LocalFilesAndMessagesTakeTheKeyByOneRule) {
    struct Row {
        const char* key; // nullptr: no setting
        bool usable;
    };
    const std::vector<Row> rows = {
        {kTestKey, true},
        {"ZYXWVUTSRQPONMLK~!@#$%^&*()_+-=x", true},
        {"", false},
        {"0123456789abcdefghij", false},              // 20 characters
        {"0123456789abcdefghijklmnopqrstuvw", false}, // 33 characters
        {"\xC3\xA9"
         "0123456789abcdefghijklmnopqrst",
         false}, // 32 bytes, one of them a two-byte character
        {"0123456789abcdef\x01"
         "hijklmnopqrstuv",
         false}, // a control character
    };
    for (const Row& r : rows) {
        if (r.key) engine::Settings::Set(Crypt::kKeySetting, r.key);
        else engine::Settings::Clear(Crypt::kKeySetting);
        engine::LogCapture capture;
        const auto file = UtilFile::Encrypt("the player's coins");
        const auto message = Crypt::encryptAES128("the player's coins");
        EXPECT_EQ(file.has_value(), r.usable) << (r.key ? r.key : "(none)");
        EXPECT_EQ(message.has_value(), r.usable) << (r.key ? r.key : "(none)");
        if (r.usable && file && message) {
            EXPECT_EQ(*file, *message);
            EXPECT_EQ(Crypt::decryptAES128(*file), "the player's coins");
            EXPECT_EQ(UtilFile::Decrypt(*message), "the player's coins");
        }
        if (!r.usable && r.key && *r.key) EXPECT_FALSE(capture.Contains(r.key));
    }
}

TEST(CryptShippedKey, ShippedSettingHoldsAUsableKey) {
    auto cipher = Crypt::encryptAES128("local copy");
    ASSERT_TRUE(cipher) << "data/settings.json must hold crypt_key";
    EXPECT_EQ(Crypt::decryptAES128(*cipher), "local copy");
}
