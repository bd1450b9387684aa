// The text of an input field being edited: committed text limited to a
// number of characters (code points), the IME's composition shown after it
// but not yet part of it, control characters dropped. Pure; one owner.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextEdit {
 public:
  // 0: no limit. A limit never cuts a character in two.
  std::size_t characterLimit = 0;

  const std::string& Text() const { return text_; }
  // Replaces the text (cut to the limit); true when it changed.
  bool SetText(std::string_view text);
  // Appends typed text up to the limit; true when the text changed.
  bool Insert(std::string_view typed);
  // Removes the last character; true when there was one.
  bool Backspace();
  void SetComposition(std::string composition) { composition_ = std::move(composition); }
  const std::string& Composition() const { return composition_; }
  std::size_t Length() const { return CountCharacters(text_); }

  static std::size_t CountCharacters(std::string_view text);

 private:
  std::string text_;
  std::string composition_;
};

}  // namespace engine
