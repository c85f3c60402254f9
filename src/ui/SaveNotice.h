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
  static constexpr const char* kSaveFailing = "进度保存失败，下次更改时重试";
  static constexpr const char* kMovedAside = "存档已损坏，已备份并重新开始";
  static constexpr const char* kNotSaving = "无法使用存档，本次进度不会保存";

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
