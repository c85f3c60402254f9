// Tween records read from scene files: every field under its own name, and the designer's
// slips refused with the file, the node and the field.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/loader/EngineComponents.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/MagicUIElement.h"
#include "support/FixtureLoader.h"

namespace {

using Cat = MagicUIElement::Categorie;

// The loader's members come from FixtureLoader, a base class, so they exist before this
// constructor body runs. The types must be registered here, ahead of any load, because the scene
// files refer to components by these names.
class TweenRecordData : public testing::Test, public support::FixtureLoader {
 protected:
  TweenRecordData() {
    engine::registerEngineComponents(types);
    types.registerType<MagicUIElement>("MagicUIElement");
  }
};

}  // namespace

TEST_F(TweenRecordData, EveryFieldIsReadUnderItsName) {
  engine::Scene scene;
  loader.loadScene(scene, "tween/element.json");
  auto* element = scene.find("/Canvas/Element")->getComponent<MagicUIElement>();
  engine::Node* panel = scene.find("/Canvas/Panel");
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(element->AutomaticChangeTween);
  EXPECT_TRUE(element->DebugActivated);
  EXPECT_EQ(element->CategorieTarget, Cat::Idle);
  EXPECT_EQ(element->targetTweenId, 1);
  // Stops the test before the record is indexed. The reference taken next points into the
  // element's own vector, so it holds only while that list is not resized.
  ASSERT_EQ(element->showTweens.size(), 1u);
  const MagicDatas::TweenInfos& r = element->showTweens[0];
  EXPECT_EQ(r.Name, "everything");
  EXPECT_FALSE(r.Unactive);
  EXPECT_TRUE(r.LaunchAtStart && r.noStartValues && r.killItselfAtStart);
  EXPECT_EQ(r.Manager.get(), element);  // the element became active: its records are its own
  EXPECT_EQ(r.ID, element->tweenId(Cat::Show, 0));
  EXPECT_EQ(r.type, MagicDatas::MagicType::Rotate);
  // The file names its targets by node; after loading, the reference must lead to the very
  // component on the panel, hence the pointer comparison. The image and text targets below are
  // checked the same way.
  EXPECT_EQ(r.TargetRectTransform.get(), panel->getComponent<engine::RectTransform>());
  EXPECT_EQ(r.moveStart, engine::Vec3(1, 2, 3));
  EXPECT_EQ(r.moveEnd, engine::Vec3(4, 5, 6));
  EXPECT_EQ(r.rotationStart, engine::Vec3(0, 0, 10));
  EXPECT_EQ(r.rotationEnd, engine::Vec3(0, 0, 90));
  EXPECT_EQ(r.rotationType, 1);
  EXPECT_EQ(r.targetImage.get(), panel->getComponent<engine::Image>());
  EXPECT_EQ(r.TargetText.get(), panel->getComponent<engine::Text>());
  EXPECT_EQ(r.TargetTextMesh.get(), panel->getComponent<engine::TextLabel3D>());
  EXPECT_FLOAT_EQ(r.FadeStart, 0.25f);
  EXPECT_FLOAT_EQ(r.FadeEnd, 0.75f);
  EXPECT_EQ(r.scaleStart, engine::Vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(r.scaleEnd, engine::Vec3(2, 2, 1));
  EXPECT_FLOAT_EQ(r.duration, 0.4f);
  EXPECT_FLOAT_EQ(r.startDelay, 0.1f);
  EXPECT_EQ(r.easeType, 27);
  // Several values here differ from the defaults checked at the end, such as -1 against 1 for this
  // field, so a field that was silently skipped would show.
  EXPECT_EQ(r.loopNumber, -1);
  EXPECT_EQ(r.loopType, 2);
  // The extra parentheses are needed: the macro would otherwise split its arguments at the comma
  // inside the braces. Whole lists are compared, so order and length count too.
  EXPECT_EQ(r.launchCategorieTarget, (std::vector<Cat>{Cat::Hide, Cat::Event}));
  EXPECT_EQ(r.launchCategorieID, (std::vector<int>{0, 3}));
  EXPECT_EQ(r.killCategorieTarget, std::vector<Cat>{Cat::Idle});
  EXPECT_EQ(r.killCategorieID, std::vector<int>{2});
  EXPECT_EQ(r.endEffect, MagicDatas::effect::Delete);
  EXPECT_EQ(r.startEffect, MagicDatas::effect::Unactive);
  EXPECT_FALSE(r.useTimescale);
  // Fields the data leaves out keep their defaults.
  const MagicDatas::TweenInfos& plain = element->hideTweens[0];
  // This record comes from the hide list and leaves these fields out. An absent useTimescale means
  // true, while the record above had to switch it off explicitly.
  EXPECT_TRUE(plain.useTimescale);
  EXPECT_EQ(plain.loopNumber, 1);
  EXPECT_EQ(plain.endEffect, MagicDatas::effect::None);
  EXPECT_TRUE(plain.launchCategorieTarget.empty());
}

// Each case is a file with one slip. The first message also carries the node path; the others
// start at the component name, so for them the node is not checked. List positions count from 0,
// so launchCategorieTarget[1] is the second entry.
TEST_F(TweenRecordData, SlipsAreLoadErrorsNamingFileNodeAndField) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"unknown_field", "/Canvas/Element: MagicUIElement.showTweens[0].durration: unknown field"},
      {"wrong_type", "MagicUIElement.hideTweens[0].loopNumber: expected an integer, got \"twice\""},
      {"unknown_category", "MagicUIElement.showTweens[0].launchCategorieTarget[1]: expected \"Show\", \"Hide\", \"Idle\" or \"Event\""},
      {"unknown_effect", "MagicUIElement.hideTweens[0].endEffect: expected one of None, Active, Delete, Unactive"},
      {"bad_ease", "MagicUIElement.hideTweens[0].easeType: must be an ease selector 0..35"},
  };
  for (const auto& c : cases) {
    const std::string error = loadError(std::string("tween/broken/") + c.file + ".json");
    // File and message are searched for separately, which leaves the text between them free to
    // change.
    EXPECT_NE(error.find(std::string("tween/broken/") + c.file + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
  }
}
