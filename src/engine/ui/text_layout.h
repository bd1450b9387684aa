// Breaking a UTF-8 text into lines that fit a width: at spaces between Latin
// words, between any two Japanese characters, and never before closing
// punctuation or small kana; explicit newlines always break.
// Pure; any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of text in pixels.
using MeasureText = std::function<float(std::string_view)>;

std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const MeasureText& measure);

}  // namespace engine
