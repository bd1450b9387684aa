/*
 * Encrypt fills the text to whole blocks, ciphers it and encodes the result; Decrypt runs the same
 * steps backwards. Both go through RunCipher, which reads the current key on each call, so a text
 * opens only under the key that was set when it was encrypted.
 */
#include "game/storage/crypt.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

#include "engine/log.h"
#include "game/storage/base64.h"
#include "game/storage/save_settings.h"

namespace quibbo {

namespace {

constexpr std::size_t kBlock = 16;

// An empty slot means that no key has been chosen yet; AesKey then fills it from the settings.
std::optional<std::string>& KeySlot() {
  static std::optional<std::string> key;
  return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass of AES-128-CBC over whole blocks, padding off; none on an OpenSSL failure.
std::optional<std::string> RunCipher(std::string_view input, bool encrypt) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const auto* key = reinterpret_cast<const unsigned char*>(Crypt::AesKey().data());
  const auto* iv = reinterpret_cast<const unsigned char*>(Crypt::AesIV().data());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // With padding on, OpenSSL would add a whole block to input that is already aligned, and would
  // reject zero-filled text when decrypting.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  // One spare block, as EVP_CipherUpdate may need more room than its input; the resize below trims
  // it.
  std::string out(input.size() + kBlock, '\0');
  int length = 0;
  int tail = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), dst, &length, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), dst + length, &tail) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(length + tail));
  return out;
}

}  // namespace

const std::string& Crypt::AesKey() {
  auto& key = KeySlot();
  // The default is copied once, so later settings take effect only after ResetKey.
  if (!key) key = CurrentSaveSettings().defaultKey;
  return *key;
}

const std::string& Crypt::AesIV() { return CurrentSaveSettings().aesIV; }

bool Crypt::SetKey16(std::string_view text) {
  if (text.size() < kBlock) {
    engine::LogError("save key too short; key unchanged");
    return false;
  }
  KeySlot() = std::string(text.substr(0, kBlock));
  return true;
}

void Crypt::ResetKey() { KeySlot().reset(); }

std::optional<std::string> Crypt::Encrypt(std::string_view text) {
  engine::LogDebug("Encrypt");
  std::string padded(text);
  // 20 bytes become (20 + 15) / 16 * 16 = 32, while 32 stay 32. No length is stored, so Decrypt
  // can't tell this filling from zero bytes of the text.
  padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, '\0');
  auto cipher = RunCipher(padded, true);
  if (!cipher) return std::nullopt;
  return Base64Encode(*cipher);
}

std::optional<std::string> Crypt::Decrypt(std::string_view base64) {
  engine::LogDebug("Decrypt");
  auto bytes = Base64Decode(base64);
  if (!bytes || bytes->size() % kBlock != 0) return std::nullopt;
  // A wrong key is not noticed here: it yields meaningless bytes, not none.
  return RunCipher(*bytes, false);
}

}  // namespace quibbo
