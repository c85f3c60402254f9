/*
 * Keeps an edited string, its IME composition and the labels that show them in step with the
 * shared TextInput. Gaining the focus starts a session whose events come back through
 * insertText(), setComposition() and backspace(). Text edits go through changeTo(), which stores
 * the text, redraws and then notifies. Losing the focus, being disabled and being destroyed all
 * end the session through releaseTextInput().
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {
constexpr double kCaretBlinkPeriod = 1.0;  // seconds: half shown, half hidden
}  // namespace

// Cleaning comes before cutting, so dropped characters do not use up the limit. The limit counts
// code points while resize() takes bytes: with a limit of 2, a two-byte letter followed by "ab"
// keeps 3 bytes.
std::string InputField::limited(std::string_view utf8) const {
  std::string clean = Utf8::sanitize(utf8);
  if (characterLimit_ > 0) clean.resize(Utf8::prefixBytes(clean, static_cast<std::size_t>(characterLimit_)));
  return clean;
}

// Text equal to the current one returns at once, with no redraw and no notification.
void InputField::changeTo(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  refreshDisplay();
  if (!notify) return;
  // Listeners may add or remove listeners while being called, which would invalidate a loop over
  // listeners_ itself. One removed during the round is therefore still called in it. Each receives
  // text_ as it is at that moment, including a change made by an earlier listener.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (e.listener) e.listener(text_);
}

void InputField::setText(std::string_view utf8) { changeTo(limited(utf8), true); }
void InputField::setTextWithoutNotify(std::string_view utf8) { changeTo(limited(utf8), false); }

void InputField::setCharacterLimit(int codePoints) {
  characterLimit_ = std::max(0, codePoints);
  changeTo(limited(text_), true);
}

Text* InputField::textComponent() const { return label_.get(); }
Text* InputField::placeholder() const { return placeholder_.get(); }

void InputField::setTextComponent(Text* label) {
  label_ = label;
  refreshDisplay();
}

void InputField::setPlaceholder(Text* placeholder) {
  placeholder_ = placeholder;
  refreshDisplay();
}

int InputField::addValueChangedListener(ValueChangedListener listener) {
  // Ids count up from 1 and are not reused after a removal, so an old id does not remove a newer
  // listener.
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void InputField::removeValueChangedListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void InputField::insertText(std::string_view utf8) {
  if (!interactable_) return;
  composition_.clear();
  std::string clean = Utf8::sanitize(utf8);
  if (characterLimit_ > 0) {
    const std::size_t used = Utf8::codePointCount(text_);
    // Compared before subtracting because the values are unsigned and would wrap around. With a
    // limit of 10 and 8 code points used, there is room for 2.
    const std::size_t room = used >= static_cast<std::size_t>(characterLimit_) ? 0 : characterLimit_ - used;
    clean.resize(Utf8::prefixBytes(clean, room));
  }
  // Needed even when nothing fits: the composition was just cleared and must leave the label, but
  // changeTo() redraws only when the text changes.
  refreshDisplay();
  if (!clean.empty()) changeTo(text_ + clean, true);
}

void InputField::backspace() {
  if (!interactable_ || text_.empty() || !composition_.empty()) return;
  // Cuts at a byte offset on a code point boundary, so a multi-byte character goes as a whole.
  changeTo(text_.substr(0, Utf8::lastCodePointStart(text_)), true);
}

// The composition is neither cut to the limit nor reported to the listeners; both happen when it
// arrives as text in insertText().
void InputField::setComposition(std::string_view utf8) {
  composition_ = Utf8::sanitize(utf8);
  refreshDisplay();
}

void InputField::setInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable_) setFocused(false);
}

// Asking for the state the field is already in does nothing, which keeps a focused field from
// starting a second session.
void InputField::setFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  if (focused_) {
    // The listener reads the field through a weak reference: it may outlive us in TextInput
    // only until our session ends, but a weak reference costs nothing and cannot dangle.
    Ref<InputField> self(this);
    textSession_ = TextInput::shared().start(
        [self](const TextInput::Event& e) {
          InputField* field = self.get();
          if (!field) return;
          switch (e.kind) {
            case TextInput::Event::Kind::Text: field->insertText(e.utf8); break;
            case TextInput::Event::Kind::Editing: field->setComposition(e.utf8); break;
            case TextInput::Event::Kind::Backspace: field->backspace(); break;
          }
        },
        screenRect());
  } else {
    composition_.clear();
    releaseTextInput();
  }
  // Restarts the blink, so the caret begins in its visible half.
  focusTime_ = scene().time().realtimeSinceStartup();
  refreshDisplay();
}

// Clearing the id makes repeated calls harmless: onDisable(), onDestroy() and the destructor may
// all run for one field, yet a session is stopped once.
void InputField::releaseTextInput() {
  if (textSession_ == 0) return;
  TextInput::shared().stop(textSession_);
  textSession_ = 0;
}

// Maps the element's units to canvas units and then to painter pixels, taking the upright bounds
// if the element is rotated. The result is empty without a canvas or a rect transform.
Rect InputField::screenRect() const {
  const Canvas* canvas = node().getComponentInParent<Canvas>();
  const RectTransform* rt = node().getComponent<RectTransform>();
  if (!canvas || !rt) return {};
  const Input& input = scene().input();
  const RectTransform::Layout l = rt->layout();
  return RectTransform::bounds(canvas->canvasToPainter(input.screenWidth(), input.screenHeight()) * l.toCanvas,
                               l.rect);
}

void InputField::update() {
  if (!focused_ || !label_) return;
  const double t = scene().time().realtimeSinceStartup() - focusTime_;
  // With a period of 1 second, 1.3 s after focusing leaves 0.3 and shows the caret, while 1.7 s
  // leaves 0.7 and hides it.
  label_->setCaretVisible(std::fmod(t, kCaretBlinkPeriod) < kCaretBlinkPeriod / 2);
}

void InputField::onDisable() {
  // The event system notices and drops its reference; the field forgets the focus at once.
  focused_ = false;
  composition_.clear();
  releaseTextInput();
  refreshDisplay();
}

void InputField::onDestroy() { releaseTextInput(); }

InputField::~InputField() { releaseTextInput(); }

void InputField::refreshDisplay() {
  const std::string shown = text_ + composition_;
  if (Text* label = label_.get()) {
    label->setText(shown);
    // Also what turns the caret off when the focus goes, since update() returns early for an
    // unfocused field.
    label->setCaretVisible(focused_);
  }
  // The composition counts as shown text, so the placeholder disappears as soon as the IME starts
  // composing.
  if (Text* placeholder = placeholder_.get()) placeholder->setEnabled(shown.empty());
}

void InputField::describe(Fields& f) {
  f.field("text", text_);
  f.field("characterLimit", characterLimit_);
  f.ref("textComponent", label_);
  f.ref("placeholder", placeholder_);
  f.field("interactable", interactable_);
  // Loaded text is written straight into the member, so it is cleaned and cut here, after the
  // limit has been read. Listeners are not notified.
  if (f.mode() == Fields::Mode::Read) text_ = limited(text_);
  f.check("characterLimit", characterLimit_ >= 0, "must be >= 0 (0: no limit)");
}

}  // namespace engine
