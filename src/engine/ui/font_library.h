// The game's fonts: the rounded Japanese font found through fontconfig
// (Motoya L Maruberi, IPA Gothic as the fallback) or a path set at start,
// and a proportional rounded Latin face (Comfortaa) for texts written only in
// ASCII (the logo, "OK", English prompts), whose letters the Japanese font
// sets at fixed width; each opened once per pixel size, and a cache of
// rendered text lines as white textures (tinted when drawn), dropped when not
// drawn for a while. A character the game's font lacks (the rounded font has
// no "♥") is drawn from IPA Gothic when that has it, in the same line.
// Without the Latin face everything uses the Japanese one. Main thread only.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

  TTF_Font* Font(int pixelSize);
  // The font for the characters the game's font lacks, or null when none is installed.
  TTF_Font* FallbackFont(int pixelSize);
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
  // Pieces of a line that one font draws: the fallback's where the game's font lacks a glyph.
  struct Run {
    std::string text;
    TTF_Font* font;
  };
  std::vector<Run> Runs(std::string_view text, int pixelSize, Face face);
  // The Latin face at that size, or null when it is not installed.
  TTF_Font* LatinFont(int pixelSize);
  TTF_Font* Open(const std::string& path, int pixelSize, int slot);
  // The line as one white surface (the caller frees it), or null.
  SDL_Surface* RenderSurface(const std::string& text, int pixelSize, int outline, Face face);

  std::string path_;
  std::string fallbackPath_;
  bool searched_ = false;
  bool fallbackSearched_ = false;
  std::string latinPath_;
  bool latinSearched_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, Face>, Entry> lines_;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
