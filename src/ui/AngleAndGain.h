#pragma once
// One sector of the win screen's multiplier bar: the needle position beyond which it pays, its
// multiplier, and its two labels (one on each half of the bar).
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"

struct AngleAndGain {
  // Threshold on the needle's |position|, as a fraction of the needle's amplitude (not degrees).
  float angle = 0;
  int gain = 0;
  engine::Ref<engine::Text> rightMultiplier;
  engine::Ref<engine::Text> leftMultiplier;

  void describe(engine::Fields& f) {
    f.field("angle", angle);
    f.field("gain", gain);
    f.ref("rightMultiplier", rightMultiplier);
    f.ref("leftMultiplier", leftMultiplier);
    f.check("rightMultiplier", static_cast<bool>(rightMultiplier), "needs its label");
    f.check("leftMultiplier", static_cast<bool>(leftMultiplier), "needs its label");
  }
};
