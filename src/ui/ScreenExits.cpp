/*
 * Keeps a list of leaving screens, each with the poses its hide tweens are about to change.
 * Closing adds an entry, or switches the screen off at once when no exit would be seen; update
 * polls the tweens and finishes the entries that have ended, and opening takes an entry out early.
 * Both ways out lift the inert lock and restore the poses. A screen has at most one entry, which
 * is why open can stop at the first match.
 */
#include "ui/ScreenExits.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphic.h"
#include "engine/render/TextLabel3D.h"
#include "engine/motion/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InertUI.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/MagicUIElement.h"

void ScreenExits::close(engine::Node& screen) {
  // A second close during an exit would record half-faded, half-moved values as the poses to
  // return to.
  if (!screen.activeSelf() || closing(screen)) return;
  auto* element = screen.getComponent<MagicUIElement>();
  // Out of sight (a parent is off) there is nothing to watch leave.
  if (!element || !element->isActiveAndEnabled() || element->hideTweens.empty()) {
    screen.setActive(false);
    return;
  }
  setInert(screen, true);
  // The poses must be taken before HideAll starts the tweens that change them.
  exits_.push_back({engine::Ref<engine::Node>(&screen), engine::Ref<MagicUIElement>(element), posesOf(*element)});
  element->HideAll();
}

void ScreenExits::open(engine::Node& screen) {
  const auto it = std::find_if(exits_.begin(), exits_.end(), [&](const Exit& e) { return e.screen.get() == &screen; });
  if (it != exits_.end()) {
    // Copied because erasing the entry invalidates the iterator, and the poses are still needed
    // for the restore.
    const Exit exit = *it;
    exits_.erase(it);
    setInert(screen, false);
    restore(exit);  // the exit stops where it is; the entrance sets its own start values
    screen.setActive(false);  // the activation pass below replays the show records
  }
  screen.setActive(true);
}

bool ScreenExits::closing(const engine::Node& screen) const {
  return std::any_of(exits_.begin(), exits_.end(), [&](const Exit& e) { return e.screen.get() == &screen; });
}

void ScreenExits::update() {
  for (size_t i = 0; i < exits_.size();) {
    // A screen that was switched off elsewhere counts as finished too, so its lock and poses are
    // still put right.
    if (exits_[i].screen && exits_[i].screen->activeSelf() && playing(exits_[i])) {
      ++i;
      continue;
    }
    // Taken out first: switching the screen off may close or open other screens.
    const Exit done = exits_[i];
    // The index stays put after the erase, as the next entry has moved into this slot.
    exits_.erase(exits_.begin() + static_cast<std::ptrdiff_t>(i));
    if (engine::Node* screen = done.screen.get()) {
      setInert(*screen, false);
      // Switched off before the restore, so the jump back to the resting layout isn't drawn.
      screen->setActive(false);
      restore(done);
    }
  }
}

// An exit with one record at loopNumber 0 and another at -1 ends with the first; restore then
// kills the second.
bool ScreenExits::playing(const Exit& exit) {
  const MagicUIElement* element = exit.element.get();
  if (!element) return false;
  const engine::TweenManager& tweens = element->scene().system<engine::TweenManager>();
  // A hide record that loops for ever would keep the screen up for ever: the exit waits for the others.
  for (size_t i = 0; i < element->hideTweens.size(); ++i)
    if (element->hideTweens[i].loopNumber >= 0 && tweens.isTweening(element->tweenId(Categorie::Hide, static_cast<int>(i))))
      return true;
  return false;
}

// Several records may move the same rect, so they share one pose: a slide and a fade on one rect
// give a single entry holding its layout and the graphic's alpha. A record without a rect is
// skipped along with its graphics.
std::vector<ScreenExits::Pose> ScreenExits::posesOf(const MagicUIElement& element) {
  std::vector<Pose> poses;
  for (const MagicDatas::TweenInfos& record : element.hideTweens) {
    engine::RectTransform* rect = record.TargetRectTransform.get();
    if (!rect) continue;
    auto same = [&](const Pose& p) { return p.rect.get() == rect; };
    auto it = std::find_if(poses.begin(), poses.end(), same);
    if (it == poses.end()) {
      const engine::Node& node = rect->node();
      poses.push_back({engine::Ref<engine::RectTransform>(rect), rect->anchoredPosition(), node.localRotation(),
                       node.localScale(), {}});
      it = poses.end() - 1;
    }
    engine::Graphic* graphics[] = {record.targetImage.get(), record.TargetText.get(), record.TargetTextMesh.get()};
    for (engine::Graphic* g : graphics)
      if (g) it->alphas.emplace_back(engine::Ref<engine::Graphic>(g), g->alpha());
  }
  return poses;
}

// The tweens are killed first, since one still running would overwrite the restored values.
void ScreenExits::restore(const Exit& exit) {
  if (MagicUIElement* element = exit.element.get()) {
    engine::TweenManager& tweens = element->scene().system<engine::TweenManager>();
    for (size_t i = 0; i < element->hideTweens.size(); ++i) tweens.killAll(element->tweenId(Categorie::Hide, static_cast<int>(i)));
  }
  for (const Pose& pose : exit.poses) {
    engine::RectTransform* rect = pose.rect.get();
    if (!rect) continue;
    rect->setAnchoredPosition(pose.anchoredPosition);
    rect->node().setLocalRotation(pose.rotation);
    rect->node().setLocalScale(pose.scale);
    for (const auto& [graphic, alpha] : pose.alphas)
      if (graphic) graphic->setAlpha(alpha);
  }
}

// The lock is added on the first exit and afterwards only enabled or disabled; releasing a screen
// that has none does nothing.
void ScreenExits::setInert(engine::Node& screen, bool inert) {
  auto* lock = screen.getComponent<engine::InertUI>();
  if (!lock && inert) lock = screen.addComponent<engine::InertUI>();
  if (lock) lock->setEnabled(inert);
}
