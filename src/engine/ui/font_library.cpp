/*
 * Turns text into widths and cached white line textures. Render and Measure pick a face, Runs
 * splits the text by the font that draws each piece, and RenderSurface sets the pieces side by
 * side before they become one texture. Font files are looked up on first need and opened fonts
 * stay in fonts_ until destruction, while a line in lines_ lasts only as long as Render keeps
 * asking for it between calls of Sweep. The textures belong to one renderer, so a different one
 * empties the line cache.
 */
#include "engine/ui/font_library.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {

std::string Match(const char* family) {
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return file;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  // FcFontMatch expects both substitutions to have been made on the pattern first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* fam = nullptr;
    FcChar8* path = nullptr;
    // fontconfig always answers something; keep it only when it is the family asked for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      // A font can carry several family names, so each is compared, exactly and with case. The
      // path is copied into the string because it points into the match, which is destroyed below.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
        if (std::string(reinterpret_cast<char*>(fam)) == family) file = reinterpret_cast<char*>(path);
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

FontLibrary::~FontLibrary() {
  // Has to run while the renderer and SDL_ttf are still up, since the textures and fonts were made
  // through them.
  for (auto& [key, entry] : lines_) SDL_DestroyTexture(entry.line.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

std::string FontLibrary::FindFontFile() {
  std::string file;
  // In order of preference: the first family that is installed wins.
  for (const char* family : {"MotoyaLMaru", "IPAGothic", "IPAPGothic"}) {
    file = Match(family);
    if (!file.empty()) break;
  }
  // The search runs once; fontconfig's caches are not needed afterwards.
  FcFini();
  return file;
}

FontLibrary::Face FontLibrary::FaceFor(std::string_view text) {
  // Every byte of a non-ASCII UTF-8 character is 0x80 or more, so one such byte settles it without
  // decoding. The unsigned type matters where plain char is signed. Empty text counts as Latin.
  for (unsigned char c : text) {
    if (c >= 0x80) return Face::Japanese;
  }
  return Face::Latin;
}

std::string FontLibrary::FindLatinFontFile() {
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return file;
  // The bold weight: the regular one is too thin beside the Japanese font.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Comfortaa"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* fam = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(fam)) == "Comfortaa" &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcFini();
  return file;
}

TTF_Font* FontLibrary::LatinFont(int pixelSize) {
  // An empty path can mean "not searched" or "not found"; the flag tells them apart, so a missing
  // font is searched for and logged once.
  if (!latinSearched_) {
    latinSearched_ = true;
    latinPath_ = FindLatinFontFile();
    if (latinPath_.empty())
      LogInfo("no Latin font found (install fonts-comfortaa); Latin text uses the Japanese font");
  }
  return latinPath_.empty() ? nullptr : Open(latinPath_, pixelSize, 2);
}

const std::string& FontLibrary::FontFile() {
  // A path given through SetFontFile is not empty and so skips the search.
  if (path_.empty() && !searched_) {
    searched_ = true;
    path_ = FindFontFile();
    if (path_.empty()) LogError("no Japanese font found (install fonts-motoya-l-maruberi or fonts-ipafont-gothic)");
  }
  return path_;
}

TTF_Font* FontLibrary::Open(const std::string& path, int pixelSize, int slot) {
  pixelSize = std::max(pixelSize, 1);
  // Slot 0 is the game's font, 1 the fallback and 2 the Latin face. The path is not in the key, so
  // a slot has to stand for one file.
  auto key = std::pair{pixelSize, slot};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    LogError(std::string("fonts: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (!font && !path.empty()) LogError("cannot open font " + path + ": " + TTF_GetError());
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the same size is not tried and logged again. A failed
  // TTF_Init returns earlier, stores nothing and is retried on the next call.
  fonts_[key] = font;
  return font;
}

TTF_Font* FontLibrary::Font(int pixelSize) { return Open(FontFile(), pixelSize, 0); }

TTF_Font* FontLibrary::FallbackFont(int pixelSize) {
  if (!fallbackSearched_) {
    fallbackSearched_ = true;
    for (const char* family : {"IPAGothic", "IPAPGothic"}) {
      fallbackPath_ = Match(family);
      if (!fallbackPath_.empty()) break;
    }
    FcFini();
    // The same file would lack the same characters, so it is no use as a fallback.
    if (fallbackPath_ == FontFile()) fallbackPath_.clear();
  }
  return fallbackPath_.empty() ? nullptr : Open(fallbackPath_, pixelSize, 1);
}

std::vector<FontLibrary::Run> FontLibrary::Runs(std::string_view text, int pixelSize, Face face) {
  std::vector<Run> runs;
  if (face == Face::Latin) {
    // Latin text stays one run with no check for missing glyphs. Without the Latin font it goes on
    // to the character loop below.
    if (TTF_Font* latin = LatinFont(pixelSize)) {
      runs.push_back({std::string(text), latin});
      return runs;
    }
  }
  TTF_Font* font = Font(pixelSize);
  std::size_t i = 0;
  while (i < text.size()) {
    // One UTF-8 character; a malformed byte stands alone and goes to the game's font.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is shortened, so the reads below stay inside it.
    length = std::min(length, text.size() - i);
    // The mask keeps the lead byte's payload bits, and each following byte adds six. For "♥" (E2
    // 99 A5) the length is 3 and the mask 0x0F, giving 0x2, then 0x99, then 0x2665.
    Uint32 code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    TTF_Font* use = font;
    if (font && code > 0x7F && !TTF_GlyphIsProvided32(font, code)) {
      TTF_Font* fallback = FallbackFont(pixelSize);
      // A character that neither font has stays with the game's font.
      if (fallback && TTF_GlyphIsProvided32(fallback, code)) use = fallback;
    }
    // Neighbours in the same font share a run: "a♥b" makes three runs when the heart comes from
    // the fallback, otherwise one.
    if (runs.empty() || runs.back().font != use) runs.push_back({"", use});
    runs.back().text.append(text.substr(i, length));
    i += length;
  }
  return runs;
}

float FontLibrary::Measure(std::string_view text, int pixelSize) { return Measure(text, pixelSize, FaceFor(text)); }

float FontLibrary::Measure(std::string_view text, int pixelSize, Face face) {
  float width = 0;
  for (const Run& run : Runs(text, pixelSize, face)) {
    int w = 0, h = 0;
    // A run without a font adds no width, just as RenderSurface draws nothing for it.
    if (run.font) TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
    width += static_cast<float>(w);
  }
  return width;
}

SDL_Surface* FontLibrary::RenderSurface(const std::string& text, int pixelSize, int outline, Face face) {
  if (text.empty()) return nullptr;
  std::vector<Run> runs = Runs(text, pixelSize, face);
  std::vector<SDL_Surface*> pieces;
  int width = 0, ascent = 0, descent = 0;
  for (const Run& run : runs) {
    if (!run.font) continue;
    TTF_SetFontOutline(run.font, outline);
    SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    // The font object is shared through fonts_, so an outline left on would also change later
    // measuring and drawing.
    TTF_SetFontOutline(run.font, 0);
    if (!piece) continue;
    pieces.push_back(piece);
    width += piece->w;
    ascent = std::max(ascent, TTF_FontAscent(run.font));
    // Ascents of 20 and 18 with heights of 26 and 28 give descents of 6 and 10: the line is 30
    // high and the second piece starts at y 2.
    descent = std::max(descent, piece->h - TTF_FontAscent(run.font));
  }
  if (pieces.size() <= 1) return pieces.empty() ? nullptr : pieces.front();
  // The pieces side by side on one baseline.
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  std::size_t p = 0;
  for (const Run& run : runs) {
    if (!run.font || p >= pieces.size()) continue;
    SDL_Surface* piece = pieces[p++];
    if (line) {
      // Blending onto the empty surface would multiply the white by its alpha and darken the soft
      // edges; a plain copy keeps colour and alpha.
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - TTF_FontAscent(run.font), piece->w, piece->h};
      SDL_BlitSurface(piece, nullptr, line, &at);
    }
    x += piece->w;
    // Freed even when the joined surface could not be created, so the pieces do not leak.
    SDL_FreeSurface(piece);
  }
  return line;
}

FontLibrary::Line FontLibrary::Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int outline) {
  return Render(renderer, text, pixelSize, outline, FaceFor(text));
}

FontLibrary::Line FontLibrary::Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int outline,
                                      Face face) {
  if (renderer != renderer_) {
    for (auto& [key, entry] : lines_) SDL_DestroyTexture(entry.line.texture);
    lines_.clear();
    renderer_ = renderer;
  }
  auto key = std::tuple{text, pixelSize, outline, face};
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.used = true;
    return it->second.line;
  }
  Line line;
  if (SDL_Surface* surface = RenderSurface(text, pixelSize, outline, face)) {
    line.texture = SDL_CreateTextureFromSurface(renderer, surface);
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    if (line.texture) {
      SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
    }
  }
  // Empty or failed lines are cached too, with a null texture. The cache keeps ownership of the
  // texture: callers must not destroy it, nor hold it past the Sweep that drops the line.
  lines_[key] = {line, true};
  return line;
}

void FontLibrary::Sweep() {
  for (auto it = lines_.begin(); it != lines_.end();) {
    // A line drawn in one frame but not the next has its flag cleared by the first Sweep and is
    // freed by the second.
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine
