/*
 * Keeps textures in a map by name and builds a Sprite afresh for each request, pointing at the
 * stored texture; both loaders go through add().
 */
#include "engine/render/SpriteStore.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/data/AssetRegistry.h"

namespace engine {

namespace {
// Keeps the address of `t`, so pass a texture the map owns, not a temporary.
Sprite spriteOf(const Texture& t, const std::string& name) { return Sprite{&t, t.width(), t.height(), name}; }
}  // namespace

Sprite SpriteStore::load(const std::string& name, const std::string& path) {
  add(name, Texture::fromFile(path));
  return get(name);
}

void SpriteStore::add(const std::string& name, std::unique_ptr<Texture> texture) {
  textures_[name] = std::move(texture);
}

int SpriteStore::loadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overload reports failure without throwing, so the exception below can name the
  // folder.
  fs::directory_iterator it(folder, ec);
  if (ec) throw std::runtime_error(folder + ": cannot read sprite folder: " + ec.message());
  int count = 0;
  for (const auto& entry : it) {
    // Subfolders are not entered, and the match is case-sensitive: "a.PNG" is skipped.
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    // An exception here ends the scan, leaving the sprites already loaded in the store.
    load(entry.path().stem().string(), entry.path().string());
    ++count;
  }
  return count;
}

Sprite SpriteStore::get(const std::string& name) const {
  auto it = textures_.find(name);
  if (it == textures_.end()) throw std::runtime_error("no sprite named \"" + name + "\"");
  return spriteOf(*it->second, name);
}

int SpriteStore::registerAll(AssetRegistry& assets) const {
  for (const auto& [name, texture] : textures_) assets.add(name, std::make_shared<Sprite>(spriteOf(*texture, name)));
  return size();
}

}  // namespace engine
