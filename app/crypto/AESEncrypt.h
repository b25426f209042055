// The password encryption that the server decrypts: AES-256 in CFB mode with 128-bit feedback, the
// key being the SHA-256 of the key text and the IV fixed, both from the app configuration. The
// output is the Base64 text of the IV followed by the first N cipher bytes, N the password's length
// in UTF-16 code units (the server's stored passwords rest on that cut). Neither the key, the IV nor
// a plain or cipher text is ever logged. Any thread.
#pragma once

#include <string>

namespace KIVO {

class AESEncrypt {
 public:
  // The key text and IV of the current app configuration.
  AESEncrypt();
  AESEncrypt(std::string orgKey, std::string orgIv);

  // "" (with an error logged) only when the configured IV is not 32 hexadecimal digits.
  std::string EncryptCFB128(const std::string& plain) const;

 private:
  std::string ORG_KEY;
  std::string ORG_IV;
};

}  // namespace KIVO
