#pragma once
// The game's typefaces (Latin and Chinese), opened at the pixel sizes asked for: the body face
// for running text and a heavy display face for titles and big numbers. The body face is an
// explicit file (a setting), else the file named by the TUGSHOT_FONT environment variable, else
// the face fontconfig ranks first for Chinese that really covers Han characters. The display face
// is the file named by TUGSHOT_DISPLAY_FONT, else the boldest-ranked sans face fontconfig has
// for Chinese that covers Han; without one, the body face drawn emboldened stands in.
// Font collections (.ttc) open their first face unless an index is given.
#include <map>
#include <memory>
#include <string>

struct _TTF_Font;

namespace engine {

struct FontFace {
  std::string path;
  int index = 0;
};

class FontLibrary {
 public:
  // Throws with a clear message when no usable font is found or it cannot be opened.
  // An empty `display` path: the body face, emboldened, for display text.
  explicit FontLibrary(FontFace face, FontFace display = {});
  // Finds the body face as described above; throws naming what was tried when there is none.
  static FontFace locate(const std::string& explicitPath = {});
  // Finds the display face as described above; an empty path when there is none.
  static FontFace locateDisplay();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  const FontFace& face() const { return face_; }
  const FontFace& displayFace() const { return display_.path.empty() ? face_ : display_; }
  // The font at `pixelSize` (its em size in pixels, clamped to 4..400), opened on first use.
  _TTF_Font* font(int pixelSize, bool display = false);

 private:
  struct CloseFont {
    void operator()(_TTF_Font* f) const;
  };
  FontFace face_;
  FontFace display_;
  std::map<std::pair<int, bool>, std::unique_ptr<_TTF_Font, CloseFont>> fonts_;  // by size, display
};

}  // namespace engine
