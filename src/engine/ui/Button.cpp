#include "engine/ui/Button.h"

#include <algorithm>
#include <utility>

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"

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

void Button::onDisable() { cancelPress(); }

void Button::refreshTint() {
  Image* image = targetGraphic();
  if (!image) return;
  image->setTint(!interactable_ ? disabled_ : pressed() ? pressedColor_ : normal_);
}

void Button::describe(Fields& f) {
  f.field("interactable", interactable_);
  f.ref("targetGraphic", target_);
  f.field("normalColor", normal_);
  f.field("pressedColor", pressedColor_);
  f.field("disabledColor", disabled_);
  // The check pass runs once references are resolved: an image named in data replaces the
  // default (the image on the button's own node).
  if (f.mode() == Fields::Mode::Check && target_) targetSet_ = true;
}

}  // namespace engine
