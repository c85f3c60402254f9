#pragma once
// A small banner at the top of the screen that tells the player when progress is not being
// saved: while a save is failing (it is retried with the next change, and the banner goes once
// one succeeds), and for a few seconds after start-up when the save file was damaged and set
// aside, or could not be used at all. It never takes a touch.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class SaveNotice : public engine::Component {
 public:
  // The notices' text keys.
  static constexpr const char* kSaveFailing = "saveFailing";
  static constexpr const char* kMovedAside = "saveMovedAside";
  static constexpr const char* kNotSaving = "saveNotSaving";

  // The banner (shown and hidden) and its label.
  engine::Ref<engine::Node> panel;
  engine::Ref<engine::Text> label;
  // Seconds a start-up notice stays on screen.
  float startNoticeSeconds = 6;

  void describe(engine::Fields& f) override;
  void start() override;
  void update() override;

  // What the banner says now; empty while hidden.
  std::string shown() const;

 private:
  std::string startNotice_;
  float startNoticeLeft_ = 0;
};
