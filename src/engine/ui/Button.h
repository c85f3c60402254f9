#pragma once
// A clickable UI control. A click is a press and a release over the same button while it is
// interactable; the event system reports both. Its states show as tints of its target image:
// normal, pressed (while held over it) and disabled (not interactable); disabled, the labels and
// icons on it fade too, so the whole button reads as off. While pressed it also
// shrinks to `pressedScale` of its size, and springs back (with a little overshoot) on release,
// on real time, so it answers the finger during slow motion too.
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Image;

class Button : public Component {
 public:
  using Listener = std::function<void()>;

  // Adds a click listener; the returned number removes it again.
  int addListener(Listener listener);
  void removeListener(int id);
  void removeAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);

  // The image tinted by the states; by default the image on the button's own node.
  Image* targetGraphic() const;
  void setTargetGraphic(Image* image);
  void setNormalColor(Color c) { normal_ = c, refreshTint(); }
  void setPressedColor(Color c) { pressedColor_ = c, refreshTint(); }
  void setDisabledColor(Color c) { disabled_ = c, refreshTint(); }
  // The tint of the other texts and images on the button while it is disabled.
  void setDisabledContentColor(Color c) { disabledContent_ = c, refreshTint(); }
  float pressedScale() const { return pressedScale_; }
  void setPressedScale(float s) { pressedScale_ = s; }
  // The spring's factor on the node's resting scale (1 at rest).
  float pressFactor() const { return factor_; }

  // Calls the listeners in the order they were added, when the button is running and
  // interactable. Listeners added or removed by a listener take effect from the next click.
  void click();
  // One process-wide observer told of every click that reaches a button's listeners, before
  // them (the game's click sound); none by default.
  using ClickObserver = std::function<void(Button&)>;
  static void setClickObserver(ClickObserver observer);
  // Shows the pressed look: held down by the pointer, which is over the button.
  bool pressed() const { return held_ && over_; }

  void describe(Fields& f) override;
  void onEnable() override { refreshTint(); }
  void onDisable() override;
  void update() override;

 private:
  friend class EventSystem;
  // The pointer's story, told by the event system. A press is forgotten when the button is
  // disabled or hidden before the release.
  void pointerDown();
  void pointerOver(bool over);
  void pointerUp(bool over);
  void cancelPress();
  void refreshTint();

  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  bool interactable_ = true;
  bool contentPlain_ = true;  // whether the contents carry no disabled tint
  bool held_ = false;
  bool over_ = false;
  Ref<Image> target_;
  bool targetSet_ = false;
  Color normal_{1, 1, 1, 1};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
  Color disabledContent_{0.85f, 0.85f, 0.85f, 0.45f};
  float pressedScale_ = 0.93f;
  // The press spring: a factor on the node's scale as it was when the press began.
  float factor_ = 1, velocity_ = 0;
  bool springing_ = false;
  Vec3 restScale_{1, 1, 1};
  Vec3 written_{1, 1, 1};  // the scale the spring last set
};

}  // namespace engine
