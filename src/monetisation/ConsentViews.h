#pragma once
// The consent screens of the desktop build's publisher services, in the foreground scene: the
// first-run consent banner (accept or decline personalised adverts) and the consent settings
// screen, where the answer can be changed. Both cover the screen. The local SDK decides when
// they show and keeps the answer.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class ConsentViews : public engine::Component {
 public:
  engine::Ref<engine::Node> banner;
  engine::Ref<engine::Button> acceptButton;
  engine::Ref<engine::Button> declineButton;
  engine::Ref<engine::Node> settings;
  engine::Ref<engine::Button> personalisedToggle;
  engine::Ref<engine::Text> personalisedState;
  engine::Ref<engine::Button> settingsCloseButton;

  void describe(engine::Fields& f) override;
  void awake() override;

  // `onAnswer(true)` when the player accepts personalised adverts.
  void showBanner(std::function<void(bool)> onAnswer);
  // Opens the settings on `personalised`; `onClosed` gets the answer the screen closed with.
  void showSettings(bool personalised, std::function<void(bool)> onClosed);

  bool bannerShown() const;
  bool settingsShown() const;
  bool personalised() const { return personalised_; }

 private:
  void answer(bool accepted);
  void refresh();

  bool personalised_ = false;
  std::function<void(bool)> onAnswer_;
  std::function<void(bool)> onSettingsClosed_;
};
