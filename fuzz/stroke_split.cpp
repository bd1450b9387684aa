// Splits arbitrary stroke arrays the way a stored doodle is read back, and
// checks that the lines are exactly the closed runs of the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/canvas/stroke_arrays.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);

  quibbo::Drawing drawing = quibbo::SplitFlatStrokes(words);
  std::vector<std::int32_t> rejoined;
  for (const auto& line : drawing) {
    Require(!line.empty());
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto& point = line[i];
      Require(point.sec10 >= 0 && point.sec10 <= 4095 && point.x >= 0 && point.x <= 1023 && point.y >= 0 &&
              point.y <= 1023);
      bool closes = point.x > static_cast<std::int16_t>(quibbo::CodeX::Init);
      Require(closes == (i + 1 == line.size()));
      rejoined.push_back(point.GetData32());
    }
  }
  // The lines are the input up to its last closing word, nothing changed.
  Require(rejoined.size() <= words.size());
  Require(std::equal(rejoined.begin(), rejoined.end(), words.begin()));
  Require(quibbo::EncodeLine(quibbo::DecodeLine(words)) == words);
  if (drawing.size() >= quibbo::kMinLinesToFlatten) Require(quibbo::FlattenDrawing(drawing) == rejoined);
  return 0;
}
