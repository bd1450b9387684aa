/*
 * Turns a map into save-file bytes and back: encoding runs JSON, cipher, then byte order mark and
 * newline, and decoding undoes these in reverse, naming the stage that failed.
 */
#include "game/storage/save_file.h"

#include "game/storage/crypt.h"
#include "game/storage/serialization.h"

namespace quibbo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

DecodedSaveFile Failure(std::string reason) { return DecodedSaveFile{std::nullopt, std::move(reason)}; }

}  // namespace

std::string SaveJson(const SaveMap& map) { return Serialization<std::string, std::string>(map).ToJson(); }

std::optional<std::string> EncodeSaveFile(const SaveMap& map) {
  auto base64 = Crypt::Encrypt(SaveJson(map));
  if (!base64) return std::nullopt;
  return std::string(kByteOrderMark) + *base64 + "\n";
}

DecodedSaveFile DecodeSaveFile(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  auto plain = Crypt::Decrypt(bytes);
  if (!plain) return Failure("not Base64 of whole cipher blocks");
  // This view points into `plain`, so trimming copies nothing and `plain` must stay alive until
  // FromJson returns. An empty map's JSON is 23 bytes, filled to 32, so nine zeros come off here.
  std::string_view json(*plain);
  while (!json.empty() && json.back() == '\0') json.remove_suffix(1);
  auto form = Serialization<std::string, std::string>::FromJson(json);
  if (!form) return Failure("not the store's JSON (wrong key or damaged)");
  return DecodedSaveFile{form->ToDictionary(), {}};
}

}  // namespace quibbo
