#pragma once
// One direction the AI considered: its aim as a fraction of the cannon's range (-1 .. +1, like
// Player::actualPercent) and the gate power its traced path collects. The AI sorts these by power,
// weakest first, and picks one by rank.

class PercentAndBallPower {
 public:
  float percent = 0;
  int ballPower = 0;

  PercentAndBallPower(float per, int nb);

  // Weakest first; equal powers are in no particular order.
  static bool Weaker(const PercentAndBallPower& a, const PercentAndBallPower& b) { return a.ballPower < b.ballPower; }
};
