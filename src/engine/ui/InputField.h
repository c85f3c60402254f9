#pragma once
// A one-line text entry. A tap focuses it (through the event system); while focused it holds the
// shared TextInput, placed at its rectangle on screen, and edits itself from what arrives there:
// typed text, the IME's composition and backspace. Losing the focus, being disabled or made
// non-interactable, or being destroyed ends its text input. Every edit that changes the text
// notifies the value-changed listeners at once. The text is UTF-8, cut to the character limit
// in whole code points.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Painter.h"

namespace engine {

class Text;

class InputField : public Component {
 public:
  using ValueChangedListener = std::function<void(const std::string&)>;

  const std::string& text() const { return text_; }
  // Replaces the text (control characters and malformed UTF-8 dropped, cut to the limit);
  // notifies the listeners when the text changes.
  void setText(std::string_view utf8);
  void setTextWithoutNotify(std::string_view utf8);
  // Maximum number of code points; 0 means no limit. Lowering it cuts the current text.
  int characterLimit() const { return characterLimit_; }
  void setCharacterLimit(int codePoints);
  bool interactable() const { return interactable_; }
  // A field that stops being interactable loses the focus.
  void setInteractable(bool interactable);

  // The label that shows the text, and the one shown instead while there is none.
  void setTextComponent(Text* label);
  Text* textComponent() const;
  void setPlaceholder(Text* placeholder);
  Text* placeholder() const;

  int addValueChangedListener(ValueChangedListener listener);
  void removeValueChangedListener(int id);

  // Editing at the end of the text. insertText adds as much of `utf8` as the limit allows and
  // ends any composition; backspace removes the last code point (not while the IME composes: it
  // edits its own text then). Both do nothing when the field is not interactable.
  void insertText(std::string_view utf8);
  void backspace();
  // Text being composed in the IME, shown after the text but not part of it.
  void setComposition(std::string_view utf8);
  const std::string& composition() const { return composition_; }

  bool focused() const { return focused_; }

  void describe(Fields& f) override;
  ~InputField() override;
  void start() override { refreshDisplay(); }
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class EventSystem;
  void setFocused(bool focused);
  // The field's rectangle in painter pixels (origin top-left), where the IME places its window.
  Rect screenRect() const;
  void releaseTextInput();
  std::string limited(std::string_view utf8) const;
  void changeTo(std::string text, bool notify);
  void refreshDisplay();

  struct Entry {
    int id;
    ValueChangedListener listener;
  };
  std::string text_;
  std::string composition_;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool focused_ = false;
  double focusTime_ = 0;
  int textSession_ = 0;  // our TextInput session while focused, else 0
  Ref<Text> label_;
  Ref<Text> placeholder_;
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
