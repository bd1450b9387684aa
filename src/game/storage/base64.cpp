/*
 * Wraps OpenSSL's block coder, which leaves buffer sizes and padding to its caller. Encoding sizes
 * the output up front; decoding checks the whole text before OpenSSL sees it, then cuts off the
 * bytes that padding stood for.
 */
#include "game/storage/base64.h"

#include <openssl/evp.h>

#include <cctype>

namespace quibbo {

namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string_view TrimSpace(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative char values.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The NUL that
  // EVP_EncodeBlock adds falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  text = TrimSpace(text);
  if (text.size() % 4 != 0) return std::nullopt;
  // Counts two "=" at most; a third stays in the body and fails the alphabet check, as in "A===".
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i + padding < text.size(); ++i) {
    if (!IsAlphabet(text[i])) return std::nullopt;
  }
  if (text.empty()) return std::string();
  // "TQ==" reserves 3 bytes and, less 2 for padding, returns 1.
  std::string out(3 * (text.size() / 4), '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(static_cast<std::size_t>(written) - padding);
  return out;
}

}  // namespace quibbo
