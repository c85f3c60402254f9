#pragma once
// A data folder holding the shipped assets and a copy of the game scene changed by a test, to
// check how a load fails when one designer value is broken.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "game/FlagCatalog.h"
#include "support/ScratchDir.h"

namespace support {

class EditedGameData {
 public:
  // The shipped scene with `edit` applied, or, when `rawScene` is given, that text instead.
  explicit EditedGameData(const std::function<void(nlohmann::json&)>& edit, const std::string& rawScene = "");

  const std::filesystem::path& root() const { return dir_.path(); }
  // Loads the scene into a scene of its own; returns the error's text, or "loaded". A failed load
  // must leave no node behind and write nothing to the store (checked here).
  std::string loadError(const std::filesystem::path& flags = FlagCatalog::kDefaultFolder) const;

  // The node at a path of names from the top of a scene file, and its first component's fields.
  static nlohmann::json& nodeAt(nlohmann::json& scene, std::initializer_list<const char*> names);
  static nlohmann::json& firstFields(nlohmann::json& node) { return node["components"][0]["fields"]; }

 private:
  ScratchDir dir_;
};

}  // namespace support
