#pragma once
// The reward bubble: once a match it floats across the arena from right to left, bobbing. A tap
// bursts it and, a quarter of a second later, asks for the video that raises all of the
// player's gates to the top tier. Lives under the level, so a restart clears it.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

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

  void Initialisation();
  void Bubbling();
  void DestroyBubble();
  engine::Sequence OnButtonClicked();

 private:
  bool tapped_ = false;
};
