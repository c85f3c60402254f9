#pragma once
// The country flags the player picks from and the opponents carry: one sprite per flag picture
// of the system's flag set, named with its country's name, in a stable order (by name).
// Pictures are loaded on first use, so only the flags on screen cost memory.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Painter.h"

namespace engine {
class Texture;
}

class FlagCatalog {
 public:
  static constexpr const char* kDefaultFolder = "/usr/share/iso-flags-png-320x240";
  static constexpr const char* kDefaultCountryNames = "/usr/share/iso-codes/json/iso_3166-1.json";

  // Reads the folder's file names and the country names; throws std::runtime_error naming the
  // file or folder at fault. Pictures are not read yet.
  static std::shared_ptr<FlagCatalog> load(const std::filesystem::path& folder = kDefaultFolder,
                                           const std::filesystem::path& countryNames = kDefaultCountryNames);
  ~FlagCatalog();

  int size() const { return static_cast<int>(entries_.size()); }
  const std::string& name(int index) const { return entries_.at(index).name; }
  // The flag's sprite, loading its picture on first use (throws naming the file if unreadable).
  engine::Sprite sprite(int index);

 private:
  struct Entry {
    std::string name;
    std::filesystem::path file;
    std::unique_ptr<engine::Texture> texture;
  };
  std::vector<Entry> entries_;
};
