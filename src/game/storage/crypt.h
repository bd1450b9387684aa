// Encrypts and decrypts the save file's text: AES-128-CBC with the current text
// key and the fixed IV of the save settings, zero padding, Base64. Only the save
// store calls it. Main thread only (the key is a process-wide field).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quibbo {

class Crypt {
 public:
  Crypt() = delete;

  // The current 16-byte key: the settings' default until the store sets the install key.
  static const std::string& AesKey();
  static const std::string& AesIV();

  // Keeps the first 16 bytes of `text` as the key. A shorter text is refused
  // (an error line, false) and the key stays as it was.
  static bool SetKey16(std::string_view text);
  // Back to the settings' default key (tests).
  static void ResetKey();

  // The Base64 text of the encrypted bytes. A final partial block is filled with
  // zero bytes; a text whose length is a multiple of 16 gets no padding. None only
  // when OpenSSL itself fails.
  static std::optional<std::string> Encrypt(std::string_view text);
  // The decrypted bytes, exactly as many as the ciphertext, trailing zero padding
  // included. None when the text is not Base64 or not whole blocks.
  static std::optional<std::string> Decrypt(std::string_view base64);
};

}  // namespace quibbo
