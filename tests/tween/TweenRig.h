#pragma once
// A canvas with one tweened element and a few targets under it, and helpers to write records in
// a line: the sequencer's tests build their records here rather than in data files.
#include <string>

#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiScene.h"
#include "tween/MagicUIElement.h"

namespace tween_test {

using Cat = MagicUIElement::Categorie;
using Infos = MagicDatas::TweenInfos;
using Type = MagicDatas::MagicType;
using Effect = MagicDatas::effect;

struct TweenRig {
  test::UiScene ui;
  engine::Node* panel;
  engine::Node* label;
  MagicUIElement* element;

  explicit TweenRig(bool instantiated = false) {
    panel = ui.image("Panel", 0, 0, 200, 100);
    label = ui.element("Label", 0, 0, 100, 40, panel);
    label->addComponent<engine::Text>();
    engine::Node* host = ui.scene.createNode("Element", &ui.canvas->node());
    host->setActive(false);
    if (instantiated) {
      engine::Object::InstantiationScope scope;
      element = host->addComponent<MagicUIElement>();
    } else {
      element = host->addComponent<MagicUIElement>();
    }
  }

  engine::RectTransform* rect() const { return panel->getComponent<engine::RectTransform>(); }
  engine::Image* image() const { return panel->getComponent<engine::Image>(); }
  engine::Text* text() const { return label->getComponent<engine::Text>(); }
  engine::TweenManager& tweens() { return ui.scene.system<engine::TweenManager>(); }

  // A move of the panel from x = 0 to x = 100 over `duration`.
  Infos move(float duration = 1) const {
    Infos r;
    r.type = Type::Move;
    r.TargetRectTransform = engine::Ref<engine::RectTransform>(rect());
    r.moveStart = {0, 0, 0};
    r.moveEnd = {100, 0, 0};
    r.duration = duration;
    r.easeType = 1;
    return r;
  }
  Infos fade(float duration = 1) const {
    Infos r = move(duration);
    r.type = Type::Fade;
    r.FadeStart = 0;
    r.FadeEnd = 1;
    return r;
  }
  void activate() { element->node().setActive(true); }
  void seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) ui.frame();
  }
};

}  // namespace tween_test
