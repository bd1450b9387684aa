// The game's fonts: the rounded Japanese font found through fontconfig
// (Motoya L Maruberi, IPA Gothic as the fallback) or a path set at start, and
// a proportional rounded Latin face (Comfortaa) for texts written only in
// ASCII (the logo, "OK", English prompts), whose letters the Japanese font
// sets at fixed width; each opened once per pixel size, and a cache of
// rendered text lines as white textures (tinted when drawn), dropped when not
// drawn for a while. Without the Latin face everything uses the Japanese one.
// Main thread only.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/vector_math.h"

namespace engine {

class FontLibrary {
 public:
  enum class Face { Japanese, Latin };
  // The face a whole text is set in: Latin when every character is ASCII.
  static Face FaceFor(std::string_view text);

  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font file fontconfig finds for the game (empty when none).
  static std::string FindFontFile();
  // The Latin face's file fontconfig finds (empty when none).
  static std::string FindLatinFontFile();
  // Uses this file instead of asking fontconfig (a setting).
  void SetFontFile(std::string path) { path_ = std::move(path); }
  const std::string& FontFile();

  TTF_Font* Font(int pixelSize, Face face = Face::Japanese);
  // Width in pixels of `text` at `pixelSize`, in `face` (by default the text's own).
  float Measure(std::string_view text, int pixelSize);
  float Measure(std::string_view text, int pixelSize, Face face);

  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // The rendered line, white on transparent; `outline` pixels of outline make a heading's rim.
  Line Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int outline = 0);
  Line Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int outline, Face face);
  // Frees lines not rendered since the previous call (once a frame).
  void Sweep();

 private:
  struct Entry {
    Line line;
    bool used = true;
  };
  const std::string& LatinFontFile();

  std::string path_;
  bool searched_ = false;
  std::string latinPath_;
  bool latinSearched_ = false;
  std::map<std::pair<int, Face>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, Face>, Entry> lines_;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
