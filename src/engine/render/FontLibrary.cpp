#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {

// Characters the UI shows ("关卡", "球") and a common one; a face must have them all.
constexpr FcChar32 kHanProbe[] = {0x4E00, 0x5173, 0x5361, 0x7403};

bool coversHan(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  return std::all_of(std::begin(kHanProbe), std::end(kHanProbe), [&](FcChar32 c) { return FcCharSetHasChar(chars, c); });
}

bool fontconfigFace(FontFace& out) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh"));
  if (!pattern) {
    FcFini();
    return false;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  bool found = false;
  if (set) {
    for (int i = 0; i < set->nfont && !found; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !coversHan(font)) continue;
      int index = 0;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      out = {reinterpret_cast<const char*>(file), index};
      found = true;
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  FcFini();  // nothing else here uses fontconfig; release its configuration and caches
  return found;
}

}  // namespace

FontFace FontLibrary::locate(const std::string& explicitPath) {
  if (!explicitPath.empty()) return {explicitPath, 0};
  if (const char* env = std::getenv("TUGSHOT_FONT"); env && *env) return {env, 0};
  FontFace face;
  if (fontconfigFace(face)) return face;
  throw std::runtime_error(
      "no font with Chinese characters found: fontconfig has no face for :lang=zh covering Han "
      "(install fonts-wqy-microhei), and TUGSHOT_FONT is not set to a .ttf/.ttc file");
}

FontLibrary::FontLibrary(FontFace face) : face_(std::move(face)) {
  if (!std::filesystem::is_regular_file(face_.path))
    throw std::runtime_error("font " + face_.path + ": no such file");
  if (TTF_Init() != 0) throw std::runtime_error(std::string("font library: cannot start: ") + TTF_GetError());
  try {
    font(32);  // fails early, with the file's name, if the file is no font
  } catch (...) {
    TTF_Quit();
    throw;
  }
}

FontLibrary::~FontLibrary() {
  fonts_.clear();
  TTF_Quit();
}

void FontLibrary::CloseFont::operator()(_TTF_Font* f) const { TTF_CloseFont(f); }

_TTF_Font* FontLibrary::font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second.get();
  TTF_Font* f = TTF_OpenFontIndex(face_.path.c_str(), pixelSize, face_.index);
  if (!f)
    throw std::runtime_error("font " + face_.path + " (face " + std::to_string(face_.index) +
                             "): cannot open: " + TTF_GetError());
  fonts_.emplace(pixelSize, std::unique_ptr<_TTF_Font, CloseFont>(f));
  return f;
}

}  // namespace engine
