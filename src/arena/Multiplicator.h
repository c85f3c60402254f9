#pragma once
// A multiplier gate: a trigger area on one of a level's gate lines with its "x" value label.
// A shown gate adds `power` balls next to every ball that crosses it, fanned out around the
// ball's heading, so that one ball becomes power + 1. A gate acts on a ball at most once, and
// the balls it adds carry the gates their origin has passed, so they pass those without effect.
// Hidden gates are shrunk to nothing with their trigger off; a mystery gate hides its value
// under a cover until the first ball enters it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class Node;
class ShapeRenderer;
class TemplateRef;
class TextLabel3D;
}  // namespace engine

class Ball;

class Multiplicator : public engine::Component {
 public:
  engine::Ref<engine::ShapeRenderer> skin;
  engine::Ref<engine::Collider2D> colid;
  engine::Ref<engine::Node> multiX10Fx;
  engine::Ref<engine::Node> mystery;
  int id = 0;
  int power = 0;
  engine::Ref<engine::TextLabel3D> valueText;

  void describe(engine::Fields& f) override;

  // Once per gate, right after the level has hidden it.
  void Initialisation();
  void RestartForGame() {}
  // Hides the gate: shrinks it (at once or over 0.25 s) and switches its trigger off at once.
  void DeactivateMultiplicator(bool immediate);
  // Shows the gate: grows it over 0.25 s, switches its trigger on at once, hides the cover.
  void ActivateMultiplicator();
  // Gives the gate the tier `value` of the tuning table: its material, power and label.
  void SetValue(int value);
  // Adds this gate's balls around `origin` (through its shooter, up to the side's live-ball
  // cap) and plays the burst effect in the tier's colour.
  void AddBalls(Ball& origin);
  // The ten-times effect of the massive-multiplier boost.
  void ShowX10Fx();

  // A ball entering the trigger: multiplied unless immune or already passed here; a mystery
  // gate is revealed by any ball.
  void onTriggerEnter(engine::Collider2D& other) override;

  // The tween id of this gate's scale changes.
  std::string scaleTweenId() const;

 private:
  void RevealMystery();
  // A copy of `fx` under the current level (or the scene without one) at the gate's position.
  engine::Node* PlayEffect(const engine::TemplateRef& fx);
};
