// Every label is set at a size of the type scale, and every text it can show fits its box in
// every language: measured in the real faces (body or display, with the outline around it) at
// the label's size, against the label's own rectangle on the narrowest screen (9:16; taller and
// wider screens only widen stretched boxes). Labels that code fills get the widest values they
// meet; labels that show names (players, countries) shrink to fit by design.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/TextTable.h"
#include "engine/data/TypeScale.h"
#include "engine/loader/SceneManager.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "support/GameWorld.h"

namespace {

using support::GameWorld;

struct Label {
  std::string where;  // scene and node path
  engine::Text* text;
};

void collect(engine::Node& node, const std::string& scene, std::vector<Label>& out) {
  if (auto* text = node.getComponent<engine::Text>()) out.push_back({scene + ": " + node.path(), text});
  for (int i = 0; i < node.childCount(); ++i) collect(*node.child(i), scene, out);
}

std::vector<Label> labelsOf(engine::Scene& scene, const std::string& name) {
  std::vector<Label> out;
  engine::Node& root = scene.root();
  for (int i = 0; i < root.childCount(); ++i) collect(*root.child(i), name, out);
  return out;
}

// The width and height in the label's own units that `utf8` takes as the label draws it.
class Measure {
 public:
  Measure() : fonts_(engine::FontLibrary::locate(), engine::FontLibrary::locateDisplay()) {}

  float width(const engine::Text& label, const std::string& utf8) {
    const int size = static_cast<int>(label.fontSize() + 0.5f);
    int w = 0, h = 0;
    TTF_SizeUTF8(fonts_.font(size, label.style().display), utf8.c_str(), &w, &h);
    return static_cast<float>(w) + 2 * label.style().outline + std::abs(label.style().shadowOffset.x);
  }

 private:
  engine::FontLibrary fonts_;
};

// Code fills these labels: the texts they show, with the widest values a player meets.
struct Filled {
  const char* path;
  std::vector<std::string> texts;  // keys formatted below, or plain texts
};

std::vector<Filled> filledLabels() {
  const engine::TextTable& t = engine::TextTable::shared();
  return {
      {"/Canvas/MainMenu/LevelBadge/LevelText", {t.format("level", {"999"})}},
      {"/Canvas/LevelBanner/Caption", {t.format("level", {"999"})}},
      {"/Canvas/MainMenu/UpgradePanel/BallNumberText", {t.format("ballCount", {"9999"}), t.format("ballRate", {"99.9"})}},
      {"/Canvas/MainMenu/UpgradePanel/UpgradeMoney/Price/PriceText", {"999999"}},
      {"/Canvas/BankMenu/MonayText", {"9999999"}},
      {"/Canvas/WinMenu/Gain/GainText", {"99999"}},
      {"/Canvas/ResultPopup/Panel/ResultText", {t.text("videoFailed")}},
      {"/Canvas/SettingMenu/Panel/Language/Caption",
       [&] {
         std::vector<std::string> all;
         for (const std::string& code : t.languages()) all.push_back(t.format("languageChoice", {t.languageName(code)}));
         return all;
       }()},
      {"/Foreground/Advert/Countdown",
       {t.format("rewardIn", {"30"}), t.format("closableIn", {"30"}), t.text("rewardEarned"), t.text("closeToContinue")}},
  };
}

TEST(TextFit, EveryLabelInTheScenesNamesASizeOfTheTypeScale) {
  GameWorld w;
  std::vector<Label> labels = labelsOf(w.scene(), "game");
  for (const Label& l : labelsOf(w.foreground(), "foreground")) labels.push_back(l);
  for (const Label& l : labels)
    EXPECT_TRUE(engine::TypeScale::shared().has(l.text->textSize())) << l.where << " is set at a size of its own";

  auto& scenes = w.scene().system<engine::SceneManager>();
  for (int index : {GameContent::kBootIndex, GameContent::kTweenDemoIndex}) {
    scenes.loadSceneNow(index);
    for (const Label& l : labelsOf(w.scene(), scenes.activeSceneName()))
      EXPECT_TRUE(engine::TypeScale::shared().has(l.text->textSize())) << l.where << " is set at a size of its own";
  }
}

TEST(TextFit, EveryTextFitsItsLabelInEveryLanguage) {
  GameWorld w;
  w.world().setScreenSize(1080, 1920);
  w.world().stepFrames(1);
  Measure measure;
  engine::TextTable& table = engine::TextTable::shared();
  const std::string before = table.language();

  auto& scenes = w.scene().system<engine::SceneManager>();
  const auto check = [&](const std::vector<Label>& labels, engine::Scene& scene) {
    for (const std::string& language : table.languages()) {
      table.setLanguage(language);
      std::vector<std::pair<engine::Text*, std::vector<std::string>>> cases;
      for (const Label& l : labels)
        if (!l.text->textKey().empty()) cases.push_back({l.text, {table.text(l.text->textKey())}});
      for (const Filled& f : filledLabels())
        if (engine::Node* node = scene.find(f.path)) cases.push_back({node->getComponent<engine::Text>(), f.texts});
      for (const auto& [label, texts] : cases) {
        if (label->shrinkToFit()) continue;  // drawn smaller when too wide, by design
        const engine::Rect box = label->node().getComponent<engine::RectTransform>()->rect();
        for (const std::string& text : texts) {
          EXPECT_LE(measure.width(*label, text), box.w)
              << language << " \"" << text << "\" overflows " << label->node().path() << " (" << box.w << " wide)";
          EXPECT_LE(label->fontSize(), box.h)
              << language << " \"" << text << "\" is taller than " << label->node().path() << " (" << box.h << " high)";
        }
      }
    }
  };
  check(labelsOf(w.scene(), "game"), w.scene());
  check(labelsOf(w.foreground(), "foreground"), w.foreground());
  scenes.loadSceneNow(GameContent::kBootIndex);
  check(labelsOf(w.scene(), "boot"), w.scene());
  table.setLanguage(before);
}

}  // namespace
