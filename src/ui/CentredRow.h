#pragma once
// Lays its children side by side, `spacing` apart, the row centred on its own centre: a coin and
// a number that grows from 50 to 250 stay centred together in their pill. A text child counts as
// wide as it was last drawn (its box until then), placed so its drawn text, not its box, joins
// the row; any other child counts as its rectangle's width. Children are anchored at their
// parent's horizontal centre; only their x moves.
#include "engine/core/Component.h"

class CentredRow : public engine::Component {
 public:
  float spacing = 12;  // reference units

  void describe(engine::Fields& f) override;
  void lateUpdate() override;
};
