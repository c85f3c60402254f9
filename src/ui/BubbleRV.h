#pragma once
// The reward bubble: once a match it floats across the arena from right to left, bobbing. A tap
// bursts it and, a quarter of a second later, asks for the video that raises all of the
// player's gates to the top tier. While no video is ready it floats greyed and a tap does nothing;
// it brightens as soon as one loads. Lives under the level, so a restart clears it.
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Graphic;
}

class BubbleRV : public engine::Component {
 public:
  float timeToCrossScreen = 6;
  float xSize = 5;
  float minTimeBubling = 0.5f;
  float maxTimeBubling = 1;
  float minHeighBubling = -1;
  float maxHeighBubling = 1;
  // Seconds flown so far.
  float timer = 0;

  void describe(engine::Fields& f) override;
  void update() override;
  void onPointerDown(const engine::PointerEvent& event) override;

  // Whether a tap now would ask for the video: not yet tapped, and a video is ready.
  bool offered() const;
  // Whether it shows its greyed, no-video look.
  bool dimmed() const { return dimmed_; }

  void Initialisation();
  void Bubbling();
  void DestroyBubble();
  engine::Sequence OnButtonClicked();

 private:
  // Greys the body (or gives it back its colours) when the video's availability changes.
  void showAvailability(bool available);

  bool tapped_ = false;
  bool dimmed_ = false;
  // The body's drawn parts with their own colours, kept while it is greyed.
  std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> colours_;
};
