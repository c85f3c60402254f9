#pragma once
// A one-line text entry. A tap focuses it (the event system asks the installed TextInputSink to
// start text input); the window runner then sends typed text, backspace and the IME's
// composition to the focused field. Every edit that changes the text notifies the value-changed
// listeners at once. The text is UTF-8, cut to the character limit in whole code points.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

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
  void setInteractable(bool interactable) { interactable_ = interactable; }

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
  void start() override { refreshDisplay(); }
  void update() override;
  void onDisable() override;

 private:
  friend class EventSystem;
  void setFocused(bool focused);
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
  Ref<Text> label_;
  Ref<Text> placeholder_;
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
