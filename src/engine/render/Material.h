#pragma once
// What a world shape is painted with, held per renderer instance: a colour, an optional
// texture and named float parameters. A material can split its colour at a world height read
// from one of its parameters: below it `color`, above it `colorAbove` (the arena floor is tinted
// blue below the central bar and red above it, with "Height" set to the bar's y).
#include <map>
#include <optional>
#include <string>

#include "engine/core/Color.h"

namespace engine {

class Texture;

class Material {
 public:
  Color color;
  const Texture* texture = nullptr;  // not owned; the sprite store keeps it
  // When non-empty and the parameter is set, the colour splits at that world height.
  std::string splitParameter;
  Color colorAbove = Color::rgb(255, 255, 255);

  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  float getFloat(const std::string& name, float fallback = 0.0f) const;
  bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  // The split height, when the material splits.
  std::optional<float> splitHeight() const;

 private:
  std::map<std::string, float> floats_;
};

}  // namespace engine
