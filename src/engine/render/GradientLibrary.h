#pragma once
// Named colour gradients from a data file, added to an asset registry for scene files to name
// (a trail's "gradient"):
//
//   {"BallTrail": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]}
//
// Each gradient is a non-empty list of keys; "time" is a number in 0..1 (0 at the trail's
// head), "color" a colour ("#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1). Keys may come in
// any order.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class AssetRegistry;

class GradientLibrary {
 public:
  // Reads the file and adds its gradients to `assets` (replacing ones of the same name);
  // returns how many. All or nothing: throws LoadError naming the file, gradient and key.
  static int load(const std::filesystem::path& file, AssetRegistry& assets);
  // The same for a parsed document; `shown` is the file's name in messages.
  static int add(const nlohmann::json& doc, const std::string& shown, AssetRegistry& assets);
};

}  // namespace engine
