/*
 * Cuts a text at its newlines and, when a width is given, fills each line greedily with as many
 * glyphs as fit. BreakLines walks the paragraphs and hands each one to BreakParagraph, which works
 * on the decoded glyphs from Split, so that a cut does not fall inside a UTF-8 sequence. Every
 * paragraph adds at least one line, so even an empty text gives one empty line.
 */
#include "engine/ui/text_layout.h"

#include <cstdint>

namespace engine {
namespace {

// Byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The lead byte's length bits are masked off and each later byte gives six bits: E3 81 82 becomes
// 0x3000 + 0x40 + 0x02 = 0x3042.
char32_t Decode(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0);
  }
}

bool IsWide(char32_t c) { return c >= 0x2E80; }

// Characters a line must not start with.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー）」』】〉》ゃゅょっぁぃぅぇぉャュョッァィゥェォ!?.,)";
  return kClosing.find(c) != std::u32string_view::npos;
}

struct Glyph {
  std::string_view bytes;
  char32_t code;
};

std::vector<Glyph> Split(std::string_view text) {
  std::vector<Glyph> glyphs;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    glyphs.push_back({text.substr(i, n), Decode(text.substr(i, n))});
    i += n;
  }
  return glyphs;
}

// Whether a line may break before glyph k.
bool BreakBefore(const std::vector<Glyph>& g, std::size_t k) {
  if (k == 0 || k >= g.size() || NoLineStart(g[k].code)) return false;
  return g[k - 1].code == U' ' || IsWide(g[k].code) || IsWide(g[k - 1].code);
}

void BreakParagraph(std::string_view text, float maxWidth, const MeasureText& measure,
                    std::vector<std::string>& lines) {
  std::vector<Glyph> g = Split(text);
  std::size_t start = 0;
  while (start < g.size()) {
    std::size_t lastBreak = start, end = start;
    std::string line;
    while (end < g.size()) {
      std::string candidate = line + std::string(g[end].bytes);
      // The first glyph is taken unmeasured, even if it is wider than maxWidth, so that the outer
      // loop always moves on.
      if (end > start && measure(candidate) > maxWidth) break;
      line = std::move(candidate);
      ++end;
      if (BreakBefore(g, end)) lastBreak = end;
    }
    // With room for four glyphs of equal width, "ab cd" overflows at end = 4 and goes back to
    // lastBreak = 3, giving "ab" and "cd".
    if (end < g.size() && lastBreak > start) end = lastBreak;  // else: one long word, cut where it overflows
    std::string out;
    for (std::size_t k = start; k < end; ++k) out += g[k].bytes;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    lines.push_back(std::move(out));
    start = end;
    while (start < g.size() && g[start].code == U' ') ++start;
  }
  if (g.empty()) lines.emplace_back();
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const MeasureText& measure) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    std::size_t nl = text.find('\n', from);
    std::string_view paragraph = text.substr(from,
                                             nl == std::string_view::npos ? std::string_view::npos : nl - from);
    if (maxWidth > 0) {
      BreakParagraph(paragraph, maxWidth, measure, lines);
    } else {
      lines.emplace_back(paragraph);
    }
    if (nl == std::string_view::npos) break;
    // After a final newline this equals text.size(), where substr gives an empty last paragraph:
    // "a" plus a newline makes two lines.
    from = nl + 1;
  }
  return lines;
}

}  // namespace engine
