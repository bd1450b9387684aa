// The game's fonts: the rounded Japanese font found through fontconfig
// (Motoya L Maruberi, IPA Gothic as the fallback) or a path set at start,
// opened once per pixel size, and a cache of rendered text lines as white
// textures (tinted when drawn), dropped when not drawn for a while.
// Main thread only.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/render/vector_math.h"

namespace engine {

class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font file fontconfig finds for the game (empty when none).
  static std::string FindFontFile();
  // Uses this file instead of asking fontconfig (a setting).
  void SetFontFile(std::string path) { path_ = std::move(path); }
  const std::string& FontFile();

  TTF_Font* Font(int pixelSize);
  // Width in pixels of `text` at `pixelSize`.
  float Measure(std::string_view text, int pixelSize);

  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // The rendered line, white on transparent; `outline` pixels of outline make a heading's rim.
  Line Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int outline = 0);
  // Frees lines not rendered since the previous call (once a frame).
  void Sweep();

 private:
  struct Entry {
    Line line;
    bool used = true;
  };
  std::string path_;
  bool searched_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, Entry> lines_;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
