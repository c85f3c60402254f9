/*
 * Builds a list of named flag pictures by joining a folder of PNG files with a JSON list of
 * country names. load() reads the names first, then matches each file's stem against them and
 * against a small built-in table, and sorts what it could name. Textures stay empty until sprite()
 * asks for one, and the catalog then keeps it for later calls.
 */
#include "game/FlagCatalog.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/Texture.h"

namespace {

// Pictures of the flag set that are not ISO country codes.
const std::map<std::string, std::string>& otherFlagNames() {
  static const std::map<std::string, std::string> names = {
      {"_basque", "Basque Country"}, {"_catalonia", "Catalonia"},
      {"_earth_pernefeldt", "Earth"}, {"_galicia", "Galicia"},
      {"_olympic", "Olympic Games"}, {"_scotland", "Scotland"},
      {"_united_nations", "United Nations"}, {"_wales", "Wales"},
      {"eo", "Esperanto"}, {"eu", "European Union"},
  };
  return names;
}

// Pictures that are no flag of a place: a blank flag, an unknown-country grid, a Braille sign.
bool isPlaceholder(const std::string& stem) { return stem == "_generic" || stem == "zz" || stem == "brl"; }

std::map<std::string, std::string> readCountryNames(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read (country names)");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
  }
  // The type test comes first, so the later lookups run only on an object; an empty list passes
  // and yields no names.
  if (!j.is_object() || !j.contains("3166-1") || !j["3166-1"].is_array())
    throw std::runtime_error(file.string() + ": expected an object with a \"3166-1\" list");
  std::map<std::string, std::string> names;
  for (const auto& country : j["3166-1"]) {
    if (!country.contains("alpha_2") || !country.contains("name")) continue;
    std::string code = country["alpha_2"].get<std::string>();
    // Codes are lowered to match the file stems: "FR" is stored as "fr", which finds fr.png.
    // Taking unsigned char keeps tolower defined for bytes above 127.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    // The common name wins where the entry has one; a repeated code keeps its last entry.
    names[code] = country.value("common_name", country["name"].get<std::string>());
  }
  return names;
}

}  // namespace

std::shared_ptr<FlagCatalog> FlagCatalog::load(const std::filesystem::path& folder,
                                               const std::filesystem::path& countryNames) {
  const std::map<std::string, std::string> countries = readCountryNames(countryNames);
  auto catalog = std::make_shared<FlagCatalog>();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) throw std::runtime_error(folder.string() + ": cannot read the flag pictures: " + ec.message());
  for (const auto& file : it) {
    if (file.path().extension() != ".png") continue;
    const std::string stem = file.path().stem().string();
    if (isPlaceholder(stem)) continue;
    std::string name;
    // The country list is asked first, so the built-in table only fills its gaps.
    if (auto c = countries.find(stem); c != countries.end()) name = c->second;
    else if (auto o = otherFlagNames().find(stem); o != otherFlagNames().end()) name = o->second;
    else continue;  // a picture we cannot name is left out rather than shown as a code
    catalog->entries_.push_back({std::move(name), file.path(), nullptr});
  }
  // Directory order is unspecified, and callers address flags by index, so the order must come
  // from the names.
  std::sort(catalog->entries_.begin(), catalog->entries_.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return catalog;
}

// Defined here because destroying the entries needs the complete Texture type, which the header
// only declares.
FlagCatalog::~FlagCatalog() = default;

engine::Sprite FlagCatalog::sprite(int index) {
  // An index outside the list throws std::out_of_range, a negative one included.
  Entry& e = entries_.at(index);
  if (!e.texture) e.texture = engine::Texture::fromFile(e.file.string());
  // The sprite points at a texture the entry owns, so the catalog must outlive it.
  return engine::Sprite{e.texture.get(), e.texture->width(), e.texture->height(), e.name};
}
