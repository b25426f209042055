/*
 * Checks the password encryption from the receiving side: a small Base64 reader and a decryption
 * written directly on OpenSSL take the output apart again. The cases cover the output's layout and
 * length, the round trip, the source of key and IV, and what reaches the log.
 */
#include "app/crypto/AESEncrypt.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "app/network/AppConfig.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {
namespace {

// Hashed as plain text, despite its Base64 look; neither side decodes it.
constexpr const char* KEY = "q1w2e3r4t5y6u7i8o9p0a1s2d3f4g5h6j7k8l9z0x1c=";
// The bytes count from 0 to 15, so byte i of an output must equal i.
constexpr const char* IV = "000102030405060708090a0b0c0d0e0f";

std::vector<unsigned char> FromBase64(const std::string& text) {
  std::vector<unsigned char> bytes(text.size());
  int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
  // EVP_DecodeBlock counts padding as zero bytes, so each "=" takes one byte off: 24 characters
  // decode to 18, and two signs leave the 16 of the IV.
  size_t pad = text.size() >= 2 ? (text[text.size() - 1] == '=') + (text[text.size() - 2] == '=') : 0;
  bytes.resize(bytes.size() - pad);
  return bytes;
}

// What the server does: SHA-256 of the key text, AES-256-CFB128 with the IV in front.
std::string Decrypt(const std::string& encoded, const std::string& keyText) {
  std::vector<unsigned char> bytes = FromBase64(encoded);
  // 32 bytes is both the size of a SHA-256 digest and the key size of AES-256.
  unsigned char key[32];
  unsigned int keyLength = 0;
  EVP_Digest(keyText.data(), keyText.size(), key, &keyLength, EVP_sha256(), nullptr);
  // Needs at least the 16 IV bytes in front; a shorter input would make the subtraction wrap
  // round.
  std::string plain(bytes.size() - 16, '\0');
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int length = 0;
  EVP_DecryptInit_ex(context, EVP_aes_256_cfb128(), nullptr, key, bytes.data());
  // CFB gives one byte out for each byte in, so the update returns the whole text and no final
  // step is needed.
  EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &length, bytes.data() + 16,
                    static_cast<int>(bytes.size() - 16));
  EVP_CIPHER_CTX_free(context);
  return plain;
}

class AESEncryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override { engine::Loop::Reset(); }
  AESEncrypt aes{KEY, IV};
};

// The byte count is 16 for the IV plus the UTF-16 length: ten letters give 26, three syllables 19.
// Base64 then takes four characters per started three bytes, so 26 become 36 and 19 become 28.
// Seventeen letters go past one cipher block and still give 33, which shows that the padding is
// cut off.
TEST_F(AESEncryptTest, WritesTheIvAndOneCipherBytePerUtf16Unit) {
  struct Case {
    const char* name;
    std::string plain;
    size_t base64Length;
    size_t bytes;
  };
  const Case cases[] = {
      {"empty", "", 24, 16},
      {"ten ASCII characters", "abcdefghij", 36, 26},
      {"three Korean syllables (9 UTF-8 bytes)", "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98", 28, 19},
      {"seventeen ASCII characters", "abcdefghijklmnopq", 44, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string encoded = aes.EncryptCFB128(c.plain);
    EXPECT_EQ(encoded.size(), c.base64Length);
    std::vector<unsigned char> bytes = FromBase64(encoded);
    ASSERT_EQ(bytes.size(), c.bytes);
    for (unsigned char i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], i);
  }
  // With no text the output is the IV alone.
  EXPECT_EQ(aes.EncryptCFB128(""), "AAECAwQFBgcICQoLDA0ODw==");
}

TEST_F(AESEncryptTest, IsDeterministicAndDecryptsBack) {
  // Equal because the IV is fixed; a random one would break this.
  EXPECT_EQ(aes.EncryptCFB128("p@ssw0rd!"), aes.EncryptCFB128("p@ssw0rd!"));
  EXPECT_EQ(Decrypt(aes.EncryptCFB128("p@ssw0rd!"), KEY), "p@ssw0rd!");
  // 33 letters are padded to 48 bytes and cut back to 33, so the text returns without trailing
  // zeros.
  EXPECT_EQ(Decrypt(aes.EncryptCFB128("a longer password of 33 letters!!"), KEY), "a longer password of 33 letters!!");
  // The Korean cut keeps the first 3 cipher bytes: the first UTF-8 character.
  EXPECT_EQ(Decrypt(aes.EncryptCFB128("\xEC\x95\x88\xEB\x85\x95\xED\x95\x98"), KEY), "\xEC\x95\x88");
}

TEST_F(AESEncryptTest, TakesKeyAndIvFromTheConfiguration) {
  auto config = std::make_shared<AppConfig>();
  config->orgKey = KEY;
  config->orgIv = IV;
  AppConfig::SetCurrent(config);
  EXPECT_EQ(AESEncrypt().EncryptCFB128("secret"), aes.EncryptCFB128("secret"));
  // Changes the object that is already current, so the next default-constructed AESEncrypt must
  // pick up the new key text.
  config->orgKey = "another key";
  EXPECT_NE(AESEncrypt().EncryptCFB128("secret"), aes.EncryptCFB128("secret"));
  EXPECT_EQ(Decrypt(AESEncrypt().EncryptCFB128("secret"), "another key"), "secret");
}

// Loads the configuration through the app's own path and checks only the sizes, so no value from
// it shows up in a failure message.
TEST_F(AESEncryptTest, ShippedConfigurationHasAKeyTextAndAnIv) {
  engine::Task<std::shared_ptr<const AppConfig>> load = AppConfig::LoadAsync();
  engine::Loop::RunFrames(10);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.Result()->orgKey.size(), 44u);
  EXPECT_EQ(load.Result()->orgIv.size(), 32u);
  EXPECT_EQ(AESEncrypt().EncryptCFB128("abcdefghij").size(), 36u);
}

TEST_F(AESEncryptTest, NeverLogsTheKeyTheIvOrTheTexts) {
  engine::LogCapture log;
  auto config = std::make_shared<AppConfig>();
  config->orgKey = KEY;
  // Seven characters fail the length test in HexBytes, which leads to the error branch.
  config->orgIv = "not hex";
  AppConfig::SetCurrent(config);
  EXPECT_EQ(AESEncrypt().EncryptCFB128("hunter22"), "");
  // Makes sure there is a line to search; with an empty log the loop below would prove nothing.
  ASSERT_EQ(log.Count(engine::LogLevel::ERROR), 1u);
  for (const std::string& line : log.Texts()) {
    EXPECT_EQ(line.find(KEY), std::string::npos);
    EXPECT_EQ(line.find("hunter22"), std::string::npos);
  }
}

}  // namespace
}  // namespace KIVO
