#pragma once
// The language choice of the settings screen: its button steps to the next language of the text
// tables and its label names the one shown. The choice is stored under "Language" (default
// Chinese) and applies to every text at once; the menus' texts made in code are made again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class KeyValueStore;
class Text;
}  // namespace engine

class LanguageToggle : public engine::Component {
 public:
  static constexpr const char* kKey = "Language";
  static constexpr const char* kDefault = "zh";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;

  // Shows the stored language (the default when the stored one has no table).
  static void ApplyStored(engine::KeyValueStore& store);
  // Steps to the next language, stores it and refreshes the texts.
  void Next();

  void describe(engine::Fields& f) override;
  void awake() override;

 private:
  void refresh();
};
