/*
 * Turns a JSON object of named key lists into Gradient assets. load reads the file and hands the
 * document to add, which parses each gradient through parseKey before it registers the first one.
 * Errors are thrown as LoadError with a path to the offending value.
 */
#include "engine/render/GradientLibrary.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/data/AssetRegistry.h"
#include "engine/data/DataFile.h"
#include "engine/data/FieldValue.h"
#include "engine/data/LoadError.h"
#include "engine/render/Gradient.h"

namespace engine {

namespace {

[[noreturn]] void fail(const std::string& shown, const std::string& where, const std::string& message) {
  throw LoadError(shown + ": " + where + ": " + message);
}

// Fields may come in either order, so flags record which were seen and the missing ones are
// reported after the loop. An unknown field is an error, which catches misspelt names.
Gradient::Key parseKey(const nlohmann::json& j, const std::string& shown, const std::string& where) {
  if (!j.is_object()) fail(shown, where, "expected {\"time\": t, \"color\": c}, got " + describeJsonValue(j));
  Gradient::Key key{0, Color{}};
  bool hasTime = false, hasColor = false;
  for (const auto& [field, value] : j.items()) {
    if (field == "time") {
      // The range is tested only after a successful read; 0 and 1 themselves are allowed.
      if (!FieldValue<float>::read(value, key.t) || key.t < 0 || key.t > 1)
        fail(shown, where + ".time", "expected a number in 0..1, got " + describeJsonValue(value));
      hasTime = true;
    } else if (field == "color") {
      if (!FieldValue<Color>::read(value, key.color))
        fail(shown, where + ".color",
             "expected " + std::string(FieldValue<Color>::expected) + ", got " + describeJsonValue(value));
      hasColor = true;
    } else {
      fail(shown, where + "." + field, "unknown field (known: time, color)");
    }
  }
  if (!hasTime) fail(shown, where, "missing \"time\"");
  if (!hasColor) fail(shown, where, "missing \"color\"");
  return key;
}

}  // namespace

int GradientLibrary::load(const std::filesystem::path& file, AssetRegistry& assets) {
  const std::string shown = file.string();
  return add(DataFile::read(file, shown), shown, assets);
}

int GradientLibrary::add(const nlohmann::json& doc, const std::string& shown, AssetRegistry& assets) {
  if (!doc.is_object())
    throw LoadError(shown + ": expected an object of named gradients, got " + describeJsonValue(doc));
  // Results wait here until the whole document has parsed, so a bad key in the last gradient
  // leaves the registry untouched.
  std::vector<std::pair<std::string, Gradient>> parsed;
  for (const auto& [name, keys] : doc.items()) {
    if (name.empty()) throw LoadError(shown + ": a gradient name must not be empty");
    if (!keys.is_array() || keys.empty())
      fail(shown, name, "expected a non-empty list of keys, got " + describeJsonValue(keys));
    std::vector<Gradient::Key> list;
    // The index goes into the message: a bad time in the second key of BallTrail is reported at
    // "BallTrail[1].time".
    for (size_t i = 0; i < keys.size(); ++i)
      list.push_back(parseKey(keys[i], shown, name + "[" + std::to_string(i) + "]"));
    // The Gradient constructor sorts the keys, so their order in the file is not checked.
    parsed.emplace_back(name, Gradient(std::move(list)));
  }
  for (auto& [name, gradient] : parsed) assets.add(name, std::make_shared<Gradient>(std::move(gradient)));
  return static_cast<int>(parsed.size());
}

}  // namespace engine
