#pragma once
// Where screen elements go on a screen wider than tall. The arena then fills the middle of the
// screen from top to bottom, so the elements that sit under or over it on a phone (the upgrade
// offers, the name picker) move beside it: each listed element takes its landscape anchors there
// and its own anchors back on a portrait screen. Only anchors change, so an element's tweens,
// which move it relative to its anchors, play the same either way. An element that reads small
// there (a sheet of text on a short, wide screen) may also be given a landscape scale; only
// elements that no tween scales are given one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"

class LandscapeLayout : public engine::Component {
 public:
  struct Place {
    engine::Ref<engine::RectTransform> target;
    engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    float scale = 1;
    engine::Vec2 portraitMin{}, portraitMax{};  // the element's own anchors, kept at the start
    engine::Vec3 portraitScale{1, 1, 1};

    void describe(engine::Fields& f) {
      f.ref("target", target);
      f.field("anchorMin", anchorMin);
      f.field("anchorMax", anchorMax);
      f.field("scale", scale);
      f.check("scale", scale > 0, "must be > 0");
      f.check("target", static_cast<bool>(target), "needs the element it places");
    }
  };
  std::vector<Place> places;

  void describe(engine::Fields& f) override { f.list("places", places); }
  void awake() override;
  void lateUpdate() override;
  bool landscape() const { return landscape_; }

 private:
  void apply(bool landscape);
  bool landscape_ = false;
};
