#pragma once
// One gate tier: how many balls a gate adds, its look, and how many copies of it go into each
// side's tier bag at every refill. The tier table is ordered with the strongest tier last.
#include <memory>

#include "engine/data/Fields.h"
#include "engine/render/Material.h"

struct MultiplicatorPalier {
  int ballAdded = 0;
  std::shared_ptr<engine::Material> material;
  static constexpr int kMaxWeight = 1000;
  int weightPlayer = 0;
  int weightIA = 0;

  void describe(engine::Fields& f) {
    f.field("ballAdded", ballAdded);
    f.asset("material", material);
    f.field("weightPlayer", weightPlayer);
    f.field("weightIA", weightIA);
    f.check("ballAdded", ballAdded >= 0, "must not be negative");
    // A refill puts `weight` copies of the tier in the bag: keep it small.
    f.check("weightPlayer", weightPlayer >= 0 && weightPlayer <= kMaxWeight, "must be from 0 to 1000");
    f.check("weightIA", weightIA >= 0 && weightIA <= kMaxWeight, "must be from 0 to 1000");
  }
};
