#pragma once
// The game's one typeface (Latin and Chinese), opened at the pixel sizes asked for. The face is
// an explicit file (a setting), else the file named by the TUGSHOT_FONT environment variable,
// else the face fontconfig ranks first for Chinese that really covers Han characters.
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
  explicit FontLibrary(FontFace face);
  // Finds the face as described above; throws naming what was tried when there is none.
  static FontFace locate(const std::string& explicitPath = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  const FontFace& face() const { return face_; }
  // The font at `pixelSize` (its em size in pixels, clamped to 4..400), opened on first use.
  _TTF_Font* font(int pixelSize);

 private:
  struct CloseFont {
    void operator()(_TTF_Font* f) const;
  };
  FontFace face_;
  std::map<int, std::unique_ptr<_TTF_Font, CloseFont>> fonts_;
};

}  // namespace engine
