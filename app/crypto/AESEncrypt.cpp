/*
 * Turns a password into the text the server expects. The IV is parsed from hexadecimal and the key
 * hashed from its text at each call; the password is then padded, encrypted, cut and encoded
 * behind the IV. Failures are logged without the values and give an empty string, which a success
 * never does, since the IV is always in front.
 */
#include "app/crypto/AESEncrypt.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/network/AppConfig.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/Unicode.h"

namespace KIVO {
namespace {

constexpr size_t BLOCK = 16;

// Gives nothing unless the text is exactly 32 hexadecimal digits, in either case; a prefix such as
// "0x" or a space is refused.
std::optional<std::vector<unsigned char>> HexBytes(const std::string& hex) {
  if (hex.size() != 2 * BLOCK) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Two digits make one byte: "1f" is 1 * 16 + 15 = 31.
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return bytes;
}

std::vector<unsigned char> Sha256(const std::string& text) {
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  // The buffer has room for the largest digest, so it is cut to the 32 bytes that SHA-256 writes.
  digest.resize(length);
  return digest;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  // Four characters for each started group of three bytes: 26 bytes give 4 * 9 = 36. The zero that
  // EVP_EncodeBlock adds falls on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return text;
}

}  // namespace

// Copies both texts at construction, so an existing object keeps its key when the configuration
// changes.
AESEncrypt::AESEncrypt() : AESEncrypt(AppConfig::Current()->orgKey, AppConfig::Current()->orgIv) {}

AESEncrypt::AESEncrypt(std::string orgKey, std::string orgIv) : ORG_KEY(std::move(orgKey)), ORG_IV(std::move(orgIv)) {}

std::string AESEncrypt::EncryptCFB128(const std::string& plain) const {
  std::optional<std::vector<unsigned char>> iv = HexBytes(ORG_IV);
  if (!iv) {
    engine::Log::Error("The password IV of the app configuration is not 32 hexadecimal digits.");
    return {};
  }
  std::vector<unsigned char> key = Sha256(ORG_KEY);
  // The zero padding the server expects; CFB maps each byte to one byte, so only the cut shows it.
  std::vector<unsigned char> padded(plain.begin(), plain.end());
  // Rounds up to whole blocks: 0 stays 0, 10 becomes 16, 16 stays 16 and 17 becomes 32.
  padded.resize((padded.size() + BLOCK - 1) / BLOCK * BLOCK, 0);
  std::vector<unsigned char> cipher(padded.size() + BLOCK);
  int length = 0, finalLength = 0;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // The chain stops at the first failure, so a null context reaches no OpenSSL call.
  bool ok = context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_cfb128(), nullptr, key.data(), iv->data()) == 1 &&
            EVP_EncryptUpdate(context.get(), cipher.data(), &length, padded.data(), static_cast<int>(padded.size())) == 1 &&
            EVP_EncryptFinal_ex(context.get(), cipher.data() + length, &finalLength) == 1;
  if (!ok) {
    engine::Log::Error("The password could not be encrypted.");
    return {};
  }
  size_t units = engine::text::ToUtf16(plain).size();
  std::vector<unsigned char> output(*iv);
  // Three Korean syllables are 9 UTF-8 bytes but 3 units, so 3 cipher bytes are kept. The minimum
  // keeps the range inside the padded length.
  output.insert(output.end(), cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(std::min(units, padded.size())));
  return Base64(output);
}

}  // namespace KIVO
