#include "engine/ui/font_library.h"

#include <fontconfig/fontconfig.h>

#include "engine/log.h"

namespace engine {
namespace {

std::string Match(const char* family) {
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return file;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* fam = nullptr;
    FcChar8* path = nullptr;
    // fontconfig always answers something; keep it only when it is the family asked for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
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
  for (auto& [key, entry] : lines_) SDL_DestroyTexture(entry.line.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

FontLibrary::Face FontLibrary::FaceFor(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return Face::Japanese;
  }
  return Face::Latin;
}

std::string FontLibrary::FindFontFile() {
  std::string file;
  for (const char* family : {"MotoyaLMaru", "IPAGothic", "IPAPGothic"}) {
    file = Match(family);
    if (!file.empty()) break;
  }
  // Each search runs once; fontconfig's caches are not needed afterwards (it sets up again on the next).
  FcFini();
  return file;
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

const std::string& FontLibrary::LatinFontFile() {
  if (!latinSearched_) {
    latinSearched_ = true;
    latinPath_ = FindLatinFontFile();
    if (latinPath_.empty()) LogInfo("no Latin font found (install fonts-comfortaa); Latin text uses the Japanese font");
  }
  return latinPath_;
}

const std::string& FontLibrary::FontFile() {
  if (path_.empty() && !searched_) {
    searched_ = true;
    path_ = FindFontFile();
    if (path_.empty()) LogError("no Japanese font found (install fonts-motoya-l-maruberi or fonts-ipafont-gothic)");
  }
  return path_;
}

TTF_Font* FontLibrary::Font(int pixelSize, Face face) {
  pixelSize = std::max(pixelSize, 1);
  if (face == Face::Latin && LatinFontFile().empty()) face = Face::Japanese;
  auto key = std::pair{pixelSize, face};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    LogError(std::string("fonts: ") + TTF_GetError());
    return nullptr;
  }
  const std::string& file = face == Face::Latin ? LatinFontFile() : FontFile();
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!font && !file.empty()) LogError("cannot open font " + file + ": " + TTF_GetError());
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = font;
  return font;
}

float FontLibrary::Measure(std::string_view text, int pixelSize) {
  return Measure(text, pixelSize, FaceFor(text));
}

float FontLibrary::Measure(std::string_view text, int pixelSize, Face face) {
  TTF_Font* font = Font(pixelSize, face);
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
  return static_cast<float>(w);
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
  TTF_Font* font = Font(pixelSize, face);
  if (font && !text.empty()) {
    TTF_SetFontOutline(font, outline);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (surface) {
      line.texture = SDL_CreateTextureFromSurface(renderer, surface);
      line.width = surface->w;
      line.height = surface->h;
      SDL_FreeSurface(surface);
      if (line.texture) {
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
      }
    }
  }
  lines_[key] = {line, true};
  return line;
}

void FontLibrary::Sweep() {
  for (auto it = lines_.begin(); it != lines_.end();) {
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
