#pragma once
// Lets screens and popups leave through their hide records instead of vanishing. Closing a
// screen plays the hide records of the tweened element on the screen's own node; meanwhile the
// screen stays drawn but inert (a tap on it is taken and acts on nothing), and once none of those
// tweens runs any more it is switched off. A screen without hide records goes off at once, with
// whatever animates inside it. Opening a screen that is still leaving stops its exit and plays
// its entrance again. Either way the screen is then put back as it stood when it began to leave
// (the layout and alpha of everything its hide records touch), so its next entrance starts from
// its layout even where the show records set no start values.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class Node;
class RectTransform;
}  // namespace engine

class MagicUIElement;

class ScreenExits {
 public:
  // Switches `screen` off, at once or after its hide records. An inactive or leaving screen
  // is left as it is.
  void close(engine::Node& screen);
  // Switches `screen` on; one still leaving comes back with its show records.
  void open(engine::Node& screen);
  // Whether `screen` is playing its exit.
  bool closing(const engine::Node& screen) const;
  // Switches off the screens whose exit has ended. Once per frame.
  void update();

 private:
  // What a hide record changes on its target, as it was before the exit.
  struct Pose {
    engine::Ref<engine::RectTransform> rect;
    engine::Vec2 anchoredPosition{0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 scale{1, 1, 1};
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> alphas;
  };
  struct Exit {
    engine::Ref<engine::Node> screen;
    engine::Ref<MagicUIElement> element;
    std::vector<Pose> poses;
  };

  static std::vector<Pose> posesOf(const MagicUIElement& element);
  // Stops what is left of the exit (a record looping for ever) and puts the poses back.
  static void restore(const Exit& exit);

  static bool playing(const Exit& exit);
  static void setInert(engine::Node& screen, bool inert);

  std::vector<Exit> exits_;
};
