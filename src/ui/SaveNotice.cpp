/*
 * Works out anew each frame which single message the banner shows, a save failing now taking
 * precedence over the start-up notice, and touches the label and panel only on a change.
 */
#include "ui/SaveNotice.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"

void SaveNotice::describe(engine::Fields& f) {
  f.ref("panel", panel);
  f.ref("label", label);
  f.field("startNoticeSeconds", startNoticeSeconds);
  f.check("panel", static_cast<bool>(panel), "needs the banner node");
  f.check("label", static_cast<bool>(label), "needs the banner's label");
  f.check("startNoticeSeconds", startNoticeSeconds >= 0 && startNoticeSeconds <= 60, "must be from 0 to 60");
}

void SaveNotice::start() {
  switch (scene().store().takeNotice()) {
    case engine::KeyValueStore::Notice::MovedAside: startNotice_ = kMovedAside; break;
    case engine::KeyValueStore::Notice::NotSaving: startNotice_ = kNotSaving; break;
    case engine::KeyValueStore::Notice::None: break;
  }
  startNoticeLeft_ = startNotice_.empty() ? 0 : startNoticeSeconds;
  // Settles the banner at once, whatever state the scene left the panel in.
  update();
}

// The countdown also runs while a failing save hides the start-up notice: if saves fail for the
// first 4 of its 6 seconds, it shows for the last 2.
void SaveNotice::update() {
  // Real time: the notice counts down even while the game's time is slowed or stopped.
  if (startNoticeLeft_ > 0) startNoticeLeft_ -= scene().time().unscaledDeltaTime();
  std::string text;  // the notice's key
  if (scene().store().hasUnsavedChanges()) text = kSaveFailing;
  else if (startNoticeLeft_ > 0) text = startNotice_;
  if (!text.empty() && label->textKey() != text) label->setTextKey(text);
  if (panel->activeSelf() != !text.empty()) panel->setActive(!text.empty());
}

std::string SaveNotice::shown() const { return panel->activeSelf() ? label->text() : std::string(); }
