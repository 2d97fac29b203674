/*
 * Checks hashing, Base64 and AES-CBC against fixed vectors, so a change that is merely consistent
 * with itself still fails. Keys and the iv are built from hex once, as file constants, and shared
 * by the AES tests. Encryption returns Base64 text and decryption takes it, both through an
 * optional that is empty on failure. The failure test also counts log warnings, one for each
 * rejected decryption.
 */
#include "platform/crypto/Crypto.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::crypto;

// Turns each pair of hex digits into one byte, so "2b7e" gives the two bytes 0x2b and 0x7e. The i
// + 1 bound leaves out an unpaired last digit, and std::stoi throws if a pair does not start with
// a hex digit.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The key length selects the cipher: 32 hex digits make 16 bytes for AES-128, and the 64 digits
// below make 32 bytes for AES-256. The iv is one 16-byte block in both cases.
const std::string kKey128 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kKey256 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string kIv = FromHex("000102030405060708090a0b0c0d0e0f");

TEST(Crypto, Md5Vectors) {
    struct Case {
        std::string in, hex;
    };
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"{\"a\":1}", "bb6cb5c68df4652941caf652a366f2d8"},
        {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.in), c.hex) << c.in;
}

TEST(Crypto, Sha256Base64Vectors) {
    EXPECT_EQ(Sha256Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

TEST(Crypto, Base64BothWays) {
    struct Case {
        std::string bytes, text;
    };
    // The lengths cover each padding form: one byte left over gives "==", two give "=", none gives
    // no padding. The last entry passes its length 4 explicitly, since a plain literal would stop
    // at the zero byte.
    const std::vector<Case> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        const auto back = Base64Decode(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.bytes);
    }
}

TEST(Crypto, Base64RejectsBadText) {
    // Decoding is strict: padding must be complete and stand at the very end, and spaces or a
    // trailing newline are refused, not skipped. "Zg==Zg==" fails although each half is valid
    // alone.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9v", "Zm9v\n"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Crypto, AesKnownVectors) {
    struct Case {
        std::string plain, key, base64;
    };
    const std::vector<Case> cases = {
        {"", kKey128, "yErwthNDXV2RgoAam9kyCw=="},
        {"0123456789abcdef", kKey128, "ZHaFSAB67589JY5cNM3CG94KEmhDbhWUNPwh3jaW2Sg="},
        // NIST block one followed by the PKCS7 block
        {FromHex("6bc1bee22e409f96e93d7e117393172a"), kKey128,
         Base64Encode(FromHex("7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"))},
        {FromHex("6bc1bee22e409f96e93d7e117393172a"), kKey256,
         Base64Encode(FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6485a5c81519cf378fa36d42b8547edc0"))},
        {"Hello, Tarvo!", kKey256, "OBkOUqp5z8GhMuP243bYTg=="},
    };
    for (const auto& c : cases) {
        const auto enc = AesCbcEncrypt(c.plain, c.key, kIv);
        ASSERT_TRUE(enc.has_value());
        EXPECT_EQ(*enc, c.base64) << c.plain;
        // Decrypts the expected text, not the output of the call above, so matching mistakes in
        // both directions cannot cancel out.
        const auto dec = AesCbcDecrypt(c.base64, c.key, kIv);
        ASSERT_TRUE(dec.has_value()) << c.base64;
        EXPECT_EQ(*dec, c.plain);
    }
    // PKCS7 always adds padding. Empty input becomes one block of 16 bytes, which is 24 Base64
    // characters; a full block of 16 gains a second one, and 32 bytes make 44 characters.
    EXPECT_EQ(AesCbcEncrypt("", kKey128, kIv)->size(), 24u);
    EXPECT_EQ(AesCbcEncrypt("0123456789ABCDEF", kKey128, kIv)->size(), 44u);
}

TEST(Crypto, AesRoundTripOfUtf8AndLongText) {
    // The text is 1022 bytes long, so it spans 64 blocks with just two bytes of padding in the
    // last.
    const std::string text = std::string(1000, 'x') + " \xc3\xa9t\xc3\xa9 {\"coins\":12345}";
    const auto enc = AesCbcEncrypt(text, kKey128, kIv);
    ASSERT_TRUE(enc.has_value());
    EXPECT_EQ(AesCbcDecrypt(*enc, kKey128, kIv), text);
}

TEST(Crypto, AesDecryptFailuresAreErrorsNotGarbage) {
    engine::LogCapture capture;
    const std::string good = "ZHaFSAB67589JY5cNM3CG94KEmhDbhWUNPwh3jaW2Sg=";
    const std::string otherKey = FromHex("000102030405060708090a0b0c0d0e0f");
    // the last block's padding byte broken: valid Base64, whole blocks, bad PKCS7
    auto raw = *Base64Decode(good);
    // XOR with a nonzero mask is sure to change the byte, while the length stays at 32, so the
    // block-size check still passes and the padding check has to catch it.
    raw.back() = static_cast<char>(raw.back() ^ 0x5a);
    struct Case {
        std::string text, key, iv;
    };
    // Keys, texts and ivs are all fixed, so what the wrong key makes of the padding is the same on
    // every run and not left to chance.
    const std::vector<Case> cases = {
        {good, otherKey, kIv},                 // wrong key
        {Base64Encode(raw), kKey128, kIv},     // bad padding
        {"not base64!", kKey128, kIv},         // bad Base64
        {Base64Encode("short"), kKey128, kIv}, // not whole blocks
        {"", kKey128, kIv},                    // nothing at all
        {good, "short key", kIv},              // key size
        {good, kKey128, "short iv"},           // iv size
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(AesCbcDecrypt(c.text, c.key, c.iv).has_value()) << c.text;
    }
    // Each of the seven failures must log exactly one warning. The count is taken before the
    // encryption below, so anything that call logs stays out of it.
    EXPECT_EQ(capture.Count(engine::LogType::Warning), static_cast<int>(cases.size()));
    EXPECT_FALSE(AesCbcEncrypt("x", "bad", kIv).has_value());
}

} // namespace
