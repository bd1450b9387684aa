/*
 * Edits UTF-8 text in whole characters, each a first byte plus the continuation bytes after it.
 * Counting, inserting and erasing all cut at these boundaries. SetText goes through Insert, so the
 * limit and the control-character filter hold for both.
 */
#include "engine/ui/text_edit.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character starting at `pos` (1 for a stray byte).
std::size_t CharBytes(std::string_view s, std::size_t pos) {
  std::size_t n = 1;
  while (pos + n < s.size() && IsContinuation(static_cast<unsigned char>(s[pos + n]))) ++n;
  return n;
}

}  // namespace

std::size_t TextEdit::CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharBytes(text, pos)) ++count;
  return count;
}

bool TextEdit::SetText(std::string_view text) {
  std::string before = std::move(text_);
  // Insert appends and counts what is already there, so the moved-from string must be emptied
  // first.
  text_.clear();
  Insert(text);
  return text_ != before;
}

bool TextEdit::Insert(std::string_view typed) {
  std::size_t length = Length();
  bool changed = false;
  for (std::size_t pos = 0; pos < typed.size();) {
    std::size_t n = CharBytes(typed, pos);
    if (characterLimit > 0 && length >= characterLimit) break;
    auto lead = static_cast<unsigned char>(typed[pos]);
    if (lead >= 0x20 && lead != 0x7F) {
      text_.append(typed.substr(pos, n));
      ++length;
      changed = true;
    }
    pos += n;
  }
  return changed;
}

bool TextEdit::Backspace() {
  if (text_.empty()) return false;
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  // `end` is now at the character's first byte: with "a" and a 3-byte character it went from 3 to
  // 1, leaving "a".
  text_.erase(end);
  return true;
}

}  // namespace engine
