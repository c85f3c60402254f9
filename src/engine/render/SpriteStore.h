#pragma once
// Named sprites loaded from picture files. The store owns the textures; sprites handed out
// point into it and stay valid as long as the store.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

namespace engine {

class AssetRegistry;

class SpriteStore {
 public:
  // Loads `path` under `name` (replacing a sprite of that name); throws naming the file.
  Sprite load(const std::string& name, const std::string& path);
  // Loads every .png of `folder`, each named after its file without the extension.
  // Returns how many were loaded; throws naming the folder if it cannot be read.
  int loadFolder(const std::string& folder);
  void add(const std::string& name, std::unique_ptr<Texture> texture);

  bool contains(const std::string& name) const { return textures_.count(name) != 0; }
  // Throws naming the sprite if there is none of that name.
  Sprite get(const std::string& name) const;
  int size() const { return static_cast<int>(textures_.size()); }

  // Adds every sprite of the store to `assets` as a named Sprite (its name filled in), for data
  // files to name: store.loadFolder("data/sprites"); store.registerAll(assets). The sprites
  // point into this store, which must outlive their users. Returns how many.
  int registerAll(AssetRegistry& assets) const;

 private:
  std::map<std::string, std::unique_ptr<Texture>> textures_;
};

}  // namespace engine
