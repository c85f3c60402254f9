#pragma once
// The pause screen, in the foreground scene: Escape, P or the window losing the focus (or being
// minimised) opens it, which pauses the game scene (its node carries a ScreenCover); it resumes
// the game or takes the player back to the main screen. Not opened over an advert or a consent
// screen, which pause the game already.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Node;
class ScreenCover;
}  // namespace engine

class PauseScreen : public engine::Component {
 public:
  engine::Ref<engine::Node> screen;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> mainMenuButton;

  void describe(engine::Fields& f) override;
  void awake() override;
  void update() override;

  bool shown() const;
  void Open();
  void Resume();
  // Ends the match where it stands, without an advert, and opens the main screen.
  void BackToMainMenu();

 private:
  engine::Ref<engine::ScreenCover> cover_;
};
