/*
 * Finds font files through settings, environment variables and fontconfig, then opens them with
 * SDL_ttf on demand. The static locate functions only pick a path and face index; the constructor
 * checks those files, starts SDL_ttf and opens both faces once. Opened fonts are cached by clamped
 * size and display flag, and the library owns them until it is destroyed.
 */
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

// The character set still belongs to the pattern, so it is not freed here. A face without one
// counts as not covering Han.
bool coversHan(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  return std::all_of(std::begin(kHanProbe), std::end(kHanProbe), [&](FcChar32 c) { return FcCharSetHasChar(chars, c); });
}

// The first face fontconfig ranks for `query` that covers Han and weighs at least `minWeight`.
bool fontconfigFace(FontFace& out, const char* query = ":lang=zh", int minWeight = 0) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
  if (!pattern) {
    FcFini();
    return false;
  }
  // Both substitutions must run before the sort: they fill in the user's configuration rules and
  // the defaults that matching relies on.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  bool found = false;
  if (set) {
    for (int i = 0; i < set->nfont && !found; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      // Ranking follows the query but does not promise these characters, so each candidate is
      // probed and the first that passes wins.
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !coversHan(font)) continue;
      int weight = 0;
      // With a minimum weight set, a face that reports no weight is skipped too.
      if (minWeight > 0 && (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch || weight < minWeight))
        continue;
      int spacing = FC_PROPORTIONAL;
      // Fixed-width faces are passed over for display text; a face that states no spacing is
      // accepted as proportional.
      if (minWeight > 0 && FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO)
        continue;
      int index = 0;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      // The path is copied into a std::string here because `file` points into the font set, which
      // is destroyed below.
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
  // A variable that is set but empty counts as unset, so the search goes on to fontconfig.
  if (const char* env = std::getenv("TUGSHOT_FONT"); env && *env) return {env, 0};
  FontFace face;
  if (fontconfigFace(face)) return face;
  throw std::runtime_error(
      "no font with Chinese characters found: fontconfig has no face for :lang=zh covering Han "
      "(install fonts-wqy-microhei), and TUGSHOT_FONT is not set to a .ttf/.ttc file");
}

// Unlike locate, finding nothing is no error here: the empty path makes displayFace() fall back to
// the body face.
FontFace FontLibrary::locateDisplay() {
  if (const char* env = std::getenv("TUGSHOT_DISPLAY_FONT"); env && *env) return {env, 0};
  FontFace face;
  if (fontconfigFace(face, "sans-serif:lang=zh-cn:weight=bold", FC_WEIGHT_BOLD)) return face;
  return {};
}

FontLibrary::FontLibrary(FontFace face, FontFace display) : face_(std::move(face)), display_(std::move(display)) {
  if (!std::filesystem::is_regular_file(face_.path))
    throw std::runtime_error("font " + face_.path + ": no such file");
  if (!display_.path.empty() && !std::filesystem::is_regular_file(display_.path))
    throw std::runtime_error("display font " + display_.path + ": no such file");
  if (TTF_Init() != 0) throw std::runtime_error(std::string("font library: cannot start: ") + TTF_GetError());
  try {
    font(32);  // fails early, with the file's name, if the file is no font
    font(32, true);
  } catch (...) {
    TTF_Quit();
    throw;
  }
}

// The fonts are closed by hand because members are destroyed after this body, which would be too
// late once TTF_Quit has run.
FontLibrary::~FontLibrary() {
  fonts_.clear();
  TTF_Quit();
}

void FontLibrary::CloseFont::operator()(_TTF_Font* f) const { TTF_CloseFont(f); }

_TTF_Font* FontLibrary::font(int pixelSize, bool display) {
  // Clamping comes before the lookup, so sizes 1 and 4 share one cached font.
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto it = fonts_.find({pixelSize, display});
  if (it != fonts_.end()) return it->second.get();
  const FontFace& face = display ? displayFace() : face_;
  TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
  if (!f)
    throw std::runtime_error("font " + face.path + " (face " + std::to_string(face.index) +
                             "): cannot open: " + TTF_GetError());
  // The bold style is set on this opened font only. The display flag is part of the key, so the
  // body font of the same size stays regular.
  if (display && display_.path.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fonts_.emplace(std::make_pair(pixelSize, display), std::unique_ptr<_TTF_Font, CloseFont>(f));
  return f;
}

}  // namespace engine
