/*
 * Builds the whole WAV file in memory, header first, then samples. Numbers are written byte by
 * byte, low byte first, so the result doesn't depend on the machine's byte order.
 */
#include "engine/audio/wav_file.h"

#include <cstdint>

namespace engine {
namespace {

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string EncodeWav(const Pcm16& pcm, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field: the 44-byte header less 8, plus the data. 100 samples give
  // 236.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two bytes.
  PutU32(out, static_cast<std::uint32_t>(rate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (std::int16_t s : pcm) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine
