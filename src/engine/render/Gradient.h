#pragma once
// A colour (with alpha) that varies along [0, 1]: keys at positions, linear in between.
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Gradient {
 public:
  struct Key {
    float t;
    Color color;
  };
  Gradient() : Gradient(Color{}, Color{}) {}
  Gradient(Color start, Color end) : keys_{{0, start}, {1, end}} {}
  // Keys in any order; at least one.
  explicit Gradient(std::vector<Key> keys);

  Color evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;  // sorted by t
};

}  // namespace engine
