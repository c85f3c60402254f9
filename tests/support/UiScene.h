#pragma once
// A scene with an event system and a canvas on a 1080 x 1920 screen (one pixel per reference
// unit), and helpers to build UI elements and to tap and drag in canvas units.
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace test {

struct UiScene {
  engine::Scene scene;
  engine::EventSystem* events;
  engine::Canvas* canvas;

  UiScene() {
    events = scene.createNode("EventSystem")->addComponent<engine::EventSystem>();
    canvas = scene.createNode("Canvas")->addComponent<engine::Canvas>();
  }

  // A node under `parent` (the canvas when null) with a rect transform at a bottom-left-anchored
  // position: its rectangle spans (x, y) to (x + w, y + h) in the parent.
  engine::Node* element(const std::string& name, float x, float y, float w, float h,
                        engine::Node* parent = nullptr) {
    engine::Node* n = scene.createNode(name, parent ? parent : &canvas->node());
    auto* rt = n->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition({x, y});
    rt->setSizeDelta({w, h});
    return n;
  }
  engine::Node* image(const std::string& name, float x, float y, float w, float h, engine::Node* parent = nullptr) {
    engine::Node* n = element(name, x, y, w, h, parent);
    n->addComponent<engine::Image>();
    return n;
  }

  void frame() { scene.runFrame(1.0f / 60); }
  // Canvas units equal screen pixels on the default screen.
  void tap(engine::Vec2 p) {
    scene.input().pointerDown(p);
    frame();
    scene.input().pointerUp(p);
    frame();
  }
  void press(engine::Vec2 p) {
    scene.input().pointerDown(p);
    frame();
  }
  void moveTo(engine::Vec2 p) {
    scene.input().pointerMove(p);
    frame();
  }
  void release(engine::Vec2 p) {
    scene.input().pointerUp(p);
    frame();
  }
};

}  // namespace test
