#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

int Button::addListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Button::setInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable_) held_ = false;
  refreshTint();
}

Image* Button::targetGraphic() const { return targetSet_ ? target_.get() : node().getComponent<Image>(); }

void Button::setTargetGraphic(Image* image) {
  if (Image* old = targetGraphic()) old->setTint({});
  target_ = image;
  targetSet_ = true;
  refreshTint();
}

namespace {
Button::ClickObserver& clickObserver() {
  static Button::ClickObserver observer;
  return observer;
}
}  // namespace

void Button::setClickObserver(ClickObserver observer) { clickObserver() = std::move(observer); }

void Button::click() {
  if (!isActiveAndEnabled() || !interactable_) return;
  if (const ClickObserver observer = clickObserver()) observer(*this);  // a copy: it may replace itself
  // A copy, so listeners may add, remove or destroy freely while the click is dispatched.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (e.listener) e.listener();
}

void Button::pointerDown() {
  held_ = interactable_;
  over_ = true;
  refreshTint();
}

void Button::pointerOver(bool over) {
  over_ = over;
  refreshTint();
}

void Button::pointerUp(bool over) {
  const bool clicked = held_ && over;
  cancelPress();
  if (clicked) click();
}

void Button::cancelPress() {
  held_ = over_ = false;
  refreshTint();
}

void Button::onDisable() {
  cancelPress();
  if (springing_ && node().localScale() == written_) node().setLocalScale(restScale_);
  springing_ = false, factor_ = 1, velocity_ = 0;
}

void Button::update() {
  const bool down = pressed() && pressedScale_ != 1;
  if (!springing_) {
    if (!down) return;
    springing_ = true;
    restScale_ = node().localScale();
  } else if (node().localScale() != written_) {
    restScale_ = node().localScale();  // something else sets the scale (a tween): spring around it
  }
  // A stiff, lightly damped spring: it reaches the pressed size in about 60 ms and overshoots a
  // little on the way back. Steps of at most 1/120 s keep it stable at any frame rate.
  constexpr float kStiffness = 900, kDamping = 24;
  const float target = down ? pressedScale_ : 1;
  for (float left = std::min(scene().time().unscaledDeltaTime(), 0.1f); left > 0; left -= 1.0f / 120) {
    const float dt = std::min(left, 1.0f / 120);
    velocity_ += (kStiffness * (target - factor_) - kDamping * velocity_) * dt;
    factor_ += velocity_ * dt;
  }
  if (!down && std::abs(factor_ - 1) < 1e-3f && std::abs(velocity_) < 1e-2f) {
    springing_ = false, factor_ = 1, velocity_ = 0;
    node().setLocalScale(restScale_);
    return;
  }
  written_ = restScale_ * factor_;
  node().setLocalScale(written_);
}

void Button::refreshTint() {
  Image* image = targetGraphic();
  if (image) image->setTint(!interactable_ ? disabled_ : pressed() ? pressedColor_ : normal_);
  if (interactable_ && contentPlain_) return;
  // The labels and icons on the button (below its node), hidden ones included, as they may show.
  std::vector<UIGraphic*> contents;
  for (const auto& child : node().children()) child->getComponentsInChildren(contents, true);
  for (UIGraphic* g : contents)
    if (g != image) g->setTint(interactable_ ? Color{} : disabledContent_);
  contentPlain_ = interactable_;
}

void Button::describe(Fields& f) {
  f.field("interactable", interactable_);
  f.ref("targetGraphic", target_);
  f.field("normalColor", normal_);
  f.field("pressedColor", pressedColor_);
  f.field("disabledColor", disabled_);
  f.field("pressedScale", pressedScale_);
  f.check("pressedScale", pressedScale_ > 0, "must be above 0 (1 keeps the size)");
  // The check pass runs once references are resolved: an image named in data replaces the
  // default (the image on the button's own node).
  if (f.mode() == Fields::Mode::Check && target_) targetSet_ = true;
}

}  // namespace engine
