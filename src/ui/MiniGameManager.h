#pragma once
// The win screen's multiplier game: a needle swings over a bar of sectors; pressing the button
// stops it and asks for a rewarded video, and a watched video multiplies the coins won by the
// sector under the needle. Without a video on offer only the exit button shows. The win screen
// holds two layouts of it; the menu manager runs one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class MiniGameManager : public engine::Component {
 public:
  engine::Ref<engine::Node> miniGameButtonParent;
  engine::Ref<engine::Node> afterMiniGameButtonParent;
  engine::Ref<engine::Node> arrowParent;
  engine::Ref<engine::Node> barParent;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Button> miniGameButton;
  engine::Ref<engine::Button> afterMiniGameButton;
  engine::Ref<engine::Text> gainText;

  void describe(engine::Fields& f) override;
  void update() override;

  void Initialisation();
  void SetListeners();
  void RestartForGame();
  void RotationTween(float time);
  void RotationTweenFinished();
  void ActualizeRotation();
  void GameButtonClicked();
  void GainMultiplied();
  int DetermineMultiplier();
  void ActualizeGainText();

  // The needle's position (a fraction of the amplitude, in [-1, 1]) and the multiplier won.
  float needle() const { return percentRotation; }
  void setNeedle(float p) { percentRotation = p; }
  int multiplier() const { return multi; }
  bool played() const { return gamePlayed; }

 private:
  bool gamePlayed = false;
  float percentRotation = 0;
  float percentGainText = 0;
  int sens = 1;
  int multi = 0;
  float timerShowNoThanks = 0;
};
