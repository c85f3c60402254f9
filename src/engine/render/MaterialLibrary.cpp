/*
 * Turns a JSON object of named materials into Material assets. load reads the file and passes the
 * document to add, which parses each entry against the registry, where textures are looked up by
 * sprite name, and registers the results only once all have parsed. Problems surface as LoadError
 * with a path to the field.
 */
#include "engine/render/MaterialLibrary.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/data/AssetRegistry.h"
#include "engine/data/DataFile.h"
#include "engine/data/FieldValue.h"
#include "engine/data/LoadError.h"
#include "engine/render/Material.h"
#include "engine/render/Painter.h"

namespace engine {

namespace {

[[noreturn]] void fail(const std::string& shown, const std::string& where, const std::string& message) {
  throw LoadError(shown + ": " + where + ": " + message);
}

// Reads one value of type T or throws; the expected form in the message comes from FieldValue<T>,
// so each type describes itself.
template <class T>
T read(const nlohmann::json& j, const std::string& shown, const std::string& where) {
  T value{};
  if (!FieldValue<T>::read(j, value))
    fail(shown, where, "expected " + std::string(FieldValue<T>::expected) + ", got " + describeJsonValue(j));
  return value;
}

// Starts from a default Material and overwrites just the fields present, so an empty object is
// valid and gives the defaults. A splitParameter that names no entry in "floats" is accepted;
// splitHeight then reports no split.
Material parseMaterial(const nlohmann::json& j, const std::string& shown, const std::string& name,
                       const AssetRegistry& assets) {
  if (!j.is_object()) fail(shown, name, "expected an object of material fields, got " + describeJsonValue(j));
  Material m;
  for (const auto& [key, value] : j.items()) {
    const std::string where = name + "." + key;
    if (key == "color") {
      m.color = read<Color>(value, shown, where);
    } else if (key == "colorAbove") {
      m.colorAbove = read<Color>(value, shown, where);
    } else if (key == "splitParameter") {
      m.splitParameter = read<std::string>(value, shown, where);
    } else if (key == "floats") {
      if (!value.is_object())
        fail(shown, where, "expected an object of named numbers, got " + describeJsonValue(value));
      // The parameter name extends the path, so a bad number reads as "ArenaFloor.floats.Height"
      // in the message.
      for (const auto& [param, number] : value.items())
        m.setFloat(param, read<float>(number, shown, where + "." + param));
    } else if (key == "texture") {
      const std::string sprite = read<std::string>(value, shown, where);
      // Sprites must be in the registry before materials load, since the name is resolved now and
      // not at draw time.
      const std::shared_ptr<Sprite> found = assets.find<Sprite>(sprite);
      if (!found) fail(shown, where, "no sprite named " + describeJsonValue(value));
      // Only a plain pointer is kept, so the texture has to outlive this material and its copies.
      m.texture = found->texture;
    } else {
      fail(shown, where, "unknown field (known: color, colorAbove, splitParameter, floats, texture)");
    }
  }
  return m;
}

}  // namespace

int MaterialLibrary::load(const std::filesystem::path& file, AssetRegistry& assets) {
  const std::string shown = file.string();
  return add(DataFile::read(file, shown), shown, assets);
}

int MaterialLibrary::add(const nlohmann::json& doc, const std::string& shown, AssetRegistry& assets) {
  if (!doc.is_object())
    throw LoadError(shown + ": expected an object of named materials, got " + describeJsonValue(doc));
  // Parsed materials are held back here, so a failure in a later entry throws before the registry
  // has changed.
  std::vector<std::pair<std::string, Material>> parsed;
  for (const auto& [name, value] : doc.items()) {
    if (name.empty()) throw LoadError(shown + ": a material name must not be empty");
    parsed.emplace_back(name, parseMaterial(value, shown, name, assets));
  }
  for (auto& [name, material] : parsed) assets.add(name, std::make_shared<Material>(std::move(material)));
  return static_cast<int>(parsed.size());
}

}  // namespace engine
