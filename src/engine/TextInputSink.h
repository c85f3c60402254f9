#pragma once
// How a focused input field asks the platform for text input (an on-screen keyboard, the IME).
// The window runner installs one that starts and stops SDL text input; without one (headless,
// tests) focus changes only the field's own state. Text itself reaches the focused field through
// InputField::insertText / backspace / setComposition, called by the runner.
#include "engine/Painter.h"

namespace engine {

class TextInputSink {
 public:
  virtual ~TextInputSink() = default;
  // Text input begins for a field shown at `area` (screen pixels, origin top-left).
  virtual void startTextInput(Rect area) = 0;
  virtual void stopTextInput() = 0;

  // The process-wide sink, not owned; null when none is installed.
  static TextInputSink* installed() { return installed_; }
  static void install(TextInputSink* sink) { installed_ = sink; }

 private:
  static inline TextInputSink* installed_ = nullptr;
};

}  // namespace engine
