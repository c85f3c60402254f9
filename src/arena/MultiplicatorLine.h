#pragma once
// One horizontal line of gates in a level layout, with its height rounded to 2 decimals.
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

class Multiplicator;

class MultiplicatorLine {
 public:
  std::vector<engine::Ref<Multiplicator>> multiplicators;
  float heigh = 0;

  MultiplicatorLine(std::vector<engine::Ref<Multiplicator>> multis, float h)
      : multiplicators(std::move(multis)), heigh(h) {}
};
