#pragma once
// A multiplier gate: a trigger area on one of a level's gate lines with its "x" value label.
// This holds what the layout needs of a gate: hiding and showing it (its scale, tweened under
// "MultiScale" + the node's number, and its trigger switched at once) and taking a tier.
// What a gate does to the balls that cross it comes with the gate work.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider2D;
class Node;
class ShapeRenderer;
class TextLabel3D;
}  // namespace engine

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

  // The tween id of this gate's scale changes.
  std::string scaleTweenId() const;
};
