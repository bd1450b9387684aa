// quibbo-tool strokes decode|split: read stroke words as the game reads them.
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/canvas/stroke_arrays.h"
#include "tools/tool/tool_args.h"
#include "tools/tool/tool_command.h"

namespace quibbo {

namespace {

// Converts the whole list before returning, so a bad word stops either command before it has
// printed a line. Words are counted from 1 in messages: texts[0] is "WORD 1".
std::vector<std::int32_t> ParseWords(const std::vector<std::string>& texts) {
  std::vector<std::int32_t> words;
  for (std::size_t n = 0; n < texts.size(); ++n) {
    words.push_back(ParseWord32(texts[n], "WORD " + std::to_string(n + 1)));
  }
  return words;
}

// CodeXName returns null for a code it has no name for; the number is printed then, so a word with
// an unknown code still decodes.
std::string CodeText(CodeX code) {
  const char* name = CodeXName(code);
  return name != nullptr ? name : std::to_string(static_cast<int>(code));
}

void RunDecode(const std::vector<std::string>& texts) {
  for (std::int32_t word : ParseWords(texts)) {
    DrawPointData point(word);
    std::cout << point.sec10 << ' ' << point.x << ' ' << point.y << ' ' << CodeText(point.Code()) << '\n';
  }
}

// missing is not the same as no words: without it an empty list goes through SplitFlatStrokes as
// an empty array, with it the drawing comes from MissingStrokesDrawing.
struct SplitArgs {
  std::vector<std::string> words;
  bool missing = false;
};

void RunSplit(const SplitArgs& args) {
  if (args.missing && !args.words.empty()) throw UsageError("--missing takes no WORD");
  std::vector<std::string> texts = args.words;
  // "-" means standard input only as the sole word; among others it goes to ParseWord32 like them.
  // The input is split at white space only, without the commas or brackets the render command
  // accepts, and an empty input is an empty array.
  if (texts.size() == 1 && texts[0] == "-") {
    texts.assign(std::istream_iterator<std::string>(std::cin), std::istream_iterator<std::string>());
  }
  Drawing drawing = args.missing ? MissingStrokesDrawing() : SplitFlatStrokes(ParseWords(texts));
  for (const auto& line : drawing) {
    // Empty before the first word and a space afterwards, so no line ends in a blank. A line that
    // encodes to no words still prints its line break.
    const char* separator = "";
    for (std::int32_t word : EncodeLine(line)) {
      std::cout << separator << word;
      separator = " ";
    }
    std::cout << '\n';
  }
}

}  // namespace

void AddStrokesCommand(CLI::App& command) {
  auto* cmd = &command;
  cmd->require_subcommand(1);

  // Shared with the callback, which runs during parse when this function has already returned.
  auto decodeWords = std::make_shared<std::vector<std::string>>();
  auto* decode = cmd->add_subcommand("decode", "Print SEC10 X Y CODE for each stroke word");
  decode->add_option("WORD", *decodeWords, "stroke words (signed or unsigned 32-bit)")->required();
  decode->callback([decodeWords] { RunDecode(*decodeWords); });

  auto split = std::make_shared<SplitArgs>();
  auto* splitCmd = cmd->add_subcommand("split", "Split a flat stroke array into lines, one output line per line");
  // Left optional, since --missing takes no words and an empty array is valid input.
  splitCmd->add_option("WORD", split->words, "the flat array's words, or - to read them from standard input");
  splitCmd->add_flag("--missing", split->missing, "the doodle has no stroke array at all");
  splitCmd->callback([split] { RunSplit(*split); });
}

}  // namespace quibbo
