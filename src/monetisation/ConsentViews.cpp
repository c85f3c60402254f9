/*
 * Shows a consent banner and a settings panel, and hands each result to the callback given when it
 * was shown. The banner answers with its accept or decline button; the panel keeps a working
 * choice in personalised_ and reports it only on closing. Both hide themselves and clear their
 * callback before calling it, so the callback may show either one again.
 */
#include "monetisation/ConsentViews.h"

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ConsentViews::describe(engine::Fields& f) {
  f.ref("banner", banner);
  f.ref("acceptButton", acceptButton);
  f.ref("declineButton", declineButton);
  f.ref("settings", settings);
  f.ref("personalisedToggle", personalisedToggle);
  f.ref("personalisedState", personalisedState);
  f.ref("settingsCloseButton", settingsCloseButton);
}

void ConsentViews::awake() {
  acceptButton->addListener([this] { answer(true); });
  declineButton->addListener([this] { answer(false); });
  // Flips the working choice and redraws it; the caller hears nothing until the panel is closed.
  personalisedToggle->addListener([this] {
    personalised_ = !personalised_;
    refresh();
  });
  settingsCloseButton->addListener([this] {
    settings->setActive(false);
    auto done = std::move(onSettingsClosed_);
    onSettingsClosed_ = nullptr;
    if (done) done(personalised_);
  });
  banner->setActive(false);
  settings->setActive(false);
}

bool ConsentViews::bannerShown() const { return banner && banner->activeSelf(); }
bool ConsentViews::settingsShown() const { return settings && settings->activeSelf(); }

void ConsentViews::showBanner(std::function<void(bool)> onAnswer) {
  onAnswer_ = std::move(onAnswer);
  banner->setActive(true);
}

// The caller's current choice is drawn before the panel appears, so the state of an earlier visit
// does not show.
void ConsentViews::showSettings(bool personalised, std::function<void(bool)> onClosed) {
  personalised_ = personalised;
  onSettingsClosed_ = std::move(onClosed);
  refresh();
  settings->setActive(true);
}

void ConsentViews::answer(bool accepted) {
  banner->setActive(false);
  auto done = std::move(onAnswer_);
  // Emptied before the call, so a banner shown from inside the callback keeps its new one.
  onAnswer_ = nullptr;
  if (done) done(accepted);
}

void ConsentViews::refresh() {
  personalisedState->setTextKey(personalised_ ? "on" : "off");
  // The label is always set, while the colour is skipped for a toggle that has no target graphic.
  if (engine::Image* knob = personalisedToggle->targetGraphic())
    knob->setColor(personalised_ ? engine::Color::rgb(59, 130, 246) : engine::Color::rgb(100, 116, 139));
}
